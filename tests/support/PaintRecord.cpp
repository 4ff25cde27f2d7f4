/*
 * Paints a widget onto a device that has no pixels and keeps a list of what was drawn instead. The
 * widget's render call opens a painter on the recording device, whose engine turns fills, strokes,
 * pictures and text into entries of the record, in painting order. Colours, transform and opacity
 * are read from the painter's state at the moment of each call.
 */
#include "support/PaintRecord.h"

#include <QGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextItem>
#include <QWidget>

#include <climits>
#include <optional>

namespace tarnwick::test {
namespace {

// The one colour a brush paints with: its own, or for a gradient the mix of
// its ends; none for a brush of pictures or none at all.
std::optional<QColor> colourOf(const QBrush& brush)
{
    switch (brush.style()) {
    case Qt::NoBrush:
    case Qt::TexturePattern: return std::nullopt;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern:
    case Qt::ConicalGradientPattern: {
        const QGradientStops stops = brush.gradient()->stops();
        if (stops.isEmpty())
            return std::nullopt;
        const QColor first = stops.front().second;
        const QColor last = stops.back().second;
        // Only the two end stops count, whatever lies between them: opaque red to opaque blue
        // gives half red and half blue, still opaque.
        return QColor::fromRgbF((first.redF() + last.redF()) / 2, (first.greenF() + last.greenF()) / 2,
                                (first.blueF() + last.blueF()) / 2, (first.alphaF() + last.alphaF()) / 2);
    }
    default: return brush.color();
    }
}

class RecordingEngine final : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any of them: shapes arrive in the
    // painter's own coordinates, with the transform left in the state for `add` to apply.
    explicit RecordingEngine(PaintRecord& record) : QPaintEngine(AllFeatures), record_(record) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }

    void drawPath(const QPainterPath& path) override { shape(path, true); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        // An open polyline has no inside, so it may leave a stroke but never a fill. Qt's base
        // class also sends plain lines here in that mode.
        shape(path, mode != PolylineMode);
    }

    void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override
    {
        // Images come here too, since the base class turns them into pixmaps. A picture has no
        // single colour, so its entry holds an invalid one.
        add(PaintRecord::Kind::picture, QColor(), target);
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const std::optional<QColor> ink = colourOf(state->pen().brush());
        if (!ink)
            return;
        // The point is the left end of the baseline, so the box reaches up by the ascent: at (10,
        // 20) with ascent 9, descent 3 and width 40 it is 40 by 12 from (10, 11).
        const QRectF bounds(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // A run clipped away entirely (plain text under a selection, drawn
        // again in the selection's colours) is never seen.
        if (painter()->hasClipping() && !painter()->clipRegion().intersects(bounds.toAlignedRect()))
            return;
        add(PaintRecord::Kind::text, *ink, bounds, item.text());
    }

private:
    void shape(const QPainterPath& path, bool closed)
    {
        const QRectF bounds = path.boundingRect();
        // With both a brush and a pen, one shape leaves two entries, the fill first. Their bounds
        // are the same, as the pen's width is not added.
        if (closed) {
            if (const std::optional<QColor> fill = colourOf(state->brush()))
                add(PaintRecord::Kind::fill, *fill, bounds);
        }
        const QPen pen = state->pen();
        if (pen.style() != Qt::NoPen) {
            if (const std::optional<QColor> ink = colourOf(pen.brush()))
                add(PaintRecord::Kind::stroke, *ink, bounds);
        }
    }

    void add(PaintRecord::Kind kind, const QColor& colour, const QRectF& bounds, const QString& text = {})
    {
        // Bounds are mapped only here, so callers must pass them untransformed. Opacity stays
        // apart from the colour's own alpha.
        record_.calls.append({kind, colour, state->transform().mapRect(bounds), state->opacity(), text});
    }

    PaintRecord& record_;
};

// A paint device of the widget's size and resolution that keeps the calls.
class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(const QWidget& widget, PaintRecord& record) : widget_(widget), engine_(record) {}
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return widget_.width();
        case PdmHeight: return widget_.height();
        case PdmWidthMM: return widget_.widthMM();
        case PdmHeightMM: return widget_.heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return widget_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY: return widget_.logicalDpiY();
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same factor, so it has to agree with the ratio of 1 above.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget& widget_;
    mutable RecordingEngine engine_;
};

} // namespace

PaintRecord PaintRecord::of(QWidget& widget)
{
    PaintRecord record;
    RecordingDevice device(widget, record);
    // Leaving out DrawChildren keeps child widgets out of the record; the empty region means the
    // whole widget.
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return record;
}

} // namespace tarnwick::test
