#include "ui/fonts/CompareLayers.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

CompareLayers::CompareLayers(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CompareLayers::setLayers(const QString& text, QList<Layer> layers)
{
    text_ = text;
    layers_ = std::move(layers);
    updateGeometry();
    update();
}

double CompareLayers::baseline() const
{
    double ascent = 0;
    for (const Layer& layer : layers_)
        ascent = std::max(ascent, QFontMetricsF(layer.font).ascent());
    return ascent;
}

QSize CompareLayers::sizeHint() const
{
    double width = 0;
    double descent = 0;
    for (const Layer& layer : layers_) {
        const QFontMetricsF metrics(layer.font);
        width = std::max(width, metrics.horizontalAdvance(text_));
        descent = std::max(descent, metrics.descent());
    }
    return {int(std::ceil(width)), int(std::ceil(baseline() + descent))};
}

void CompareLayers::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double base = baseline();
    for (const Layer& layer : layers_) {
        painter.setFont(layer.font);
        painter.setPen(layer.color);
        painter.drawText(QPointF(0, base), text_);
    }
}

} // namespace tarnwick
