#pragma once

#include "core/files/FileItem.h"
#include "ui/filelist/FileListCell.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/kit/RowEnvironment.h"

#include <QObject>
#include <QPointer>

namespace tarnwick {

class TabModel;

// The Name cell of the file tables: the item's icon or thumbnail, its name
// cut in the middle, and the alias badge of a link; while its tab renames
// the item, the rename field lies over the name (InlineRenameField, placed
// by the table at `fieldFrame`).
//
// Contract:
// - An icon side above 20 points shows a ThumbView of the item; 20 or less
//   the icon cache's 16-point icon scaled to the side.
// - The name is drawn in the content font at the scale's size with the
//   theme's tracking, in the row's name ink, at 0.55 opacity for a hidden
//   item; the badge keeps full opacity, in the row's dim ink. The halo
//   glows only in the focused pane's selection.
// - The field shows only while a tab is given and its `renaming` is this
//   item's URL.
// - The row is `height` tall: max(icon, 1.3 × font) to the nearest point,
//   plus the spacing when it is positive.
// Main thread; `changed` follows every thumbnail the cell's view took.
class NameCell : public QObject {
    Q_OBJECT
public:
    explicit NameCell(QObject* parent = nullptr);
    explicit NameCell(ThumbnailCache& cache, QObject* parent = nullptr);

    void show(const FileItem& item, double iconSize, const TabModel* tab);

    const FileItem& item() const { return item_; }
    bool showsField() const;
    bool showsThumbnail() const { return iconSize_ > 20; }
    const ThumbView& thumb() const { return thumb_; }

    // What the cell draws for the row.
    FileListCell cell(const RowContext& row) const;
    void paint(QPainter& painter, const QRectF& rect, const RowContext& row) const;
    // Where the rename field goes in a cell `size` large.
    QRectF fieldFrame(QSizeF size, const ListScale& scale) const;

    static double height(const ListScale& scale);
    // The name's font for the scale.
    static QFont font(const ListScale& scale);
    // A name cell of `item` as a list draws it, with `thumbnail` (null: the
    // icon) and the name hidden under an editor while `editing`.
    static FileListCell describe(const FileItem& item, double iconSize, const RowContext& row, const QFont& font,
                                 const QImage& thumbnail, bool editing);

Q_SIGNALS:
    void changed();

private:
    ThumbView thumb_;
    FileItem item_;
    double iconSize_ = 16;
    QPointer<const TabModel> tab_;
};

} // namespace tarnwick
