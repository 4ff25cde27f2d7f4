#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QStyledItemDelegate>

#include <vector>

class QListView;

namespace tarnwick {

class SpecRowModel;

// Draws one row of the spec check's row list (SpecRowModel) and answers
// its height: padded 20 at the sides (14 compact) and 12 above and below,
// the verdict pill, the name (13 medium, wrapping) and the sheet's note
// (11, dim, at most two lines, its tooltip naming where it comes from) on
// one first baseline; 5 below the detail line (11, dim, wrapping); 5 below
// that the problem lines (12, wrapping) when there are any. An opened row
// lies on the text colour at 6 %; every row ends in a line of the stroke
// colour. Long words wrap anywhere rather than run out of the row.
//
// Heights are kept per width until the model resets, the theme changes or
// the compact flag changes, so laying out thousands of rows measures each
// once. Main thread; the view and the model outlive it.
class SpecRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double kWidePadding = 20;
    static constexpr double kCompactPadding = 14;
    static constexpr double kVerticalPadding = 12;
    static constexpr double kLineSpacing = 5;
    static constexpr double kMainSpacing = 10;
    static constexpr double kLeastGap = 6;
    static constexpr double kSelectedOpacity = 0.06;
    // The most of the row's width the note takes from the name.
    static constexpr double kNoteShare = 0.4;

    struct Geometry {
        QRectF pill;
        QRectF name;
        QRectF note;  // empty without a note
        QRectF detail;
        QRectF problems;  // empty without problems
        double height = 0;
    };

    SpecRowDelegate(QListView& view, const SpecRowModel& rows);

    void setCompact(bool compact);
    bool compact() const { return compact_; }

    // Where the parts of a row lie in a row `width` wide, from its top left.
    Geometry geometry(int row, double width) const;
    int heightOf(int row, int width) const;
    // Every row's height at `width`, summed.
    int totalHeight(int width) const;
    // Drops what was measured: the rows, the theme or the layout changed.
    void forget();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // A font with its metrics, made once: thousands of rows measure with it.
    struct Face {
        QFont font;
        QFontMetricsF metrics{font};
    };
    struct Fonts {
        Face name;
        Face note;
        Face detail;
        Face problems;
        // From the pill's top to its word's baseline.
        double pillAscent = 0;
    };
    struct Heights {
        std::vector<int> rows;  // -1: not measured yet
        qint64 total = -1;
    };

    // The verdict pill as drawn, made from the pill widget once per verdict
    // and theme.
    const QPixmap& pill(int row) const;
    Heights& heightsAt(int width) const;

    QListView& view_;
    const SpecRowModel& rows_;
    bool compact_ = false;
    mutable Fonts fonts_;
    mutable QHash<int, QPixmap> pills_;
    mutable QHash<int, Heights> heights_;
};

} // namespace tarnwick
