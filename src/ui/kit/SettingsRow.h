#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarnwick {

class SettingsRowHead;
class ThemeText;

// One row of a settings card: a SettingsRowHead (the title over an
// optional note on the left, the control pushed to the right), padded 12
// left and right and 8 above and below; a separator in the stroke colour
// runs under it from 12 points in.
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

    SettingsRowHead& head() const { return *head_; }
    ThemeText& title() const;
    ThemeText& note() const;
    QWidget* control() const;
    // A note that changes with what the row shows (none hides it).
    void setNote(const std::optional<QString>& note);

    bool showsSeparator() const { return separator_; }
    void setShowsSeparator(bool shows);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The row's column, inside its padding: rows with more than the head
    // add below it.
    QVBoxLayout& column() const { return *column_; }

private:
    SettingsRowHead* head_;
    QVBoxLayout* column_;
    bool localizes_;
    bool separator_ = true;
};

} // namespace tarnwick
