#include "ui/chrome/ModuleEdge.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/EdgeBand.h"
#include "ui/kit/LitRim.h"

#include <QEvent>
#include <QPaintEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// A line `width` wide lying wholly inside the rounded rectangle.
void innerLine(QPainter& painter, const QRectF& rect, double radius, double width, const QBrush& brush)
{
    const double inset = width / 2;
    const double corner = std::max(0.0, radius - inset);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    painter.strokePath(path, QPen(brush, width));
}

} // namespace

ModuleEdge::Look ModuleEdge::look(bool dark)
{
    const ThemeSpec theme = Theme::resolved();
    if (litDark(dark))
        return Look::litRim;
    if (theme.glass)
        return theme.flat ? Look::highlightLine : Look::bevel;
    return Look::strokeLine;
}

double ModuleEdge::hairline() { return Theme::resolved().glass ? 0.05 : 0.08; }

ModuleEdge::ModuleEdge(double radius, QWidget* parent) : QWidget(parent), radius_(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void ModuleEdge::setRadius(double radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    update();
}

void ModuleEdge::paintEvent(QPaintEvent* event)
{
    // Whatever changes inside the module repaints this overlay too, and the
    // lit rim lays out its lights along the module's whole width: only a
    // repaint that reaches the lines draws them. The lines run along the
    // outline, at most 2 points inside it (and their smoothing), and the
    // corners curve in by the radius.
    constexpr int kLines = 3;
    if (EdgeBand::misses(event->region(), rect(), QMargins(kLines, kLines, kLines, kLines),
                         int(std::ceil(radius_)) + kLines))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Told where the repaint lies, the rim draws only the lights it reaches.
    painter.setClipRect(event->rect());
    const bool dark = Theme::isDark();
    const QRectF shape = rect();
    switch (look(dark)) {
    case Look::litRim: litRim(painter, shape, radius_, Qt::white, 1, hairline()); break;
    case Look::highlightLine: innerLine(painter, shape, radius_, 1, Theme::backdropEdge().resolve(dark)); break;
    case Look::bevel: {
        innerLine(painter, shape, radius_, 1, Theme::backdropShade().resolve(dark));
        const QRectF inside = shape.adjusted(1, 1, -1, -1);
        QLinearGradient bevel(inside.topLeft(), inside.bottomLeft());
        bevel.setColorAt(0, Theme::backdropEdgeTop().resolve(dark));
        bevel.setColorAt(0.5, Theme::backdropEdge().resolve(dark));
        bevel.setColorAt(1, Theme::backdropEdge().resolve(dark));
        innerLine(painter, inside, std::max(0.0, radius_ - 1), 1, bevel);
        break;
    }
    case Look::strokeLine: innerLine(painter, shape, radius_, 1, Theme::stroke().resolve(dark)); break;
    }
}

void ModuleEdge::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace tarnwick
