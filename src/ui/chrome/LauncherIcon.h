#pragma once

#include "core/files/NameDisplay.h"

#include <QAbstractButton>
#include <QPoint>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;

// One shortcut of the launcher: the item's icon at 20 × 20 in a 32 × 28
// frame on a rounded plate (the theme's row radius), the accent at 30 %
// while files it can take are dragged over it, else the accent tint while
// hovered. A click does what LauncherShortcut::open says, a right click
// opens its menu, and a drag carries its URL out (onto an insert strip of
// the bar, that reorders it). It takes dropped files as LauncherShortcut
// says; a file shortcut still holds a drag that is over it, so the bar
// behind does not take it, and refuses the drop. Main thread.
class LauncherIcon : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 28;
    static constexpr int kIcon = 20;

    LauncherIcon(AppState& app, const QUrl& url, QWidget* parent = nullptr);

    const QUrl& url() const { return url_; }
    ShortcutKind kind() const { return kind_; }
    bool isHovered() const { return hovered_; }
    bool isTargeted() const { return targeted_; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTargeted(bool targeted);
    void dragOut();

    AppState& app_;
    QUrl url_;
    ShortcutKind kind_;
    bool hovered_ = false;
    bool targeted_ = false;
    std::optional<QPoint> pressedAt_;
};

} // namespace tarnwick
