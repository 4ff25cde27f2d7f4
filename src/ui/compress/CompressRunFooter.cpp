/*
 * Joins the compress deck's buttons, progress and results into one run footer and drives them from
 * the sheet. follow() refreshes the whole footer, ending with the progress; followProgress()
 * touches just the bar and status, which suits frequent progress reports. Clicks go the other way,
 * to the sheet's run, the job's cancel or the dismiss action from the environment.
 */
#include "ui/compress/CompressRunFooter.h"

#include "core/theme/ThemeRoles.h"
#include "media/compress/CompressSheetModel.h"
#include "ui/compress/CompressFooterRules.h"
#include "ui/compress/CompressProgressBar.h"
#include "ui/compress/CompressResultsSummary.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckRunFooter.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kStatusWidth = 360;

} // namespace

// run_ is handed the other widgets' pointers, so it has to stay the last member declared: members
// are initialised in the order of declaration.
CompressRunFooter::CompressRunFooter(CompressSheetModel& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , main_(new DeckMainButton(QString(), false, std::nullopt, true, [this] { sheet_.run(); }))
    , stop_(new DeckSecondaryButton(u"Stop"_s, false, [this] { sheet_.job().cancel(); }))
    , dismiss_(new DeckSecondaryButton(u"Cancel"_s, false, [this] { dismiss(); }))
    , progress_(new CompressProgressBar)
    , status_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                             .elide = Qt::ElideMiddle}))
    , hint_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                           .elide = Qt::ElideRight}))
    , results_(new CompressResultsSummary)
    , run_(new DeckRunFooter({main_, stop_, progress_, status_, dismiss_, {hint_, results_}}))
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(run_);
    follow();
}

DeckFooter& CompressRunFooter::footer() const { return run_->footer(); }

void CompressRunFooter::follow()
{
    const CompressionJob& job = sheet_.job();
    main_->setText(CompressSheet::footerTitle(sheet_.group(), sheet_.files().size()));
    main_->setActionEnabled(CompressSheet::canRun(sheet_));
    // A new title can change the width the button needs, so the layout is told to ask for it
    // again.
    main_->updateGeometry();
    run_->setRunning(job.running());
    dismiss_->setText(CompressSheet::dismissTitle(job));
    dismiss_->updateGeometry();
    // Failures count here but not in dismissTitle, so a run with failures and no outcomes shows
    // its results beside Cancel.
    const bool results = !job.outcomes().isEmpty() || !job.failures().isEmpty();
    hint_->setVisible(!results);
    hint_->setText(CompressSheet::footerHint(sheet_.destination()));
    results_->setVisible(results);
    results_->follow(job);
    followProgress();
}

// A status 200 wide gets a minimum of 200, and one 500 wide gets 360.
void CompressRunFooter::followProgress()
{
    progress_->setFraction(sheet_.job().meter().overall);
    status_->setText(sheet_.job().statusText());
    // The footer lays its leading part out at its natural width: the status
    // asks for its own, up to a bound, and is cut in the middle past it.
    status_->setMinimumWidth(std::min(status_->sizeHint().width(), kStatusWidth));
}

void CompressRunFooter::dismiss()
{
    // The action is looked up at the click, and without one the click does nothing.
    if (const auto action = ViewEnvironment::value<SheetDismissKey>(*this))
        action();
}

} // namespace tarnwick
