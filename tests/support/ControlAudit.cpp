/*
 * Measures what a page's widgets really paint and reports outlines and texts that are hard to
 * read, cut or overrunning. The window is grabbed once for the colours around each widget, and the
 * texts of all widgets that can be seen are pooled. Then each widget's recorded paint calls are
 * replayed in order: fills pile up as layers, and every later stroke or text is compared with the
 * topmost layer that holds it, or with the surroundings if none does. The faults gather in one
 * list, from which duplicates are dropped at the end.
 */
#include "support/ControlAudit.h"

#include "core/theme/ColorMath.h"
#include "support/PaintRecord.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

#include <optional>

namespace tarnwick::test {
namespace {

// A contrast exactly at the limit passes, since faults are raised only below it.
constexpr double kOutlineRatio = 3.0;
constexpr double kTextRatio = 4.5;
const QChar kEllipsis(0x2026);

// Drops the alpha byte, so both colours must already be blended to opaque ones, as over() and
// groundAround() return them.
double ratio(const QColor& a, const QColor& b) { return Theme::contrastRatio(a.rgb() & 0xFFFFFF, b.rgb() & 0xFFFFFF); }

// The colour seen where `top`, at the painter's opacity, lies over `ground`.
QColor over(const QColor& top, double opacity, const QColor& ground)
{
    // The colour's own alpha and the painter's opacity multiply: white at half alpha, painted at
    // opacity 0.5 over black, counts a quarter and gives a dark grey. The result is opaque, so it
    // can serve as the ground for the next blend.
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + ground.redF() * (1 - a)),
                            float(top.greenF() * a + ground.greenF() * (1 - a)),
                            float(top.blueF() * a + ground.blueF() * (1 - a)));
}

// The commonest colour of the window's picture in the band one to two
// pixels outside the widget: what the widget lies on.
QColor groundAround(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect outer = area.adjusted(-2, -2, 2, 2);
    // The two adjustments cancel out, so this is the widget's own area and the band is both rings
    // around it. For a 10 by 10 widget that is 14 * 14 - 100 = 96 pixels.
    const QRect inner = area.adjusted(-1, -1, 1, 1).adjusted(1, 1, -1, -1);
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y) || !picture.rect().contains(x, y))
                continue;
            ++counts[picture.pixel(x, y) | 0xFF000000];
        }
    }
    // Happens when the whole band lies outside the picture, as for a widget that fills its window.
    // The widget's middle pixel then stands in, or black if that is outside too.
    if (counts.isEmpty()) {
        const QPoint middle = area.center();
        return picture.rect().contains(middle) ? picture.pixelColor(middle) : QColor(Qt::black);
    }
    QRgb commonest = counts.begin().key();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    }
    return QColor::fromRgb(commonest);
}

bool isControl(const QWidget& widget)
{
    // A scroll bar is also a QAbstractSlider, so it has to be turned away before the test below
    // accepts it.
    if (qobject_cast<const QScrollBar*>(&widget))
        return false;
    // The program's own controls are matched by class name, without their headers. Renaming one or
    // moving it to another namespace drops it from the outline check without a compile error.
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget)
           || qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget)
           || qobject_cast<const QAbstractSlider*>(&widget) || widget.inherits("tarnwick::SegmentedChoice")
           || widget.inherits("tarnwick::ThemeSlider") || widget.inherits("tarnwick::PillSwitch")
           || widget.inherits("tarnwick::SignatureDots");
}

QString nameOf(const QWidget& widget)
{
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += QStringLiteral(" \"") + widget.objectName() + u'"';
    // Looks for the nearest parent that says where the widget sits, passing over the window and
    // classes whose names start with Q, such as plain QWidget holders.
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        if (up->isWindow() || QString::fromLatin1(up->metaObject()->className()).startsWith(u"Q"))
            continue;
        return name + QStringLiteral(" in ") + QString::fromLatin1(up->metaObject()->className());
    }
    return name;
}

QString hex(const QColor& colour) { return colour.name(QColor::HexRgb); }

// Every whole text the page holds: what its labels, buttons and fields say,
// and what their tips and accessible names say.
QSet<QString> wholeTexts(const QList<QWidget*>& widgets)
{
    QSet<QString> texts;
    for (const QWidget* widget : widgets) {
        for (const QString& text : {widget->toolTip(), widget->accessibleName(), widget->windowTitle()})
            texts.insert(text);
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.insert(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts.insert(button->text());
        if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            texts.insert(field->text());
            texts.insert(field->placeholderText());
        }
    }
    texts.remove(QString());
    return texts;
}

// The whole text a drawn text ending in "…" was cut from, if the page holds one.
std::optional<QString> cutFrom(const QString& drawn, const QSet<QString>& whole)
{
    // A text the page itself holds with its "…", such as a button that says "Open…", is whole and
    // not cut.
    if (!drawn.endsWith(kEllipsis) || whole.contains(drawn))
        return std::nullopt;
    // Trimming drops the blank that may be left before the "…". "Update with Ne…" gives a stem of
    // 14 characters, and "Update with Newer" with 17 passes the test for more than 15.
    const QString stem = drawn.chopped(1).trimmed();
    if (stem.isEmpty())
        return std::nullopt;
    for (const QString& text : whole) {
        if (text.size() > stem.size() + 1 && text.startsWith(stem) && text != drawn)
            return text;
    }
    return std::nullopt;
}

