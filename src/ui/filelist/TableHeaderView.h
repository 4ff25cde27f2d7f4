#pragma once

#include "core/theme/HeaderLabelStyle.h"

#include <QColor>
#include <QHeaderView>

namespace tarnwick {

// The column header of every table of a pane, drawn in the theme's ink
// instead of the platform's look: no background, so the header glass
// behind it shows; each title in the label's font, case and colour, cut at
// its tail, 5 pixels in from the section's edges; a divider at each
// section's right edge (dark: black at 80 % and, one pixel to its right,
// white at 7 %; light: one line in `lineColor()`); a hairline along the
// bottom, 12 pixels in from either side, when the header is wider than 24
// pixels. The sort indicator shows only on the section the header's
// indicator names: the theme's own chevron in calm themes, the platform's
// arrow otherwise; either takes 14 pixels from the title.
//
// A section is its column's width plus `columnSpacing()`, the room between
// two columns' contents. The label comes from the table's column memory
// (its styling pass); the dark and calm looks and the line colour are read
// when painting. Horizontal only. Main thread.
class TableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TableHeaderView(int columnSpacing = 0, QWidget* parent = nullptr);

    int columnSpacing() const { return columnSpacing_; }

    // Sets the titles' look; the font becomes the header's font, so the
    // header's height follows it.
    void setLabel(const HeaderLabelStyle& style, const QFont& font, const QColor& color);
    const HeaderLabelStyle& labelStyle() const { return style_; }
    const QColor& labelColor() const { return color_; }
    // A column's title as the header draws it, before it is cut to fit.
    QString labelText(int logicalIndex) const;

    // The bottom hairline, and the dividers in the light appearance: black
    // at 55 % in the dark one, else the light palette's text mixed 7 % over
    // its pane colour.
    static QColor lineColor();
    static constexpr int kTextInset = 5;
    static constexpr int kSortIndicatorRoom = 14;
    static constexpr int kLineInset = 12;
    static constexpr int kMinimumHeight = 28;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The titles show nothing of the selection, which the header shares
    // with its table: a change of it leaves them unpainted (the base class
    // would repaint every column a row selection spans, on every key).
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    void paintSortIndicator(QPainter& painter, const QRect& rect, const QColor& color) const;
    void paintDivider(QPainter& painter, const QRect& rect) const;

    const int columnSpacing_;
    HeaderLabelStyle style_;
    QColor color_;
};

} // namespace tarnwick
