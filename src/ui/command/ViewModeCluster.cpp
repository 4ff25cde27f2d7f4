/*
 * Builds a row of view mode buttons and keeps it in step with one pane's mode. A click only asks
 * the app for a mode; the pane's viewModeChanged leads back to `refresh`, which sets every button
 * and divider anew. Hover events go through `hover` to the `waitAndExpand` coroutine, which after
 * its delay flips `expanded_`, refreshes and starts the width motion. `generation_` numbers the
 * hover changes, so a waiting coroutine can tell that a later one has replaced it.
 */
#include "ui/command/ViewModeCluster.h"

#include "core/panes/PaneModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "ui/chrome/ToolbarCluster.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/command/ViewModeSymbol.h"
#include "ui/kit/Motion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace tarnwick {
namespace {

// The hairline between two buttons of an open island.
class ModeDivider : public QWidget {
public:
    explicit ModeDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 18); }

    void setOpacity(double opacity)
    {
        if (opacity == opacity_)
            return;
        opacity_ = opacity;
        update();
    }
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At opacity 0 nothing is drawn, yet the widget keeps its 1-point place, so the buttons do
        // not shift when the highlight moves.
        painter.setOpacity(opacity_);
        painter.fillRect(rect(), Theme::stroke().resolve());
    }

private:
    double opacity_ = 0.8;
};

} // namespace

ViewModeCluster::ViewModeCluster(AppState& app, PaneSide side, Options options, std::shared_ptr<Clock> clock,
                                 QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , side_(side)
    , options_(options)
    , clock_(std::move(clock))
    , cluster_(new ToolbarCluster(options.showsBackground, true, options.island, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cluster_);
    for (const ViewMode mode : ViewMode::allCases) {
        if (mode != ViewMode::allCases.front()) {
            auto* divider = new ModeDivider(cluster_);
            dividers_.append(divider);
            cluster_->addControl(divider);
        }
        auto* button = new ToolbarIconButton(viewModeSymbol(mode), mode.help(), [this, mode] {
            PaneModel& pane = app_.pane(side_);
            app_.setViewMode(mode, pane, side_);
        });
        buttons_.append(button);
        cluster_->addControl(button);
    }
    widthMotion_.setDuration(420);
    // Close to the spring of mass 1.5, stiffness 95 and damping 24: a
    // slight overshoot, settled in under half a second.
    widthMotion_.setEasingCurve(QEasingCurve(QEasingCurve::OutBack));
    connect(&widthMotion_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setMaximumWidth(value.toInt()); });
    // The motion drives the maximum width; lifting the cap at the end leaves the size to the
    // layout again.
    connect(&widthMotion_, &QVariantAnimation::finished, this, [this] { setMaximumWidth(QWIDGETSIZE_MAX); });
    connect(&app_.pane(side_), &PaneModel::viewModeChanged, this, &ViewModeCluster::refresh);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    // Asks Qt for the hover events that `event` waits for.
    setAttribute(Qt::WA_Hover);
    refresh();
}

bool ViewModeCluster::event(QEvent* event)
{
    if (options_.expandsOnHover) {
        if (event->type() == QEvent::HoverEnter)
            hover(true);
        else if (event->type() == QEvent::HoverLeave)
            hover(false);
    }
    return QWidget::event(event);
}

void ViewModeCluster::hover(bool hovering)
{
    if (!options_.expandsOnHover)
        return;
    // An enter gets number 1, a leave within 90 ms number 2: the first wait wakes, finds 2 and
    // stops, and the second finds the island already closed.
    waitAndExpand(hovering, ++generation_);
}

QCoro::Task<> ViewModeCluster::waitAndExpand(bool hovering, int generation)
{
    // The widget may be destroyed during the wait, so the coroutine holds a guarded pointer and
    // its own share of the clock and leaves `this` alone after resuming.
    QPointer<ViewModeCluster> self(this);
    std::shared_ptr<Clock> clock = clock_;
    co_await clock->sleep(hovering ? Clock::Duration(kExpandDelay) : Clock::Duration(kCollapseDelay));
    if (!self || self->generation_ != generation || self->expanded_ == hovering)
        co_return;
    // Read before `refresh` shows or hides buttons; the end value is the size hint taken after it.
    const int from = self->width();
    self->expanded_ = hovering;
    self->refresh();
    if (Motion::reduced() || !self->isVisible())
        co_return;
    self->widthMotion_.stop();
    self->widthMotion_.setStartValue(from);
    self->widthMotion_.setEndValue(self->sizeHint().width());
    self->widthMotion_.start();
}

void ViewModeCluster::refresh()
{
    const ViewMode current = app_.pane(side_).viewMode();
    const bool all = showsAll();
    const std::optional<std::chrono::milliseconds> motion =
        Motion::reduced() ? std::nullopt : std::optional(std::chrono::milliseconds(200));
    for (int i = 0; i < buttons_.size(); ++i) {
        // The constructor adds one button per mode in this order, and divider i - 1 stands before
        // button i.
        const ViewMode mode = ViewMode::allCases[size_t(i)];
        ToolbarIconButton* button = buttons_[i];
        button->setStateMotion(motion);
        button->setVisible(all || mode == current);
        button->setOn(all && mode == current);
        if (i == 0)
            continue;
        auto* divider = static_cast<ModeDivider*>(dividers_[i - 1]);
        divider->setVisible(all && options_.island);
        // With the third mode current, the dividers before buttons 2 and 3 (counted from 0) turn
        // clear.
        const bool besideCurrent = mode == current || ViewMode::allCases[size_t(i - 1)] == current;
        divider->setOpacity(besideCurrent ? 0 : 0.8);
    }
    updateGeometry();
}

} // namespace tarnwick
