#include "ui/upscale/UpscaleSheet.h"

#include "ui/kit/FirstAppear.h"
#include "ui/tools/ToolTabJob.h"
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
    , form_(new UpscaleSheetForm(*sheet_, tool != nullptr))
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(form_);

    UpscaleJob& job = sheet_->job();
    connect(&job, &UpscaleJob::runningChanged, this, [this] {
        follow();
        tabJob_->setBusy(sheet_->job().running());
    });
    for (auto signal : {&UpscaleJob::currentChanged, &UpscaleJob::outcomesChanged, &UpscaleJob::failuresChanged,
                        &UpscaleJob::secondsChanged})
        connect(&job, signal, this, &UpscaleSheet::follow);
    for (auto signal : {&UpscaleJob::fileProgressChanged, &UpscaleJob::overallChanged})
        connect(&job, signal, this, &UpscaleSheet::progressed);
    connect(sheet_, &UpscaleSheetState::changed, this, &UpscaleSheet::follow);
    connect(sheet_, &UpscaleSheetState::sizesChanged, form_, &UpscaleSheetForm::sizesChanged);
    onFirstAppear(*this, [this] { sheet_->loadSources(); });
}

UpscaleSheet::~UpscaleSheet() = default;

void UpscaleSheet::follow() { form_->follow(); }

void UpscaleSheet::progressed() { form_->progressed(); }

} // namespace tarnwick
