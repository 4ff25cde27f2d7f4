/*
 * Lays out and paints a window's round close, minimise and maximise controls and passes their
 * clicks to the actions it was given. The group paints the discs and glyphs itself; its child
 * buttons draw nothing and only take clicks, hover and tooltips. The order list ties the two
 * together: painting and button placement both put the light at position i into frameOf(i), so
 * what is seen and what is clicked coincide. Hover, activation, palette and theme changes lead to
 * a repaint, which works the colours out afresh.
 */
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

// Half the glyph's extent: in a 14-point disc, centred at 7, the strokes run from 4.4 to 9.6, and
// the round pen adds 0.65 at each end.
constexpr double kGlyphReach = 2.6;
constexpr double kGlyphPen = 1.3;

QString help(WindowLights::Light light)
{
    switch (light) {
    case WindowLights::close: return QStringLiteral("Close");
    case WindowLights::minimize: return QStringLiteral("Minimize");
    case WindowLights::zoom: return QStringLiteral("Maximize");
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
    // Must stay empty: children are painted over their parent, so anything drawn here would cover
    // the group's disc and glyph.
    void paintEvent(QPaintEvent*) override {}
};

// Positions are 23 points apart: index 2 starts at 46 and ends at 60, the width sizeHint gives for
// three lights.
QRectF frameOf(int index)
{
    return QRectF(index * (WindowLights::kDiameter + WindowLights::kSpacing), 0, WindowLights::kDiameter,
                  WindowLights::kDiameter);
}

} // namespace

WindowLights::WindowLights(Action close, Action minimize, Action zoom, QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    const std::array<Action*, 3> actions{&close, &minimize, &zoom};
    // The parameters hide the enumerators of the same names, hence the qualified ones. The enum
    // value is the index into actions and buttons_, and also the position while the order is the
    // initial one.
    for (const Light light : {Light::close, Light::minimize, Light::zoom}) {
        // Without an action the entry stays null, and paintLight stops after the disc.
        if (!*actions[light])
            continue;
        buttons_[light] = new LightButton(light, std::move(*actions[light]), this);
        buttons_[light]->move(frameOf(light).topLeft().toPoint());
        // The disc under the pointer is drawn stronger.
        buttons_[light]->setAttribute(Qt::WA_Hover);
        buttons_[light]->installEventFilter(this);
    }
    const auto repaint = [this] { update(); };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, repaint);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, repaint);
}

QSize WindowLights::sizeHint() const
{
    const int count = int(order_.size());
    return {count * kDiameter + (count - 1) * kSpacing, kDiameter};
}

void WindowLights::setOrder(const QList<Light>& order)
{
    // An empty list is ignored, as sizeHint would come to a width of −9 for it.
    if (order.isEmpty() || order == order_)
        return;
    order_ = order;
    for (const Light light : {Light::close, Light::minimize, Light::zoom}) {
        if (QAbstractButton* button = buttons_[light]) {
            const qsizetype index = order_.indexOf(light);
            button->setVisible(index >= 0);
            if (index >= 0)
                button->move(frameOf(int(index)).topLeft().toPoint());
        }
    }
    setFixedSize(sizeHint());
    // A new order of the same length leaves the size unchanged, so no resize would bring the
    // repaint.
    update();
}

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

bool WindowLights::eventFilter(QObject* watched, QEvent* event)
{
    // The group draws the discs, so it must repaint when the pointer enters or leaves a button;
    // the event still goes on to the button.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QWidget::eventFilter(watched, event);
}

void WindowLights::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype index = 0; index < order_.size(); ++index)
        paintLight(painter, order_[index], frameOf(int(index)));
}

void WindowLights::paintLight(QPainter& painter, Light light, const QRectF& frame) const
{
    const QAbstractButton* button = buttons_[light];
    const bool pointed = button && button->underMouse();
    QColor ink = (isLit() ? Theme::text() : Theme::textDim()).resolve();
    QColor fill = Theme::text().resolve();
    fill.setAlphaF(pointed ? 0.22f : 0.1f);
    if (pointed && light == close) {
        // The assignment replaces the alpha set above too, so the danger disc has the opacity of
        // its own colour.
        fill = Theme::danger();
        ink = Theme::onDanger();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(frame);
    if (!button)
        return;
    const QPointF centre = frame.center();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, kGlyphPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double reach = kGlyphReach;
    switch (light) {
    case close:
        painter.drawLine(centre + QPointF(-reach, -reach), centre + QPointF(reach, reach));
        painter.drawLine(centre + QPointF(-reach, reach), centre + QPointF(reach, -reach));
        break;
    case minimize: painter.drawLine(centre + QPointF(-reach, 0), centre + QPointF(reach, 0)); break;
    case zoom: painter.drawRect(QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach))); break;
    }
}

} // namespace tarnwick
