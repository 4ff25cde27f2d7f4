#pragma once

#include "core/files/FileItem.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/kit/RowEnvironment.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tarnwick {

// One cell of the icon grid, as a painter: the item's picture (the parent
// entry's arrow, else its ThumbView with a drop shadow from 64 points and
// the selection halo), the name under it with the tag dots before it, and
// from 96 points its comment, from 128 its size. The cell draws its own
// selection background; the grid around it takes the mouse and places the
// rename field over `nameFrame` while the tab renames the item.
//
// Contract:
// - The name is the item's, shortened by middleTruncated to `nameLimit`
//   (0 or less: whole), in the content font at 13 points from 112 points
//   of icon, else 12, with the theme's tracking, in the file-text ink
//   whatever the selection, at 0.7 opacity while the item is cut; at most 2
//   lines, centred, a name that still does not fit cut in the middle.
// - The tag dots sit before the name on its first baseline.
// - The comment line: 10 points, accent ink, 2 lines at most, cut at the
//   end. The size line: formatBytes of the size, 10 points, dim ink, not
//   for a folder unless it is a link.
// - Background: rounded (10 instrument, 4 teenage, 6 otherwise) in the
//   accent tint for a selection in the focused pane, the inactive
//   selection colour for one in another pane, none when not selected. A
//   hidden item is drawn at 0.6 opacity, background included.
// Main thread.
class GridCell {
public:
    // Where the parts of one cell go, in the cell's coordinates.
    struct Layout {
        QRectF picture;
        QRectF dots;                // empty without tags
        QList<QRectF> nameLines;    // one or two
        QList<QString> nameTexts;   // the text of each line
        double firstBaseline = 0;   // of the name
        QRectF comment;             // empty when not shown
        QList<QString> commentTexts; // its one or two lines
        QRectF size;                // empty when not shown
        QRectF nameFrame;           // where the rename field goes
    };

    // What the row reads beside the item.
    struct State {
        RowContext row;             // selected, and the pane's focus
        bool cut = false;
        bool dropTarget = false;
        bool renaming = false;      // the rename field covers the name
    };

    static constexpr double kPadding = 6;
    static constexpr double kSpacing = 5;

    static double fontSize(double iconSize) { return iconSize >= 112 ? 13 : 12; }
    static bool showsShadow(double iconSize) { return iconSize >= 64; }
    static bool showsComment(const FileItem& item, double iconSize);
    static bool showsSize(const FileItem& item, double iconSize);
    static QFont nameFont(double iconSize);
    static QFont smallFont();

    // The name as the cell shows it before the lines are laid out.
    static QString shownName(const FileItem& item, int nameLimit);
    // The full name, as a tip that shows a name like "<b>x" as typed.
    static QString toolTip(const FileItem& item);

    // The height of every cell at the icon size: room for the picture, two
    // name lines and, where the size shows them, the comment and size lines.
    static double height(double iconSize);
    static Layout layout(const FileItem& item, double width, double iconSize, int nameLimit);

    // Paints the cell into `cell`; `thumb` shows the item (none for the
    // parent entry).
    static void paint(QPainter& painter, const QRectF& cell, const FileItem& item, const ThumbView* thumb,
                      double iconSize, int nameLimit, const State& state);
};

} // namespace tarnwick
