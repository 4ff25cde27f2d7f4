#pragma once

#include "ui/menus/ThemedMenuButton.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

// The compact stand-in for a tool's file list: a field that names the
// tool's input files and opens a themed menu listing them.
//
// Contract (points):
// - The text is the file's name for exactly one file, else the counted
//   phrase "N files" (countPhrase), in content font 12 with the theme's
//   tracking, on one line; then 6 of spacing and the picker's chevrons in
//   the dim ink. Padded 8 left and right, 4 above and below, on the
//   picker's rounded field (radius 10, 4 or 6 by the theme's style).
// - Always exactly its natural size: a long name widens it, never wraps
//   or shrinks it.
// - The menu, built at each click: one enabled entry per file in the given
//   order, its name verbatim, followed by "  ·  " and the detail where
//   `detail` gives one; choosing an entry does nothing more than close the
//   menu. No files give an empty menu, which does not open.
// Main thread.
class ToolFileButton : public ThemedMenuButton {
    Q_OBJECT
public:
    using Detail = std::function<std::optional<QString>(const QUrl&)>;

    static constexpr double kHorizontalPadding = 8;
    static constexpr double kVerticalPadding = 4;
    static constexpr double kSpacing = 6;

    ToolFileButton(QList<QUrl> urls, Detail detail, QWidget* parent = nullptr);
    ToolFileButton(QList<QUrl> urls, Detail detail, ThemedMenu& menu, QWidget* parent = nullptr);

    const QList<QUrl>& urls() const { return urls_; }
    void setUrls(QList<QUrl> urls);
    QString shownText() const;
    // Fills `menu` as a click does.
    void build(MenuModel& menu) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeToText();

    QList<QUrl> urls_;
    Detail detail_;
};

} // namespace tarnwick
