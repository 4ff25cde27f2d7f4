/*
 * Shows a value in points between two bounds and lets two chevron buttons change it. A click goes
 * through move(), which reads the binding, clamps, rounds and writes back, and then through
 * refresh(), which reads the binding again for the label and the buttons' enabled state. Code that
 * changes the value elsewhere has to call refresh(), since the control is not told of it.
 */
#include "ui/theme/PointStepper.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

// One half of the stepper: a chevron on the raised surface.
class StepButton : public QAbstractButton {
public:
    StepButton(bool up, QWidget* parent) : QAbstractButton(parent), up_(up)
    {
        setFocusPolicy(Qt::NoFocus);
        // Colours are resolved while painting, so a theme change needs no more than a repaint.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? (isDown() ? 0.75 : 1.0) : 0.4);
        const double radius = std::min(5.0, SheetButtonStyle::radius());
        painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
        painter.setBrush(Theme::elevated().resolve());
        // The half-pixel inset keeps the 1-wide outline inside the widget, where its outer half
        // would otherwise be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        const QPointF centre = QRectF(rect()).center();
        // The chevron's tip is 2 points above (up) or below (down) the centre.
        const double d = up_ ? -2 : 2;
        QPen ink(Theme::text().resolve(), 1.5);
        ink.setCapStyle(Qt::RoundCap);
        ink.setJoinStyle(Qt::RoundJoin);
        painter.setPen(ink);
        painter.setBrush(Qt::NoBrush);
        // The y axis grows downward: with d = -2 the ends lie 2 below the centre and the tip 2
        // above it, so the chevron points up.
        painter.drawPolyline(QPolygonF({centre + QPointF(-4, -d), centre + QPointF(0, d), centre + QPointF(4, -d)}));
    }

private:
    bool up_;
};

} // namespace

PointStepper::PointStepper(Binding value, double lower, double upper, double step, QWidget* parent)
    : QWidget(parent)
    , value_(std::move(value))
    , lower_(lower)
    , upper_(upper)
    , step_(step)
    , label_(new ThemeText({.size = 12, .face = ThemeText::Face::content}, {}, this))
    , down_(new StepButton(false, this))
    , up_(new StepButton(true, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(label_);
    row->addWidget(down_);
    row->addWidget(up_);
    down_->setAccessibleName(QStringLiteral("−"));
    up_->setAccessibleName(QStringLiteral("+"));
    connect(down_, &QAbstractButton::clicked, this, [this] { move(-step_); });
    connect(up_, &QAbstractButton::clicked, this, [this] { move(step_); });
    refresh();
}

QString PointStepper::text(double value)
{
    QString shown = QString::asprintf("%+.1f pt", value);
    if (shown.startsWith(u'-'))
        shown.replace(0, 1, QChar(0x2212));
    return shown;
}

void PointStepper::move(double by)
{
    const double now = value_.get();
    // Needs lower_ <= upper_. A value of 3 in the range 0 to 2 with a step of 0.1 gives 2.9, which
    // becomes 2: one click brings an outside value back into the range.
    double next = std::clamp(now + by, lower_, upper_);
    // Steps of a tenth add up to 0.30000000000000004; the stored value
    // keeps the grid's own digits.
    next = std::round(next * 1e6) / 1e6;
    if (next == now)
        return;
    value_.set(next);
    // Reads the value back through the binding, so the label shows what the setter kept, not what
    // was asked for.
    refresh();
}

void PointStepper::refresh()
{
    const double now = value_.get();
    label_->setText(text(now));
    down_->setEnabled(now > lower_);
    up_->setEnabled(now < upper_);
}

} // namespace tarnwick
