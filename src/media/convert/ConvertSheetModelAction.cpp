// The convert sheet's Convert action and its folder choice.
#include "media/convert/ConvertSheetModel.h"

#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

// Stores the size and announces it, but starts no estimate run; refreshEstimates reads the field
// when it is called.
void ConvertSheetModel::setVideoSize(MediaConvert::VideoSize size)
{
    if (videoSize_ == size)
        return;
    videoSize_ = size;
    Q_EMIT changed();
}

void ConvertSheetModel::setTrashOriginals(bool on)
{
    if (trashOriginals_ == on)
        return;
    trashOriginals_ = on;
    Q_EMIT changed();
}

void ConvertSheetModel::refreshEstimates()
{
    if (group_ != Group::video)
        return;
    estimates_.refresh(groups_.value(Group::video), videoFormat_, videoSize_, gif_);
}

ConversionJob::Task ConvertSheetModel::task() const
{
    using Task = ConversionJob::Task;
    switch (group_) {
    case Group::images:
        if (imageToPDF_)
            return {Task::ImagesToPDF{}};
        return {Task::Image{imageFormat_, imageOptions_}};
    case Group::video: return {Task::Video{videoFormat_, videoSize_, gif_}};
    case Group::audio: return {Task::Audio{audioFormat_, audioOptions_}};
    case Group::documents: return {Task::Document{documentFormat_, documentDPI_}};
    case Group::fonts: return {Task::Font{fontFormat_}};
    case Group::subtitles: return {Task::Subtitles{subtitleFormat_}};
    case Group::models: return {Task::Model{modelFormat_}};
    }
    return {Task::ImagesToPDF{}};
}

void ConvertSheetModel::convert()
{
    // While a check is running, an empty destinationProblem_ does not yet mean that the current
    // destination can be used, so both must be clear.
    if (destinationProblem_ || checkingDestination_)
        return;
    const ConversionJob::Task run = task();
    rememberTarget();
    TabModel* source = sourceTab();
    // A custom folder is not the other pane's, so its first output is revealed through the source
    // tab, as for results beside the files.
    TabModel* reveal = destination_ == Destination::otherPane ? otherTab() : source;
    QPointer<ConvertSheetModel> self(this);
    job_.start({.task = run,
                .files = filesToConvert(),
                .destination = chosenFolder(),
                .trashSources = trashOriginals_,
                .destinationTab = reveal,
                .sourceTab = source,
                .completion = [self](bool wentWell) {
                    // The job may finish after the model is gone, so the pointer is tested before
                    // host_ is touched. Without a dismiss callback nothing closes.
                    if (self && wentWell && self->host_.dismiss)
                        self->host_.dismiss();
                }});
}

QCoro::Task<> ConvertSheetModel::chooseFolder()
{
    if (!host_.chooseFolder)
        co_return;
    const TabModel* source = sourceTab();
    // The question opens at the stored folder, else at the source tab's place, else with an empty
    // URL when there is no tab.
    FileOps::FolderQuestion question{customFolder_ ? *customFolder_ : source ? source->url() : QUrl(),
                                     localized(u"Save Here"_s)};
    // The model can be destroyed while the question is open, so after the co_await members are
    // reached only through this pointer, once it has been tested.
    QPointer<ConvertSheetModel> self(this);
    auto asking = host_.chooseFolder(std::move(question));
    const std::optional<QUrl> chosen = co_await asking;
    if (!self)
        co_return;
    // Cancelling with a folder already stored changes nothing: both that folder and the
    // destination stay.
    if (chosen)
        self->setCustomFolder(*chosen);
    else if (!self->customFolder_)
        self->setDestination(Destination::sameFolder);
}

} // namespace tarnwick
