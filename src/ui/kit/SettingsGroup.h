#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class SettingsRow;
class ThemeText;

// A captioned card of settings rows: the caption (the localized title in
// capitals, content font 10 semibold, tracked, dim, 4 points in) and, 6
// points under it, the rows stacked without spacing on the raised surface,
// a rounded rectangle of the control radius with a 1-point stroke inside.
//
// Contract: without a title the card starts at the top. A title already
// localized (built from localized parts) is passed with `localizes` false. Every row but the
// last shows its separator, so the card ends with its own border. Colours
// are read from the theme at every paint. Main thread.
class SettingsGroup : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGroup(const std::optional<QString>& title, bool localizes = true, QWidget* parent = nullptr);

    ThemeText* caption() const { return caption_; }
    QWidget& card() const { return *card_; }
    const QList<SettingsRow*>& rows() const { return rows_; }

    SettingsRow* addRow(SettingsRow* row);

private:
    ThemeText* caption_ = nullptr;
    QWidget* card_;
    QList<SettingsRow*> rows_;
};

} // namespace tarnwick
