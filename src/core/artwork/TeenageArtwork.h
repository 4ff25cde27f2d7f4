#pragma once

#include "core/artwork/TeenageIcon.h"
#include "core/files/FileKind.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tarnwick {

// The hardware style's pictures, cut out of the user's illustration sheet:
// an SVG file at $XDG_DATA_HOME/Tarnwick/artwork/teenage.svg that the
// program only reads. The sheet must have an "svg" root with a view box
// 634.2 × 1487.7 wide (each within 0.5), a top-level "defs" holding the
// ".cls-N" style rules, and at least one top-level group with a visible
// shape; otherwise, or without the file, there is no sheet and every
// file-kind picture is drawn in code in the same style. A document type
// declaration makes the sheet invalid, so no entity is ever expanded.
//
// An icon is cut out as its own SVG document holding the groups that touch
// its cell, clipped to the cell; the light variant turns white fills
// near-black and gives shapes without a fill a light cream. Qt's SVG
// renderer ignores clip paths, so drawing clips to the cell itself.
//
// Failures are silent and uncached, so the next request tries again. The
// caches only grow. Any thread: a lock guards them; a raster may be
// rendered twice at once, and both are equal.
class TeenageArtwork {
public:
    using Icon = TeenageIcon;

    struct Group {
        QString xml;  // the group's text exactly as in the sheet
        QRectF bounds; // in sheet units
    };

    // Where the sheet is read from.
    static QString filePath();
    // The sheet read once per process on first use, or none.
    static const TeenageArtwork* shared();
    // The sheet in `data`, or none when it does not pass validation.
    static std::unique_ptr<TeenageArtwork> load(const QByteArray& data);

    const QString& defs() const { return defs_; }
    const QString& lightDefs() const { return lightDefs_; }
    const QList<Group>& groups() const { return groups_; }

    // The icon cut out as a complete SVG document, or none when no group
    // touches its cell.
    std::optional<QString> svg(Icon icon, bool light) const;
    // Draws the icon into `target`, clipped to its cell; false when there is
    // no image for it. The cut-out document Qt can read is kept per icon and
    // appearance.
    bool drawImage(QPainter& painter, Icon icon, bool light, const QRectF& target) const;
    // A square bitmap `pixels` on a side, or none for no pixels or no image.
    std::optional<QImage> raster(Icon icon, bool light, int pixels) const;

    // The sheet's picture of a kind; folders, videos, documents and the rest
    // have none.
    static std::optional<Icon> icon(FileKind kind);
    // Paints the kind from `sheet` when it has a picture for it, else in
    // code (folders take `tint`, orange without one). Returns true.
    static bool drawKind(QPainter& painter, FileKind kind, bool light, const std::optional<QColor>& tint,
                         const QRectF& rect, const TeenageArtwork* sheet = shared());
    static void drawKindInCode(QPainter& painter, FileKind kind, const std::optional<QColor>& tint, bool dark,
                               const QRectF& rect);

private:
    struct VectorImage {
        QByteArray document;
        QRectF viewBox;
        QRectF cell;
    };

    TeenageArtwork() = default;
    std::optional<VectorImage> image(Icon icon, bool light) const;
    static void render(QPainter& painter, const VectorImage& image, const QRectF& target);

    QString defs_;
    QString lightDefs_;
    QList<Group> groups_;
    mutable std::mutex lock_;
    mutable QHash<QString, VectorImage> images_;
    mutable QHash<QString, QImage> rasters_;
};

} // namespace tarnwick
