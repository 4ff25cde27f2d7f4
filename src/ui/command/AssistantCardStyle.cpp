#include "ui/command/AssistantCardStyle.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColorSteps.h"

#include <QPainterPath>

namespace tarnwick::AssistantCardStyle {

Ink text()
{
    return [] { return Theme::text().resolve(); };
}

Ink textDim()
{
    return [] { return Theme::textDim().resolve(); };
}

Ink accent()
{
    return [] { return Theme::accent(); };
}

Ink warning()
{
    return [] { return Theme::warning(); };
}

Ink danger()
{
    return [] { return Theme::danger(); };
}

ThemeText* label(const QString& text, double size, QFont::Weight weight, Ink ink, bool wraps, QWidget* parent)
{
    auto* shown = new ThemeText({.size = size, .weight = weight, .tracking = true, .ink = std::move(ink), .wraps = wraps},
                                text, parent);
    shown->setTextInteractionFlags(Qt::NoTextInteraction);
    return shown;
}

ThemeText* note(const QString& text, Ink ink, QWidget* parent)
{
    return label(text, 10, QFont::Normal, std::move(ink), true, parent);
}

double softFillRadius()
{
    if (Theme::isInstrument())
        return 10;
    if (Theme::isTeenage())
        return 4;
    return 6;
}

QColor softFillColor()
{
    if (Theme::resolved().glass)
        return withOpacity(Theme::text().resolve(), 0.08);
    return Theme::pane().resolve();
}

void paintSoftFill(QPainter& painter, const QRectF& rect)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, softFillRadius(), softFillRadius());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, softFillColor());
    painter.restore();
}

SoftFill::SoftFill(QWidget* parent) : QWidget(parent) {}

void SoftFill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSoftFill(painter, rect());
}

} // namespace tarnwick::AssistantCardStyle
