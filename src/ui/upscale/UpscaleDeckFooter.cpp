/*
 * Drives the run from the bottom of the page and shows how it goes. The buttons call start(),
 * stop() or the surrounding dismiss action, and none of them updates the footer itself. follow()
 * takes over the whole state from the sheet and its job, and progressed() only the bar and the
 * file line, so it suits frequent calls. The owner has to call them, as nothing here listens for
 * signals.
 */
#include "ui/upscale/UpscaleDeckFooter.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckRunFooter.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/upscale/UpscaleDeckText.h"
#include "ui/upscale/UpscaleSheetState.h"
#include "ui/upscale/UpscaleStatusLine.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The running file's line under the bar: it asks for the bar's whole width
// and gives way where the footer is narrower, its name cut in the middle.
QWidget* barWide(QWidget* line)
{
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(line);
    // The line's own width is ignored, as the constructor sets for current_, so this spacer of no
    // height is what asks for the bar's width. Its Preferred policy lets it shrink below that.
    lines->addItem(new QSpacerItem(DeckRunFooter::kBarWidth, 0, QSizePolicy::Preferred, QSizePolicy::Fixed));
    return column;
}

// Close or Cancel with the hint or the last run's line beside it, or under
// it where the footer is too narrow for both.
QWidget* dismissRow(QWidget* dismiss, const QList<QWidget*>& texts)
{
    auto* lines = new QWidget;
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Hint and status line share the column, but follow() shows just one of them, and a hidden
    // widget takes no room.
    for (QWidget* text : texts)
        column->addWidget(text, 0, Qt::AlignVCenter);
    auto* row = new QWidget;
    new RowOrColumnLayout(dismiss, lines, UpscaleDeckFooter::kDismissGap, UpscaleDeckFooter::kDismissSpacing, row);
    return row;
}

} // namespace

// Depends on the sheet alone. The button is as current as the last follow(), since progressed()
// does not ask again.
bool UpscaleDeckFooter::canRun(const UpscaleSheetState& sheet)
{
    return !sheet.job().running() && !sheet.sources().isEmpty() && sheet.modelAvailable() &&
           !sheet.destinationProblem() && !sheet.isTooLarge();
}

// run_ takes the other widgets, so it has to stay declared after them: members are initialised in
// the order of declaration. The main button starts without a title and gets it from follow() at
// the end.
UpscaleDeckFooter::UpscaleDeckFooter(UpscaleSheetState& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , main_(new DeckMainButton(QString(), false, std::nullopt, true, [this] { sheet_.start(); }))
    , stop_(new DeckSecondaryButton(u"Stop"_s, false, [this] { sheet_.stop(); }))
    , dismiss_(new DeckSecondaryButton(u"Cancel"_s, false, [this] { dismiss(); }))
    , bar_(new ToolProgressBar([] { return signalOrange(); }))
    , current_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                              .elide = Qt::ElideMiddle}))
    , hint_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                          localized(u"Original stays untouched"_s)))
    , status_(new UpscaleStatusLine(sheet))
    , run_(new DeckRunFooter({main_, stop_, bar_, barWide(current_), dismissRow(dismiss_, {hint_, status_}), {}}))
{
    current_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(run_);
    follow();
}

DeckFooter& UpscaleDeckFooter::footer() const { return run_->footer(); }

void UpscaleDeckFooter::follow()
{
    const UpscaleJob& job = sheet_.job();
    main_->setText(UpscaleDeckText::mainTitle(sheet_.sources().size(), sheet_.factor()));
    main_->setActionEnabled(canRun(sheet_));
    // The title's length varies with the count and the factor, so the layout is told to ask for
    // the size again.
    main_->updateGeometry();
    run_->setRunning(job.running());
    // A failure counts as a result too: a run with no outcome and two failures offers Close and
    // the status line, not Cancel and the hint.
    const bool results = !job.outcomes().isEmpty() || !job.failures().isEmpty();
    dismiss_->setText(localized(results ? u"Close"_s : u"Cancel"_s));
    dismiss_->updateGeometry();
    hint_->setVisible(!results);
    status_->follow();
    status_->setVisible(results);
    progressed();
}

void UpscaleDeckFooter::progressed()
{
    const UpscaleJob& job = sheet_.job();
    bar_->setFraction(job.overall());
    // The template is localised before the name goes in, so the lookup does not depend on the
    // file. Between files the name is empty.
    current_->setText(localized(u"Upscaling %1…"_s).arg(job.current() ? lastPathComponent(*job.current()) : QString()));
}

void UpscaleDeckFooter::dismiss()
{
    // The action is looked up from this widget's environment at the moment of the click; where
    // none is set, the click does nothing.
    if (const auto action = ViewEnvironment::value<SheetDismissKey>(*this))
        action();
}

} // namespace tarnwick
