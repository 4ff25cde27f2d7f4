#pragma once

#include "core/files/FileItem.h"
#include "ui/kit/RowEnvironment.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tarnwick {

class ThumbnailCache;

// The square picture of one file in a grid cell or a large table row: the
// file's icon at once, its thumbnail as soon as the thumbnail cache has one.
// A painter with a memory: the cell that holds it points it at an item
// with `show` and draws it with `paint`; it owns only the picture its own
// load brought.
//
// Contract:
// - The load key is the item's path, the size's bucket and the item's
//   modification time (seconds since 1970, shortest text that reads back),
//   joined by "|". `show` with a new key starts a new load: the cache's
//   stored picture is taken at once, else the cache makes one out of
//   process; a size inside the same bucket starts nothing.
// - A new key does not clear the picture: the old one stays, scaled to the
//   square, until the new load answers; an answer of none brings the icon
//   back. An answer for a key the view no longer shows is dropped, and so
//   is one that comes after the view is gone.
// - Drawn: the loaded picture, else the cache's stored one for the key,
//   else the icon cache's icon at the size, highlighted only when the row
//   is selected in the focused pane. `fill` covers the square and cuts the
//   overflow; otherwise the picture fits in it, centred.
// - Folders and packages never get a thumbnail (the cache answers none).
// - Main thread only; `changed` follows every answer that was applied.
class ThumbView : public QObject {
    Q_OBJECT
public:
    explicit ThumbView(QObject* parent = nullptr);
    // A view on another cache than the application's.
    explicit ThumbView(ThumbnailCache& cache, QObject* parent = nullptr);

    void show(const FileItem& item, double size, bool fill);

    const FileItem& item() const { return item_; }
    double size() const { return size_; }
    bool fill() const { return fill_; }
    const QString& key() const { return key_; }
    // The picture this view's load brought; null before and after none.
    const QImage& image() const { return image_; }

    // The thumbnail to draw, or a null image when the icon is drawn.
    QImage picture() const;
    // The icon drawn without a thumbnail, for the row's state.
    QIcon icon(const RowContext& row) const;
    void paint(QPainter& painter, const QRectF& square, const RowContext& row) const;

    static QString loadKey(const FileItem& item, double size);
    // Where a picture of `picture` size goes in `square`.
    static QRectF placed(QSizeF picture, const QRectF& square, bool fill);

Q_SIGNALS:
    void changed();

private:
    void load();

    ThumbnailCache& cache_;
    FileItem item_;
    double size_ = 0;
    bool fill_ = false;
    QString key_;
    QImage image_;
};

} // namespace tarnwick
