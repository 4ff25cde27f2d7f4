#include "ui/kit/ThemeSlider.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr double kInset = 8;
constexpr std::chrono::milliseconds kEase{120};

// The slider as assistive technology sees it: a value with steps.
class AccessibleThemeSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleThemeSlider(ThemeSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    ThemeSlider* slider() const { return static_cast<ThemeSlider*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return slider()->accessibleValue();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->commit(value.toDouble()); }
    QVariant maximumValue() const override { return slider()->upper(); }
    QVariant minimumValue() const override { return slider()->lower(); }
    QVariant minimumStepSize() const override { return slider()->step().value_or(0.0); }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    }
    void doAction(const QString& name) override
    {
        if (name == QAccessibleActionInterface::increaseAction())
            slider()->adjust(true);
        else if (name == QAccessibleActionInterface::decreaseAction())
            slider()->adjust(false);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(ThemeSlider::staticMetaObject.className()) && object && object->isWidgetType())
        return new AccessibleThemeSlider(static_cast<ThemeSlider*>(object));
    return nullptr;
}

double roundHalfAway(double value)
{
    return std::round(value);
}

} // namespace

ThemeSlider::ThemeSlider(Binding value, double lower, double upper, std::optional<double> step, Marks marks,
                         std::function<void(bool)> onEditingChanged, std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent)
    , value_(std::move(value))
    , lower_(lower)
    , upper_(upper)
    , step_(step)
    , marks_(std::move(marks))
    , onEditingChanged_(std::move(onEditingChanged))
    , tint_(tint)
{
    static const bool installed = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(installed);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(controlHeight());
    connect(&shownCenter_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&glow_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
}

int ThemeSlider::controlHeight() const
{
    if (marks_.kind == Marks::Kind::none)
        return 20;
    // 36, or more when the labels' font is taller than the room under the
    // ticks (at 96 dpi a 9-point line needs 40): a label is never cut.
    return std::max(36, int(std::ceil(labelBox(0).bottom())));
}

QSize ThemeSlider::sizeHint() const { return {160, controlHeight()}; }

QSize ThemeSlider::minimumSizeHint() const { return {0, controlHeight()}; }

void ThemeSlider::setRange(double lower, double upper)
{
    lower_ = lower;
    upper_ = upper;
    update();
}

double ThemeSlider::usableWidth() const
{
    return std::max(1.0, double(width()) - 2 * kInset);
}

double ThemeSlider::fraction() const
{
    if (upper_ - lower_ <= 0)
        return 0;
    const double f = (value() - lower_) / (upper_ - lower_);
    if (!(f > 0))
        return 0;
    return std::min(f, 1.0);
}

double ThemeSlider::thumbCenter() const
{
    return fraction() * usableWidth() + kInset;
}

QString ThemeSlider::markLabel(int index) const
{
    switch (marks_.kind) {
    case Marks::Kind::value:
        return marks_.format ? marks_.format(lower_ + index * (upper_ - lower_) * 0.25) : QString();
    case Marks::Kind::percent: return QString::number(index * 25) + u'%';
    case Marks::Kind::none: return {};
    }
    return {};
}

QRectF ThemeSlider::labelBox(int index) const
{
    const double height = std::ceil(QFontMetricsF(Typography::contentFont(9)).height());
    const double left = index == 0   ? 0
                        : index == 4 ? double(width()) - 60
                                     : kInset + usableWidth() * index * 0.25 - 30;
    return {left, 26, 60, height};
}

QString ThemeSlider::accessibleValue() const
{
    return localizedNumbers(QStringLiteral("%lld percent"), {qint64(roundHalfAway(100 * fraction()))});
}

void ThemeSlider::commit(double candidate)
{
    double clamped = candidate;
    if (clamped <= lower_)
        clamped = lower_;
    if (clamped > upper_)
        clamped = upper_;
    const double snapped =
        step_ && *step_ > 0 ? roundHalfAway((clamped - lower_) / *step_) * *step_ + lower_ : clamped;
    const double now = value();
    if (std::isnan(now) || snapped != now)
        value_.set(std::min(upper_, snapped));
    update();
}

void ThemeSlider::adjust(bool increase)
{
    const double amount = step_ ? *step_ : (upper_ - lower_) / 20;
    commit(increase ? value() + amount : value() - amount);
}

void ThemeSlider::pointerAt(double x)
{
    double p = (x - kInset) / usableWidth();
    if (p <= 0)
        p = 0;
    if (p > 1)
        p = 1;
    commit(lower_ + p * (upper_ - lower_));
}

void ThemeSlider::setDragging(bool dragging)
{
    if (dragging_ == dragging)
        return;
    dragging_ = dragging;
    glow_.moveTo(dragging ? 1 : 0, kEase, EasedValue::easeInOut(), true);
    if (onEditingChanged_)
        onEditingChanged_(dragging);
}

void ThemeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const double before = thumbCenter();
    setDragging(true);
    pointerAt(event->position().x());
    // The jump to the pointer eases; later moves follow at once.
    shownCenter_.moveTo(before, std::chrono::milliseconds(0), EasedValue::easeInOut(), false);
    shownCenter_.moveTo(thumbCenter(), kEase, EasedValue::easeInOut(), true);
}

void ThemeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    pointerAt(event->position().x());
    shownCenter_.moveTo(thumbCenter(), std::chrono::milliseconds(0), EasedValue::easeInOut(), false);
}

void ThemeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    setDragging(false);
}

void ThemeSlider::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

QColor ThemeSlider::fill() const
{
    return tint_.value_or(Theme::accent());
}

void ThemeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    const double usable = usableWidth();
    const QColor fillColour = fill();

    QPainterPath track;
    track.addRoundedRect(QRectF(kInset, 8, usable, 4), 2, 2);
    QColor trackColour = Theme::text().resolve();
    trackColour.setAlphaF(0.14f);
    painter.fillPath(track, trackColour);

    const double center = shownCenter_.isMoving() ? shownCenter_.value() : thumbCenter();
    painter.save();
    painter.setClipPath(track);
    painter.fillRect(QRectF(kInset, 8, std::max(0.0, center - kInset), 4), fillColour);
    painter.restore();

    if (marks_.kind != Marks::Kind::none) {
        QColor tick = Theme::textDim().resolve();
        tick.setAlphaF(0.7f);
        for (int index = 0; index <= 4; ++index)
            painter.fillRect(QRectF(kInset + index * usable * 0.25 - 0.5, 21, 1, 4), tick);
        painter.setFont(Typography::contentFont(9));
        painter.setPen(Theme::textDim().resolve());
        for (int index = 0; index <= 4; ++index) {
            const Qt::Alignment alignment = index == 0 ? Qt::AlignLeft : index == 4 ? Qt::AlignRight : Qt::AlignHCenter;
            painter.drawText(labelBox(index), int(alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                             markLabel(index));
        }
    }

    const QRectF thumb(center - 8, 2, 16, 16);
    const double glow = Theme::resolved().flat ? 0 : glow_.value();
    if (glow > 0) {
        // A soft glow of radius 5 in the fill colour.
        for (int ring = 5; ring >= 1; --ring) {
            QColor halo = fillColour;
            halo.setAlphaF(float(0.7 * glow * 0.2));
            painter.setPen(Qt::NoPen);
            painter.setBrush(halo);
            painter.drawEllipse(thumb.adjusted(-ring, -ring, ring, ring));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColour);
    painter.drawEllipse(thumb);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::text().resolve(), 2.5));
    painter.drawEllipse(thumb.adjusted(1.25, 1.25, -1.25, -1.25));
}

} // namespace tarnwick
