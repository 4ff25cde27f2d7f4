/*
 * Shows one report as one of three pages under a pill switch, and hides itself without a report.
 * State signals and changes of the compact setting lead to rebuild(), which compares what should
 * be shown with what is shown and replaces the page only when they differ. The page builders read
 * shownProfile_ and shownCompact_, so rebuild() stores those before it calls them. A pick on the
 * switch goes to the state, not straight to the page.
 */
#include "ui/preflight/PreflightResultArea.h"

#include "checks/preflight/PreflightSheetState.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCardBox.h"
#include "ui/preflight/PreflightIssueCard.h"
#include "ui/preflight/PreflightItemViews.h"
#include "ui/preflight/SafeZoneFrameView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// An empty `shown` falls back to the state's selected report. With a function of the caller's own,
// a change that the state does not signal needs a call of refresh().
PreflightResultArea::PreflightResultArea(PreflightSheetState& state, Shown shown, QWidget* parent)
    : QWidget(parent),
      state_(state),
      shownReport_(shown ? std::move(shown) : Shown([&state] { return state.selectedReport(); })),
      column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    // These titles serve until rebuild() sets the ones with counts.
    switch_ = new PillSwitch({u"Issues"_s, u"All checks"_s, u"File info"_s}, PillSwitch::Style::light);
    connect(switch_, &PillSwitch::picked, &state_, &PreflightSheetState::setPage);
    column_->addWidget(switch_);
    for (const auto signal : {&PreflightSheetState::reportsChanged, &PreflightSheetState::selectedChanged,
                              &PreflightSheetState::sourcesChanged, &PreflightSheetState::pageChanged,
                              &PreflightSheetState::profileIDChanged, &PreflightSheetState::profilesChanged})
        connect(&state_, signal, this, &PreflightResultArea::rebuild);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { rebuild(); });
    rebuild();
}

// A report of 12 items with 3 issues gives "Issues · 3" and "All checks · 12"; the file info page
// carries no count.
QStringList PreflightResultArea::pageTitles(const Preflight::Report& report)
{
    return {localizedNumbers(u"Issues · %lld"_s, {PreflightSheetState::issues(report).size()}),
            localizedNumbers(u"All checks · %lld"_s, {report.items.size()}), localized(u"File info"_s)};
}

// Takes the same comparison as the signals do, so a call with nothing changed builds nothing.
void PreflightResultArea::refresh() { rebuild(); }

void PreflightResultArea::rebuild()
{
    const std::optional<Preflight::Report> report = shownReport_();
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    // The name is compared too, because the all-clear line shows it. The last part of the test
    // below demands a page whenever there is a report, so a missing page is built even if all else
    // is equal.
    const QString profile = state_.currentProfile().name;
    // Most changes of the state leave the shown report as it was.
    if (report == shown_ && state_.page() == shownPage_ && profile == shownProfile_ && compact == shownCompact_
        && (page_ || !report))
        return;
    shown_ = report;
    shownPage_ = state_.page();
    shownProfile_ = profile;
    shownCompact_ = compact;
    column_->setSpacing(compact ? 12 : 16);
    // Deleting a widget also takes it out of the column. The pointers are cleared at once, because
    // the return below can leave without making new ones.
    delete page_;
    page_ = nullptr;
    delete frame_;
    frame_ = nullptr;
    setVisible(report.has_value());
    if (!report)
        return;
    switch_->setTitles(pageTitles(*report));
    switch_->setSelection(shownPage_);
    page_ = shownPage_ == 0 ? issuesPage(*report) : shownPage_ == 1 ? checksPage(*report) : factsPage(*report);
    column_->addWidget(page_);
    // The frame goes under the issues and the checks, never under the file info, and only when the
    // report has a safe zone.
    if ((shownPage_ == 0 || shownPage_ == 1) && report->safeZone) {
        frame_ = new SafeZoneFrameView(*report->safeZone);
        column_->addWidget(frame_);
    }
}

QWidget* PreflightResultArea::issuesPage(const Preflight::Report& report) const
{
    const QList<Preflight::Item> issues = PreflightSheetState::issues(report);
    if (issues.isEmpty()) {
        auto* box = new PreflightCardBox(18);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(18, 18, 18, 18);
        row->addWidget(PreflightItemViews::allClearLine(shownProfile_));
        return box;
    }
    auto* page = new QWidget;
    auto* cards = new QVBoxLayout(page);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    for (const Preflight::Item& item : issues)
        cards->addWidget(new PreflightIssueCard(state_, item, shownCompact_));
    return page;
}

QWidget* PreflightResultArea::checksPage(const Preflight::Report& report) const
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    // No spacing here, because each row brings its own margins and bottom line.
    rows->setSpacing(0);
    for (const Preflight::Item& item : report.items)
        rows->addWidget(PreflightItemViews::checkRow(item, shownCompact_));
    return page;
}

QWidget* PreflightResultArea::factsPage(const Preflight::Report& report) const
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(28);
    const int columns = shownCompact_ ? 1 : 2;
    // Equal stretch gives the columns equal shares of the width, whatever their texts need.
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    // Fills row by row: with two columns item 5 lands in row 2, column 1; with one column it lands
    // in row 5, column 0.
    for (qsizetype at = 0; at < report.items.size(); ++at)
        grid->addWidget(PreflightItemViews::factCell(report.items[at]), int(at / columns), int(at % columns),
                        Qt::AlignTop);
    return page;
}

} // namespace tarnwick
