#include "ui/command/AssistantCardStyle.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/kit/ColorSteps.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>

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

Chip::Chip(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
}

QFont Chip::font()
{
    QFont face = Typography::contentFont(10);
    face.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return face;
}

QSize Chip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text_))) + 12, int(std::ceil(metrics.height())) + 4};
}

QSize Chip::minimumSizeHint() const { return {12, sizeHint().height()}; }

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSoftFill(painter, rect());
    const QFont face = font();
    painter.setFont(face);
    painter.setPen(Theme::text().resolve());
    const QRectF inside = QRectF(rect()).adjusted(6, 2, -6, -2);
    const QString shown = QFontMetricsF(face).elidedText(text_, Qt::ElideRight, inside.width());
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

SoftFill::SoftFill(QWidget* parent) : QWidget(parent) {}

void SoftFill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSoftFill(painter, rect());
}

} // namespace tarnwick::AssistantCardStyle
