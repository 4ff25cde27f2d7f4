/*
 * Splits the top band into a sidebar region and a controls area, and shows there the first
 * prepared arrangement that its width allows. Signals from the application state lead to rebuild,
 * which replaces the arrangements, to followTab or the appearance handler, which update them in
 * place, or to fit, which measures again. `shown_` counts from 1; rebuild sets it to 0 so that the
 * next fit must bring a new arrangement on screen. Hidden arrangements are kept up to date too, so
 * a resize only switches between them.
 */
#include "ui/chrome/HeaderBar.h"

#include "core/layout/HeaderElement.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabHistory.h"
#include "core/panes/TabModel.h"
#include "platform/text/KeyHints.h"
#include "remote/google/MeetingCenter.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/chrome/HeaderArrangement.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/kit/Motion.h"
#include "ui/meetings/MeetingButton.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace tarnwick {

HeaderBar::HeaderBar(AppState& app, VoiceCommandCenter& centre, QWidget* parent)
    : QWidget(parent), app_(app), centre_(centre), sidebarRegion_(new QWidget(this)), controls_(new QWidget(this))
{
    setMinimumHeight(kHeight);
    // Must run before rebuild, which refreshes the toggle and the meetings place made here.
    buildSidebarRegion();
    const auto rebuild = [this] { this->rebuild(); };
    connect(&app_.bars(), &WindowBars::headerHiddenChanged, this, rebuild);
    connect(&app_.bars(), &WindowBars::showLauncherChanged, this, rebuild);
    connect(&app_.bars(), &WindowBars::quickButtonsChanged, this, rebuild);
    connect(&app_, &AppState::activeSideChanged, this, rebuild);
    connect(&app_.sidebar(), &SidebarLayout::showSidebarChanged, this, &HeaderBar::showSidebarRegion);
    connect(&app_.sidebar(), &SidebarLayout::sidebarWidthChanged, this, &HeaderBar::fit);
    connect(&MeetingCenter::shared(), &MeetingCenter::showsButtonChanged, this, &HeaderBar::showSidebarRegion);
    connect(&app_, &AppState::appearanceModeChanged, this, [this] {
        for (HeaderArrangement* each : std::as_const(arrangements_))
            if (each)
                each->showAppearance();
    });
    // Both panes are watched, but followTab looks up the active side itself, so a signal from the
    // other pane merely refreshes the same tab.
    for (const PaneSide side : PaneSide::allCases) {
        PaneModel& pane = app_.pane(side);
        connect(&pane, &PaneModel::activeIndexChanged, this, &HeaderBar::followTab);
        connect(&pane, &PaneModel::tabsChanged, this, &HeaderBar::followTab);
    }
    rebuild();
}

// A sidebar of 220 points with the header starting at 88 gives 132; one of 90 counts as 120 and
// gives 32.
int HeaderBar::sidebarSpan(double sidebarWidth, int headerLeft)
{
    return int(std::max(sidebarWidth, kLeastSidebar)) - headerLeft;
}

void HeaderBar::setHeaderLeft(int headerLeft)
{
    if (std::exchange(headerLeft_, headerLeft) != headerLeft)
        fit();
}

HeaderArrangement* HeaderBar::shownArrangement() const
{
    return shown_ > 0 ? arrangements_.value(shown_ - 1) : nullptr;
}

void HeaderBar::buildSidebarRegion()
{
    auto* row = new QHBoxLayout(sidebarRegion_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new WindowDragArea(sidebarRegion_), 1);
    meetings_ = new QWidget(sidebarRegion_);
    auto* meetingsRow = new QHBoxLayout(meetings_);
    meetingsRow->setContentsMargins(0, 0, kMeetingsMargin, 0);
    meetingsRow->addWidget(new MeetingButton(app_, meetings_));
    row->addWidget(meetings_, 0, Qt::AlignVCenter);
    // The click only writes the setting; the toggle's on state comes back through
    // showSidebarChanged.
    toggle_ = new ToolbarIconButton(
        QStringLiteral("sidebar.left"), withKeyHint("Sidebar", Shortcut::toggleSidebar),
        [this] { app_.sidebar().setShowSidebar(!app_.sidebar().showSidebar()); }, sidebarRegion_);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    // This spacing has to stay the last item of the row, as showSidebarRegion finds it by that
    // position.
    row->addSpacing(kToggleMargin);
    showSidebarRegion();
}

