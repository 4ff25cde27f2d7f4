#include "ui/chrome/WindowLights.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr double kBorder = 0.5;
constexpr double kGlyphReach = 2.6;
constexpr double kGlyphPen = 1.3;

QString help(WindowLights::Light light)
{
    switch (light) {
    case WindowLights::close: return QStringLiteral("Close");
    case WindowLights::minimize: return QStringLiteral("Minimize");
    case WindowLights::zoom: return QStringLiteral("Zoom");
    }
    return {};
}

// A light's button: the group paints it, the button takes its click.
class LightButton : public QAbstractButton {
public:
    LightButton(WindowLights::Light light, std::function<void()> action, QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(WindowLights::kDiameter, WindowLights::kDiameter);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(localized(help(light)));
        setAccessibleName(toolTip());
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

QRectF frameOf(int index)
{
    return QRectF(index * (WindowLights::kDiameter + WindowLights::kSpacing), 0, WindowLights::kDiameter,
                  WindowLights::kDiameter);
}

} // namespace

WindowLights::Look WindowLights::litLook(Light light)
{
    switch (light) {
    case close: return {QColor::fromRgbF(1.0f, 0.373f, 0.341f), QColor::fromRgbF(0.878f, 0.267f, 0.243f)};
    case minimize: return {QColor::fromRgbF(0.996f, 0.737f, 0.18f), QColor::fromRgbF(0.871f, 0.631f, 0.137f)};
    case zoom: return {QColor::fromRgbF(0.157f, 0.784f, 0.251f), QColor::fromRgbF(0.114f, 0.659f, 0.188f)};
    }
    return {};
}

WindowLights::WindowLights(Action close, Action minimize, Action zoom, QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    const std::array<Action*, 3> actions{&close, &minimize, &zoom};
    for (const Light light : {Light::close, Light::minimize, Light::zoom}) {
        if (!*actions[light])
            continue;
        buttons_[light] = new LightButton(light, std::move(*actions[light]), this);
        buttons_[light]->move(frameOf(light).topLeft().toPoint());
    }
    const auto repaint = [this] { update(); };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, repaint);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, repaint);
}

QSize WindowLights::sizeHint() const { return {3 * kDiameter + 2 * kSpacing, kDiameter}; }

bool WindowLights::isLit() const { return hovered_ || window()->isActiveWindow(); }

void WindowLights::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    update();
}

void WindowLights::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void WindowLights::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

bool WindowLights::event(QEvent* event)
{
    // The window's activation reaches its children as these two.
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::PaletteChange: update(); break;
    default: break;
    }
    return QWidget::event(event);
}

void WindowLights::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Light light : {Light::close, Light::minimize, Light::zoom})
        paintLight(painter, light, frameOf(light));
}

void WindowLights::paintLight(QPainter& painter, Light light, const QRectF& frame) const
{
    const bool inert = !buttons_[light];
    const bool lit = !inert && isLit();
    Look look = litLook(light);
    if (!lit) {
        const QColor dim = Theme::textDim().resolve();
        look.fill = dim;
        look.fill.setAlphaF(float(dim.alphaF() * 0.35));
        look.border = dim;
        look.border.setAlphaF(float(dim.alphaF() * 0.45));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawEllipse(frame);
    // The border lies inside the circle's edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(look.border, kBorder));
    painter.drawEllipse(frame.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2));
    if (inert || !hovered_)
        return;
    const QPointF centre = frame.center();
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.55f), kGlyphPen, Qt::SolidLine, Qt::RoundCap));
    const double reach = kGlyphReach;
    switch (light) {
    case close:
        painter.drawLine(centre + QPointF(-reach, -reach) * 0.85, centre + QPointF(reach, reach) * 0.85);
        painter.drawLine(centre + QPointF(-reach, reach) * 0.85, centre + QPointF(reach, -reach) * 0.85);
        break;
    case minimize: painter.drawLine(centre + QPointF(-reach, 0), centre + QPointF(reach, 0)); break;
    case zoom:
        painter.drawLine(centre + QPointF(-reach, 0), centre + QPointF(reach, 0));
        painter.drawLine(centre + QPointF(0, -reach), centre + QPointF(0, reach));
        break;
    }
}

} // namespace tarnwick
