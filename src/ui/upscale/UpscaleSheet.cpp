/*
 * Joins one upscale state and its job to whichever view fits the place it is shown in. The
 * constructor picks the view once, and the job's and the state's signals then drive it: changes of
 * state go to follow(), the frequent progress signals to the lighter progressed(). Loading waits
 * until the widget first appears.
 */
#include "ui/upscale/UpscaleSheet.h"

#include "core/panes/ToolTab.h"
#include "ui/kit/FirstAppear.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"
#include "ui/upscale/UpscaleDeckPage.h"
#include "ui/upscale/UpscaleSheetForm.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QVBoxLayout>

namespace tarnwick {

UpscaleSheet::UpscaleSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : UpscaleSheet(app, tool, UpscaleJob::standardWorker(), parent)
{
}

UpscaleSheet::UpscaleSheet(AppState& app, ToolTab* tool, UpscaleJob::Worker work, QWidget* parent)
    : QWidget(parent)
    , tool_(tool)
    , sheet_(new UpscaleSheetState(app, tool, std::move(work), this))
    , tabJob_(new ToolTabJob(*this, false, [this] { return sheet_->finishedClean(); }, [this] { sheet_->stop(); }))
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // From here on exactly one of form_ and deck_ is set, which is why follow() and progressed()
    // test form_ alone.
    if (tool) {
        deck_ = new UpscaleDeckPage(*sheet_, new ToolTabHeader(app, *tool));
        frame->addWidget(deck_);
    } else {
        form_ = new UpscaleSheetForm(*sheet_);
        frame->addWidget(form_);
    }

    UpscaleJob& job = sheet_->job();
    connect(&job, &UpscaleJob::runningChanged, this, [this] {
        // The view is brought up to date before the tab's job hears that the run ended, since that
        // news can close the tab.
        follow();
        tabJob_->setBusy(sheet_->job().running());
    });
    for (auto signal : {&UpscaleJob::currentChanged, &UpscaleJob::outcomesChanged, &UpscaleJob::failuresChanged,
                        &UpscaleJob::secondsChanged})
        connect(&job, signal, this, &UpscaleSheet::follow);
    for (auto signal : {&UpscaleJob::fileProgressChanged, &UpscaleJob::overallChanged})
        connect(&job, signal, this, &UpscaleSheet::progressed);
    connect(sheet_, &UpscaleSheetState::changed, this, &UpscaleSheet::follow);
    connect(sheet_, &UpscaleSheetState::sizesChanged, this, [this] {
        // The form has a narrower refresh for new sizes; the page is refreshed whole.
        if (form_)
            form_->sizesChanged();
        else
            deck_->follow();
    });
    onFirstAppear(*this, [this] { sheet_->loadSources(); });
}

UpscaleSheet::~UpscaleSheet() = default;

void UpscaleSheet::follow()
{
    if (form_)
        form_->follow();
    else
        deck_->follow();
}

void UpscaleSheet::progressed()
{
    if (form_)
        form_->progressed();
    else
        deck_->progressed();
}

} // namespace tarnwick