void HeaderBar::showSidebarRegion()
{
    meetings_->setVisible(app_.sidebar().showSidebar() && MeetingCenter::shared().showsButton());
    const bool toggle = !app_.bars().headerHidden().contains(HeaderElement::sidebarButton);
    toggle_->setVisible(toggle);
    toggle_->setStateMotion(Motion::reduced() ? std::nullopt : std::optional(std::chrono::milliseconds(200)));
    toggle_->setOn(app_.sidebar().showSidebar());
    // The margin after the toggle goes with it.
    auto* row = static_cast<QHBoxLayout*>(sidebarRegion_->layout());
    row->itemAt(row->count() - 1)->spacerItem()->changeSize(toggle ? kToggleMargin : 0, 0);
    row->invalidate();
}

void HeaderBar::rebuild()
{
    for (HeaderArrangement* old : std::as_const(arrangements_)) {
        if (!old)
            continue;
        old->hide();
        // Deletion waits for the event loop because the change may have come from a control inside
        // the old arrangement whose handler is still running.
        old->deleteLater();
    }
    arrangements_.clear();
    const bool thirdOffered = app_.bars().quickButtons().size() >= 2;
    const struct {
        int level;
        bool fold;
        bool offered;
    } plan[] = {{0, false, true}, {1, false, true}, {1, true, thirdOffered}, {2, false, true}, {3, false, true}};
    // An arrangement that is not offered leaves a null entry, so the numbers 1 to 5 keep their
    // meaning.
    for (const auto& each : plan) {
        HeaderArrangement* made = nullptr;
        if (each.offered) {
            made = new HeaderArrangement(app_, centre_, each.level, each.fold, controls_);
            made->hide();
        }
        arrangements_.append(made);
    }
    shown_ = 0;
    showSidebarRegion();
    followTab();
    fit();
}

void HeaderBar::followTab()
{
    TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    // `tab_` turns null when its tab is destroyed, so a new tab at the same address still counts
    // as a change.
    if (tab != tab_) {
        for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
            disconnect(connection);
        tabWatch_.clear();
        tab_ = tab;
        if (tab) {
            const auto refresh = [this] { followTab(); };
            tabWatch_ = {connect(&tab->history(), &TabHistory::backStackChanged, this, refresh),
                         connect(&tab->history(), &TabHistory::forwardStackChanged, this, refresh),
                         connect(tab, &TabModel::urlChanged, this, refresh)};
        }
    }
    // Runs for an unchanged tab too: its history or place may have changed, and after a rebuild
    // the new arrangements have not been given it yet.
    for (HeaderArrangement* each : std::as_const(arrangements_))
        if (each)
            each->followTab(tab);
}

void HeaderBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

// A fit made before the bar was visible did not report whether the controls fitted; this one does.
void HeaderBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fit();
}

void HeaderBar::fit()
{
    const int span = sidebarSpan(app_.sidebar().sidebarWidth(), headerLeft_);
    sidebarRegion_->setGeometry(0, 0, span, height());
    controls_->setGeometry(span, 0, std::max(width() - span - kTrailingInset, 0), height());
    const int room = controls_->width();
    // The fifth is taken without being measured, so a row shows however narrow the bar is. With
    // needs of 900, 700, none and 600 and a room of 650, the loop passes the null third and stops
    // at 4.
    int chosen = 5;
    for (int number = 1; number < 5; ++number) {
        const HeaderArrangement* each = arrangements_.value(number - 1);
        if (each && each->sizeHint().width() <= room) {
            chosen = number;
            break;
        }
    }
    HeaderArrangement* shown = arrangements_.value(chosen - 1);
    // Set on each pass, as the room may change while the choice stays. In a bar 66 points high the
    // row starts 15 points down.
    shown->setGeometry(0, (controls_->height() - HeaderArrangement::kHeight) / 2, room, HeaderArrangement::kHeight);
    if (chosen != shown_) {
        for (HeaderArrangement* each : std::as_const(arrangements_))
            if (each && each != shown)
                each->hide();
        shown->show();
        shown_ = chosen;
    }
    // Only an arrangement on screen tells the window whether it fitted; a
    // bar not shown yet has no width to fit into.
    if (isVisible())
        app_.bars().setHeaderFitsControls(chosen != 5);
}

} // namespace tarnwick
