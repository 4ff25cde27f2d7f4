#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class ThemeText;

// One row of a settings card: the title (content font 12, wrapped when the
// row is narrow) and, under it, an
// optional note (content font 10, dim, wrapped at its full height) on the
// left, the control pushed to the right at least 12 points away and
// centred against the texts. Padded 12 left and right and 8 above and
// below; a separator in the stroke colour runs under it from 12 points in.
//
// Contract: title and note are passed in English and shown localized
// (texts already localized come with `localizes` false); no control gives a
// row of text alone. The row takes the control. The group
// that holds it hides the last row's separator. Main thread.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;
    static constexpr int kVerticalPadding = 8;

    SettingsRow(const QString& title, const std::optional<QString>& note, QWidget* control, bool localizes = true,
                QWidget* parent = nullptr);

    ThemeText& title() const { return *title_; }
    ThemeText& note() const { return *note_; }
    QWidget* control() const { return control_; }
    // A note that changes with what the row shows (none hides it).
    void setNote(const std::optional<QString>& note);

    bool showsSeparator() const { return separator_; }
    void setShowsSeparator(bool shows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* title_;
    ThemeText* note_;
    QWidget* control_;
    bool localizes_;
    bool separator_ = true;
};

} // namespace tarnwick
