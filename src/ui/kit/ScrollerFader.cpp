#include "ui/kit/ScrollerFader.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

namespace tarnwick {

namespace {

const char* const kWatchedProperty = "scrollerWatched";

QAbstractScrollArea* areaOf(QWidget* widget)
{
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at))
            return area;
    }
    return nullptr;
}

// Transient scroll bars, drawn whole while their area is active: the base
// style then paints them as it paints bars that never fade.
class TransientScrollBars : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ScrollBar_Transient)
            return painting_ ? 0 : 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const QAbstractScrollArea* area
            = control == CC_ScrollBar && widget ? areaOf(widget->parentWidget()) : nullptr;
        const bool whole = area && area->property(ScrollerFader::kActiveProperty).toBool();
        painting_ = whole;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painting_ = false;
    }

private:
    mutable bool painting_ = false;
};

} // namespace

ScrollerFader& ScrollerFader::shared()
{
    static ScrollerFader* fader = new ScrollerFader(Clock::system(), qApp);
    return *fader;
}

ScrollerFader::ScrollerFader(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), timer_(new QTimer(this))
{
    timer_->setInterval(kTick);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
}

ScrollerFader::~ScrollerFader()
{
    // The style is the application's, not this object's: a fader that goes
    // leaves the bars as they were before it came.
    if (installed_ && QApplication::style() == style_)
        QApplication::setStyle(baseStyle_);
}

void ScrollerFader::install()
{
    if (std::exchange(installed_, true))
        return;
    baseStyle_ = QApplication::style()->name();
    style_ = new TransientScrollBars(baseStyle_);
    QApplication::setStyle(style_);
    qApp->installEventFilter(this);
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QScrollBar* bar : top->findChildren<QScrollBar*>())
            watchBar(*bar);
}

bool ScrollerFader::isTicking() const { return timer_->isActive(); }

void ScrollerFader::watchBar(QObject& bar)
{
    auto* scrollBar = qobject_cast<QScrollBar*>(&bar);
    if (!scrollBar || scrollBar->property(kWatchedProperty).toBool())
        return;
    scrollBar->setProperty(kWatchedProperty, true);
    connect(scrollBar, &QAbstractSlider::valueChanged, this, [this, scrollBar] {
        if (QAbstractScrollArea* area = areaOf(scrollBar->parentWidget()))
            touch(*area);
    });
}

bool ScrollerFader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        if (QAbstractScrollArea* area = areaOf(qobject_cast<QWidget*>(watched)))
            touch(*area);
    } else if (event->type() == QEvent::Polish) {
        watchBar(*watched);
    }
    return false;
}

void ScrollerFader::touch(QAbstractScrollArea& area)
{
    entries_.insert(&area, {QPointer(&area), clock_->now()});
    setActive(area, true);
    if (!timer_->isActive())
        timer_->start();
}

void ScrollerFader::tick()
{
    const Clock::Duration now = clock_->now();
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        QAbstractScrollArea* area = entry->first;
        if (!area) {
            entry = entries_.erase(entry);
        } else if (now - entry->second < kHold) {
            // Still active: nothing to draw again.
            ++entry;
        } else {
            setActive(*area, false);
            entry = entries_.erase(entry);
        }
    }
    if (entries_.isEmpty())
        timer_->stop();
}

void ScrollerFader::setActive(QAbstractScrollArea& area, bool active)
{
    // A bar lies over its area's viewport, so drawing it again draws the
    // rows under its strip too: only a change of state is drawn.
    if (area.property(kActiveProperty).toBool() == active)
        return;
    area.setProperty(kActiveProperty, active);
    // Bars drawn again, as the platform flashes them.
    for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()})
        if (bar && bar->isVisible())
            bar->update();
}

} // namespace tarnwick
