#pragma once

#include "core/files/FileItem.h"

#include <QCoro/QCoroTask>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QMimeData;

namespace tarnwick {

class AppState;
class ThemeText;
class ThumbView;

// One item of a pocket in the pocket's popover: its thumbnail, its name and
// under it the store's snippet of a note or else its size, and a chevron.
//
// Contract:
// - A click anywhere on the row but its two buttons tells `opened`.
// - While the pointer is over it the row is tinted in the accent and shows
//   "Copy to current folder" and "Remove from pocket"; otherwise neither.
// - Copy puts a copy into the active tab's plain folder under a free name
//   (PocketCommands::unloadPocket: a tab without one beeps). Remove deletes the
//   pocket's copy off the main thread, not into the Trash, and reloads the
//   shelf.
// - A drag carries the item's file URL and the internal-drag marker.
// Main thread.
class ShelfItemRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbSize = 22;

    ShelfItemRow(AppState& app, FileItem item, int pocket, QWidget* parent = nullptr);

    const FileItem& item() const { return item_; }
    bool isHovered() const { return hover_; }
    const ThemeText& nameLine() const { return *name_; }
    const ThemeText& detailLine() const { return *detail_; }
    QAbstractButton& copyButton() const { return *copy_; }
    QAbstractButton& removeButton() const { return *remove_; }

    // What a drag of the row carries: the file and the internal marker.
    QMimeData* dragData() const;

    void copyToCurrentFolder();
    void removeFromPocket();

Q_SIGNALS:
    void opened();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> removing(QPointer<AppState> app, QUrl url);
    void setHover(bool hover);
    void follow();

    AppState& app_;
    FileItem item_;
    int pocket_;
    bool hover_ = false;
    std::optional<QPoint> pressedAt_;
    ThumbView* thumb_;
    QWidget* thumbBox_;
    ThemeText* name_;
    ThemeText* detail_;
    QAbstractButton* copy_;
    QAbstractButton* remove_;
};

} // namespace tarnwick
