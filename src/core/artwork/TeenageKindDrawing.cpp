// The hardware style's file-kind pictures drawn in code, for kinds the
// illustration sheet has no picture of and for when there is no sheet.
#include "core/artwork/ArtworkText.h"
#include "core/artwork/TeenageArtwork.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarnwick {
namespace {

const QColor orange = QColor::fromRgb(0xF15A22);
const QColor blue = QColor::fromRgb(0x5394B5);
const QColor red = QColor::fromRgb(0xE52817);
const QColor purple = QColor::fromRgb(0xBC487D);
const QColor white = QColor::fromRgb(0xF1F2F2);
const QColor labelText = QColor::fromRgb(0x0A0A0A);
const QColor black = Qt::black;

// Offsets from the rectangle's top-left corner in units of its width.
class Sketch {
public:
    Sketch(QPainter& painter, const QRectF& rect, bool dark)
        : painter_(painter), origin_(rect.topLeft()), width_(rect.width()),
          stroke_(std::max(1.0, std::round(rect.width() / 16))),
          ink_(QColor::fromRgb(dark ? 0xF1F2F2 : 0x0E0E0E)), paper_(QColor::fromRgb(dark ? 0x0A0A0A : 0xF7F5F0)) {}

    const QColor& ink() const { return ink_; }
    const QColor& paper() const { return paper_; }
    double width() const { return width_; }
    QPointF at(double x, double y) const { return origin_ + QPointF(x * width_, y * width_); }
    QRectF box(double x, double y, double w, double h) const { return {at(x, y), QSizeF(w * width_, h * width_)}; }

    void rounded(double x, double y, double w, double h, double radius, const QColor& colour)
    {
        QPainterPath path;
        path.addRoundedRect(box(x, y, w, h), radius * width_, radius * width_);
        painter_.fillPath(path, colour);
    }
    void rect(double x, double y, double w, double h, const QColor& colour) { painter_.fillRect(box(x, y, w, h), colour); }
    void oval(double x, double y, double w, double h, const QColor& colour)
    {
        QPainterPath path;
        path.addEllipse(box(x, y, w, h));
        painter_.fillPath(path, colour);
    }
    void polygon(std::initializer_list<QPointF> points, const QColor& colour)
    {
        QPainterPath path;
        for (const QPointF& point : points) {
            if (path.elementCount() == 0)
                path.moveTo(at(point.x(), point.y()));
            else
                path.lineTo(at(point.x(), point.y()));
        }
        path.closeSubpath();
        painter_.fillPath(path, colour);
    }
    void line(QPointF from, QPointF to, double strokes, const QColor& colour)
    {
        QPainterPath path(at(from.x(), from.y()));
        path.lineTo(at(to.x(), to.y()));
        painter_.strokePath(path, QPen(colour, strokes * stroke_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    // A ring sector from `start` degrees over `span`, counter-clockwise in
    // the picture's space (90° points down); Qt counts the other way.
    void ringSector(double start, double span, double outer, double inner, const QColor& colour)
    {
        const QPointF centre = at(0.5, 0.5);
        const auto square = [&](double radius) {
            return QRectF(centre - QPointF(radius * width_, radius * width_), QSizeF(2 * radius * width_, 2 * radius * width_));
        };
        QPainterPath path;
        path.arcMoveTo(square(outer), -start);
        path.arcTo(square(outer), -start, -span);
        path.arcTo(square(inner), -(start + span), span);
        path.closeSubpath();
        painter_.fillPath(path, colour);
    }
    QFont font(double technotype, double avenir, double system) const
    {
        return ArtworkText::font({{QStringLiteral("Technotype34_EP-series_FX-MIC-Bold"), technotype * width_},
                                  {QStringLiteral("AvenirNextCondensed-DemiBold"), avenir * width_}},
                                 system * width_, QFont::Bold, painter_);
    }
    void labelBar(const QColor& colour, const QString& label)
    {
        rounded(0.02, 0.30, 0.96, 0.40, 0.05, black);
        rounded(0.08, 0.36, 0.84, 0.28, 0.02, colour);
        const QFont labelFont = font(0.8 * 0.28, 0.86 * 0.28, 0.78 * 0.28);
        ArtworkText::drawCentred(painter_, label, labelFont, labelText, at(0.5, 0.5));
    }
    void text(const QString& label, const QFont& labelFont, double left, double middle, const QColor& colour)
    {
        const QSizeF size = ArtworkText::measure(label, labelFont, painter_);
        ArtworkText::draw(painter_, label, labelFont, colour, at(left, middle) - QPointF(0, size.height() / 2));
    }

private:
    QPainter& painter_;
    QPointF origin_;
    double width_;
    double stroke_;
    QColor ink_;
    QColor paper_;
};

} // namespace

void TeenageArtwork::drawKindInCode(QPainter& painter, FileKind kind, const std::optional<QColor>& tint, bool dark,
                                    const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Sketch s(painter, rect, dark);
    switch (kind) {
    case FileKind::folder: {
        const QColor colour = tint.value_or(orange);
        s.rounded(0.06, 0.20, 0.36, 0.14, 0.03, colour);
        s.rounded(0.06, 0.28, 0.88, 0.56, 0.04, colour);
        QColor shade = s.paper();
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
        s.rect(0.5, 0.15, 0.08, 0.16, red);
        s.rect(0.22, 0.58, 0.56, 0.30, s.ink());
        break;
    case FileKind::exr: {
        const QColor fills[] = {red, purple, orange, blue};
        for (int k = 0; k < 4; ++k)
            s.ringSector(180 + 90 * k, 86, 0.42, 0.2, fills[k]);
        break;
    }
    case FileKind::model:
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
