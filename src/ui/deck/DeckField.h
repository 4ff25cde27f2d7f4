#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class ThemeText;

// A labelled one-line text field of the deck, editing the caller's text.
//
// Contract:
// - Normal form: the label at 12 in the dim colour, 8 above the field; the
//   field padded 12 at the sides and 10 above and below on a rounded
//   rectangle of radius 10 filled with the text colour at 5 %. Large form:
//   the label at 13 in the text colour, 12 above; padding 16 and 13,
//   radius 14, filled with the elevated colour (glass white on glass
//   themes). Both have a 1-point border in the stroke colour.
// - The text is the content font 13 (the system's fixed font when
//   `monospaced`). The placeholder shows only while the text is empty, in
//   the dim colour at 70 %, shrinking to 80 % before it is cut; it takes
//   no clicks, so a click on it focuses the field.
// - Return in the field runs `onSubmit` when given (before the page's main
//   button), and nothing of the field's otherwise.
// - `autofocus` asks for the focus each time the field is shown, through
//   delayedFocus (at once, then about 60 and 240 ms later, unless a text
//   field holds the focus by then); hiding the field ends the asking.
// Texts are localised. Main thread.
class DeckField : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };

    DeckField(const QString& label, Binding text, const QString& prompt, bool monospaced, bool large, bool autofocus,
              std::function<void()> onSubmit = {}, QWidget* parent = nullptr);

    QLineEdit& editor() const { return *editor_; }
    ThemeText& label() const { return *label_; }
    ThemeText& placeholder() const { return *placeholder_; }
    bool large() const { return large_; }
    QColor fieldFill() const;
    // The field's rounded box, in the field's coordinates.
    QRect box() const;
    // Takes the text from the binding again.
    void refresh();
    // The text in the system's fixed font, or in the content font.
    void setMonospaced(bool monospaced);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePlaceholder();

    Binding text_;
    bool large_;
    bool autofocus_;
    ThemeText* label_;
    QLineEdit* editor_;
    ThemeText* placeholder_;
    QWidget* boxHolder_;
    QPointer<QObject> focusTask_;
};

} // namespace tarnwick