void audit(QWidget& widget, const QImage& picture, const QSet<QString>& whole, QStringList& faults)
{
    // In window coordinates, to match the picture. The recorded bounds and the layers below use
    // the widget's own coordinates.
    const QRect area(widget.mapTo(widget.window(), QPoint()), widget.size());
    const QColor outside = groundAround(picture, area);
    const bool control = isControl(widget);
    struct Layer {
        QRectF bounds;
        QColor colour;
    };
    QList<Layer> layers;
    // Searches from the newest fill back to the oldest, and takes only one that holds the bounds
    // entirely; a partial overlap is passed over.
    const auto under = [&](const QRectF& bounds) {
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            if (it->bounds.contains(bounds))
                return it->colour;
        }
        return outside;
    };
    const PaintRecord record = PaintRecord::of(widget);
    for (qsizetype at = 0; at < record.calls.size(); ++at) {
        const PaintRecord::Call& call = record.calls[at];
        if (call.colour.alphaF() * call.opacity <= 0)
            continue;
        switch (call.kind) {
        case PaintRecord::Kind::fill:
            // The ground is looked up before the layer is added, so a translucent fill blends with
            // what was there earlier and is stored as the colour finally seen.
            layers.append({call.bounds, over(call.colour, call.opacity, under(call.bounds))});
            break;
        case PaintRecord::Kind::stroke: {
            if (!control || (call.bounds.width() < 3 && call.bounds.height() < 3))
                break;
            // Widened by a point so that a fill of the outline's own size does not count as its
            // ground; what lies beyond the control's edge does.
            const QColor ground = under(call.bounds.adjusted(-1, -1, 1, 1));
            const QColor ink = over(call.colour, call.opacity, ground);
            // A control whose own fill stands apart needs no outline.
            std::optional<QColor> own;
            for (const Layer& layer : layers) {
                // Not an area but the differences between two rectangles: left and top hold the
                // shift, width and height the change in size. A fill of 99 by 29 at (0.5, 0.5) in
                // a 100 by 30 stroke at the origin gives 0.5 and -1, so it counts as the control's
                // own. The last such fill wins.
                const QRectF d(layer.bounds.topLeft() - call.bounds.topLeft(),
                               layer.bounds.bottomRight() - call.bounds.bottomRight());
                if (std::abs(d.left()) <= 1.5 && std::abs(d.top()) <= 1.5 && std::abs(d.width()) <= 1.5
                    && std::abs(d.height()) <= 1.5)
                    own = layer.colour;
            }
            if (ratio(ink, ground) < kOutlineRatio && !(own && ratio(*own, ground) >= kOutlineRatio))
                faults.append(QStringLiteral("%1: outline %2 on %3 is %4:1")
                                  .arg(nameOf(widget), hex(ink), hex(ground), QString::number(ratio(ink, ground), 'f', 2)));
            break;
        }
        case PaintRecord::Kind::text: {
            if (call.text.trimmed().isEmpty())
                break;
            // Only a tiny square at the text's middle is looked up, because the text's bounds may
            // reach past the fill it stands on.
            const QPointF middle = call.bounds.center();
            const QColor ground = under(QRectF(middle, QSizeF(0.1, 0.1)));
            const QColor ink = over(call.colour, call.opacity, ground);
            if (ratio(ink, ground) < kTextRatio)
                faults.append(QStringLiteral("%1: text \"%2\" %3 on %4 is %5:1")
                                  .arg(nameOf(widget), call.text, hex(ink), hex(ground),
                                       QString::number(ratio(ink, ground), 'f', 2)));
            if (const std::optional<QString> cut = cutFrom(call.text, whole))
                faults.append(QStringLiteral("%1: \"%2\" is cut to \"%3\" in its %4 points")
                                  .arg(nameOf(widget), *cut, call.text)
                                  .arg(widget.width()));
            // Allows 1.5 points on either side: in a widget 100 wide, a text ending at 101 passes
            // and one ending at 102 does not. Height is not checked.
            if (call.bounds.left() < -1.5 || call.bounds.right() > widget.width() + 1.5)
                faults.append(QStringLiteral("%1: \"%2\" runs past its %3 points").arg(nameOf(widget), call.text)
                                  .arg(widget.width()));
            break;
        }
        // Adds no layer, so a text over a picture is compared with the fill beneath the picture or
        // with the surroundings.
        case PaintRecord::Kind::picture: break;
        }
    }
}

} // namespace

QStringList auditControls(QWidget& page)
{
    const QImage picture = page.window()->grab().toImage();
    QList<QWidget*> widgets{&page};
    widgets += page.findChildren<QWidget*>();
    // An empty visible region also drops widgets scrolled or clipped out of sight. On a page that
    // is not shown nothing is left, and the result is an empty list rather than a fault.
    widgets.removeIf([](const QWidget* widget) {
        return !widget->isVisible() || !widget->isEnabled() || widget->visibleRegion().isEmpty();
    });
    // Pooled over the whole page, so a text cut in one widget can be recognised from the label or
    // tip of another.
    const QSet<QString> whole = wholeTexts(widgets);
    QStringList faults;
    for (QWidget* widget : widgets)
        audit(*widget, picture, whole, faults);
    faults.removeDuplicates();
    return faults;
}

} // namespace tarnwick::test
