// The hardware style's file-kind pictures drawn in code, for kinds the
// illustration sheet has no picture of and for when there is no sheet.
#include "core/artwork/ArtworkCanvas.h"
#include "core/artwork/ArtworkText.h"
#include "core/artwork/FileKindGlyphs.h"
#include "core/artwork/TeenageArtwork.h"

#include <initializer_list>

namespace tarnwick {
namespace {

// This overload of fromRgb ignores the alpha byte, so the six-digit values come out opaque.
const QColor orange = QColor::fromRgb(0xF15A22);
const QColor blue = QColor::fromRgb(0x5394B5);
const QColor red = QColor::fromRgb(0xE52817);
const QColor purple = QColor::fromRgb(0xBC487D);
const QColor white = QColor::fromRgb(0xF1F2F2);
// Label text keeps this near-black in both appearances, because the fields behind it do not change
// with the appearance either.
const QColor labelText = QColor::fromRgb(0x0A0A0A);
const QColor black = Qt::black;

// Offsets from the rectangle's top-left corner in units of its width. The
// stroke unit is the bauhaus glyphs' line width.
class Sketch : public ArtworkCanvas {
public:
    // Ink and paper swap lightness with the appearance: ink is light on dark and near-black on
    // light, paper the reverse. Shapes drawn in them therefore keep their contrast, while the
    // named colours above stay fixed.
    Sketch(QPainter& painter, const QRectF& rect, bool dark)
        : ArtworkCanvas(painter, rect), stroke_(FileKindGlyphs::lineWidth(rect.width())),
          ink_(QColor::fromRgb(dark ? 0xF1F2F2 : 0x0E0E0E)), paper_(QColor::fromRgb(dark ? 0x0A0A0A : 0xF7F5F0)) {}

    const QColor& ink() const { return ink_; }
    const QColor& paper() const { return paper_; }

