#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class ThemeText;

// A labelled row of a sheet's form holding one or more controls.
//
// Contract (points):
// - The title and the note are passed in English and shown localized; the
//   title in content font 12, the note in content font 10, both tracked
//   and dim, the note wrapped at its full height.
// - Regular (FormCompactKey false where the field stands): the title in a
//   column exactly `labelWidth` wide (there even for an empty title), 12
//   points, then the controls side by side 10 apart, centred on one line,
//   with the note 3 points under them.
// - Compact: the title line (none for an empty title), then the controls
//   side by side 10 apart when they fit the width, else one under another
//   6 apart, leading-aligned, then the note; 4 points between the lines.
// - It follows the flag as it changes and when it is placed under another
//   container, and the width as it changes.
// The field takes the controls. Main thread.
class SheetField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;
    static constexpr int kControlSpacing = 10;
    static constexpr int kStackedControlSpacing = 6;

    SheetField(const QString& title, const std::optional<QString>& note, int labelWidth, QList<QWidget*> controls,
               QWidget* parent = nullptr);

    ThemeText& label() const { return *label_; }
    ThemeText* note() const { return note_; }
    const QList<QWidget*>& controls() const { return controls_; }
    bool isCompact() const { return compact_; }
    // Whether the controls stand one under another now.
    bool stacksControls() const { return stackedControls_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void arrangeControls(bool stacked);
    int controlsWidth() const;

    QString title_;
    int labelWidth_;
    ThemeText* label_;
    ThemeText* note_ = nullptr;
    QWidget* controlBox_;
    QList<QWidget*> controls_;
    bool compact_ = false;
    bool laidOut_ = false;
    bool stackedControls_ = false;
};

} // namespace tarnwick