    void rounded(double x, double y, double w, double h, double radius, const QColor& colour) const
    {
        // The base class is named explicitly because this method hides the base's function of the
        // same name, which builds the path.
        fill(ArtworkCanvas::rounded(box(x, y, w, h), radius), colour);
    }
    void rect(double x, double y, double w, double h, const QColor& colour) const { fill(box(x, y, w, h), colour); }
    void oval(double x, double y, double w, double h, const QColor& colour) const
    {
        fill(ArtworkCanvas::oval(box(x, y, w, h)), colour);
    }
    void polygon(std::initializer_list<QPointF> points, const QColor& colour) const { fill(polyline(points, true), colour); }
    // The width is given in stroke units, not in fractions of the side: 1.4 means 1.4 times the
    // line width for this rectangle.
    void line(QPointF from, QPointF to, double strokes, const QColor& colour) const
    {
        // Flat caps end the line exactly at its two points, without adding half a stroke at each
        // end.
        stroke(polyline({from, to}, false), QPen(colour, strokes * stroke_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    // The three sizes are fractions of the side, one for each named family and one for the system
    // font, so each face can be sized separately to look equally large.
    QFont font(double technotype, double avenir, double system) const
    {
        return ArtworkText::font({{QStringLiteral("Technotype34_EP-series_FX-MIC-Bold"), technotype * side()},
                                  {QStringLiteral("AvenirNextCondensed-DemiBold"), avenir * side()}},
                                 system * side(), QFont::Bold, painter());
    }
    // Draws a black plate with a coloured field inset by 0.06 on all sides: the plate spans 0.30
    // to 0.70 down and the field 0.36 to 0.64. The plate must come first or it would cover the
    // field.
    void labelBar(const QColor& colour, const QString& label) const
    {
        rounded(0.02, 0.30, 0.96, 0.40, 0.05, black);
        rounded(0.08, 0.36, 0.84, 0.28, 0.02, colour);
        // Font sizes are shares of the field's height of 0.28, so the label scales with the field;
        // changing that height means changing all three factors.
        ArtworkText::drawCentred(painter(), label, font(0.8 * 0.28, 0.86 * 0.28, 0.78 * 0.28), labelText, at(0.5, 0.5));
    }
    void text(const QString& label, const QFont& labelFont, double left, double middle, const QColor& colour) const
    {
        const QSizeF size = ArtworkText::measure(label, labelFont, painter());
        // Moving up by half the measured height makes `middle` the vertical centre of the text.
        // Measuring with the same font and painter as the drawing keeps the two in step.
        ArtworkText::draw(painter(), label, labelFont, colour, at(left, middle) - QPointF(0, size.height() / 2));
    }

private:
    double stroke_;
    QColor ink_;
    QColor paper_;
};

} // namespace

// Shapes are painted back to front in fractions of the width, so the order of calls within a case
// matters. Only folders look at the tint. A kind without a case here would leave the painter
// untouched and draw nothing.
void TeenageArtwork::drawKindInCode(QPainter& painter, FileKind kind, const std::optional<QColor>& tint, bool dark,
                                    const QRectF& rect)
{
    // Saved before the hint is set, so the caller gets its own render hints back at the end; a
    // case must leave by break, not return, to reach the restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Sketch s(painter, rect, dark);
    switch (kind) {
    case FileKind::folder: {
        const QColor colour = tint.value_or(orange);
        // The tab reaches down to 0.34 and the body starts at 0.28, so the overlap hides the tab's
        // rounded lower corners.
        s.rounded(0.06, 0.20, 0.36, 0.14, 0.03, colour);
        s.rounded(0.06, 0.28, 0.88, 0.56, 0.04, colour);
        QColor shade = s.paper();
        // Translucent paper lets the folder's own colour show through, so the stripe suits
        // whatever tint is given.
        shade.setAlphaF(0.35f);
        s.rect(0.14, 0.72, 0.72, 0.05, shade);
        break;
    }
    case FileKind::image:
        s.rounded(0.1, 0.1, 0.8, 0.8, 0.08, orange);
        s.oval(0.46, 0.22, 0.3, 0.3, s.ink());
        s.line({0.2, 0.84}, {0.5, 0.48}, 1.4, s.paper());
        break;
    case FileKind::video:
        s.rounded(0.1, 0.16, 0.8, 0.68, 0.08, blue);
        s.polygon({{0.4, 0.32}, {0.4, 0.68}, {0.7, 0.5}}, s.ink());
        break;
    case FileKind::audio: {
        s.rounded(0.1, 0.16, 0.8, 0.68, 0.06, red);
        const double heights[] = {0.14, 0.30, 0.46, 0.22, 0.38, 0.18, 0.10};
        // Each bar is centred on the middle line: for k = 2 the height 0.46 gives a bar at x 0.38
        // from y 0.27 to 0.73.
        for (int k = 0; k < 7; ++k)
            s.rect(0.20 + 0.09 * k, 0.5 - heights[k] / 2, 0.04, heights[k], s.ink());
        break;
    }
    case FileKind::psd: s.labelBar(blue, QStringLiteral("PSD")); break;
    case FileKind::ai: s.labelBar(orange, QStringLiteral("AI")); break;
    case FileKind::pdf: s.labelBar(white, QStringLiteral("PDF")); break;
    case FileKind::code: s.labelBar(purple, QStringLiteral("</>")); break;
    case FileKind::font: s.labelBar(purple, QStringLiteral("AA")); break;
    case FileKind::text:
        s.rounded(0.1, 0.14, 0.8, 0.56, 0.1, s.ink());
        // The tip starts at 0.7, exactly where the panel above ends (0.14 + 0.56), so the two join
        // into one speech bubble.
        s.polygon({{0.4, 0.7}, {0.6, 0.7}, {0.5, 0.86}}, s.ink());
        s.rect(0.2, 0.26, 0.6, 0.06, s.paper());
        s.rect(0.2, 0.39, 0.6, 0.06, s.paper());
        s.rect(0.2, 0.52, 0.36, 0.06, s.paper());
        break;
    case FileKind::table: {
        const double columns[] = {0.26, 0.44, 0.62};
        const double rows[] = {0.12, 0.32, 0.52, 0.72};
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 4; ++row) {
                // Two opposite corners of the three by four grid are picked out in purple: top
                // left and bottom right.
                const bool accent = (column == 0 && row == 0) || (column == 2 && row == 3);
                s.rounded(columns[column], rows[row], 0.13, 0.13, 0.01, accent ? purple : s.ink());
            }
        break;
    }
    case FileKind::slides:
        s.rounded(0.14, 0.18, 0.72, 0.46, 0.04, purple);
        s.polygon({{0.1, 0.8}, {0.9, 0.8}, {0.8, 0.66}, {0.2, 0.66}}, s.ink());
        break;
    case FileKind::archive:
        s.rounded(0.08, 0.30, 0.84, 0.40, 0.02, red);
        for (int k = 0; k < 5; ++k)
            s.line({0.52 + 0.08 * k, 0.3}, {0.72 + 0.08 * k, 0.7}, 0.9, s.paper());
        break;
    case FileKind::disk:
        s.polygon({{0.12, 0.12}, {0.76, 0.12}, {0.88, 0.24}, {0.88, 0.88}, {0.12, 0.88}}, red);
        s.rect(0.3, 0.12, 0.34, 0.24, s.ink());
        // Painted over the ink block above it in the body's red, so it looks like an opening in
        // the block.
        s.rect(0.5, 0.15, 0.08, 0.16, red);
        s.rect(0.22, 0.58, 0.56, 0.30, s.ink());
        break;
    case FileKind::exr: {
        const QColor fills[] = {red, purple, orange, blue};
        // Sectors start 90 degrees apart but sweep only 86, which leaves a gap of 4 degrees
        // between neighbours.
        for (int k = 0; k < 4; ++k)
            s.fill(s.ringSector({0.5, 0.5}, 0.42, 0.2, 180 + 90 * k, 86), fills[k]);
        break;
    }
    case FileKind::model:
        // The coloured square goes first and the ink one covers it, shifted by 0.08 left and 0.10
        // up, so only a strip along the right and bottom stays visible.
        s.rounded(0.22, 0.24, 0.62, 0.62, 0.03, purple);
        s.rounded(0.14, 0.14, 0.62, 0.62, 0.03, s.ink());
        s.text(QStringLiteral("3D"), s.font(0.92 * 0.3, 0.3, 0.3), 0.2, 0.32, s.paper());
        break;
    case FileKind::app:
        s.oval(0.16, 0.16, 0.68, 0.68, red);
        break;
    case FileKind::file:
        s.rounded(0.22, 0.24, 0.62, 0.62, 0.03, blue);
        s.rounded(0.14, 0.14, 0.62, 0.62, 0.03, s.ink());
        break;
    }
    painter.restore();
}

} // namespace tarnwick
