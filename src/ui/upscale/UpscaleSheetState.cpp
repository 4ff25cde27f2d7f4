/*
 * Holds what an upscale run needs and hands it to the job. Factor, mode and noise level are read
 * from the app's settings store at each call, while the pictures, sizes and destination live in
 * this object. Setters refuse while the job runs, then write, then emit changed(). loadSources()
 * fills the list at once and the sizes later, piece by piece, so a size can be absent at any time.
 */
#include "ui/upscale/UpscaleSheetState.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/images/ImageConvertFiles.h"
#include "media/images/PictureHeaders.h"
#include "media/upscale/UpscaleRules.h"
#include "media/upscale/UpscaleSettings.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/tools/ToolSources.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

UpscaleSheetState::UpscaleSheetState(AppState& app, ToolTab* tool, UpscaleJob::Worker work, QObject* parent)
    : QObject(parent), app_(app), tool_(tool), job_(new UpscaleJob(std::move(work), this))
{
}

ToolTab* UpscaleSheetState::tool() const { return tool_; }

void UpscaleSheetState::loadSources()
{
    sources_ = ImageConvert::images(toolSources(app_, tool_));
    sizes_.clear();
    tooLarge_.reset();
    sizes_.reserve(sources_.size());
    // A piece for each thread of the pool, none smaller than a handful of
    // files.
    const qsizetype pieces = std::max<qsizetype>(1, workPool().maxThreadCount());
    // Divides rounding up: 100 files on 8 threads give pieces of 13, the last one 9. With 20 files
    // the share would be 3, so the minimum of 8 applies and there are three pieces: 8, 8 and 4.
    const qsizetype piece = std::max<qsizetype>(8, (sources_.size() + pieces - 1) / pieces);
    for (qsizetype from = 0; from < sources_.size(); from += piece) {
        // Counted before the work is handed over and taken back in its answer, so measuring()
        // holds until the last piece has arrived.
        ++measuring_;
        answerOnMainThread(
            workPool(),
            [files = sources_.mid(from, piece)] {
                QList<std::pair<QUrl, QSize>> measured;
                for (const QUrl& file : files)
                    if (const std::optional<QSize> size = PictureHeaders::storedSize(nativePath(file)))
                        measured.append({file, *size});
                return measured;
            },
            [self = QPointer(this)](QList<std::pair<QUrl, QSize>> measured) {
                // The state may be destroyed while a piece is still being measured; its answer is
                // then dropped.
                if (!self)
                    return;
                for (const auto& [file, size] : measured)
                    self->sizes_.insert(file, size);
                // The kept answer is keyed by the factor alone, so new sizes have to clear it, and
                // before the signal, whose listeners may ask again.
                self->tooLarge_.reset();
                --self->measuring_;
                Q_EMIT self->sizesChanged();
            });
    }
    // Also sent for an empty list, where the loop queues nothing and sizesChanged() never follows.
    Q_EMIT changed();
}

std::optional<QSize> UpscaleSheetState::size(const QUrl& source) const
{
    const auto found = sizes_.constFind(source);
    return found == sizes_.constEnd() ? std::nullopt : std::optional(*found);
}

int UpscaleSheetState::factor() const { return UpscaleSettings::factor(app_.d()); }

void UpscaleSheetState::setFactor(int factor)
{
    // Picking the factor already stored writes nothing and sends no signal.
    if (job_->running() || factor == this->factor())
        return;
    UpscaleSettings::setFactor(app_.d(), factor);
    Q_EMIT changed();
}

Upscaler::Mode UpscaleSheetState::mode() const { return UpscaleSettings::mode(app_.d()); }

void UpscaleSheetState::setMode(Upscaler::Mode mode)
{
    if (job_->running())
        return;
    UpscaleSettings::setMode(app_.d(), mode);
    Q_EMIT changed();
}

Upscaler::Denoise UpscaleSheetState::denoise() const { return UpscaleSettings::denoise(app_.d()); }

void UpscaleSheetState::setDenoise(Upscaler::Denoise denoise)
{
    if (job_->running())
        return;
    UpscaleSettings::setDenoise(app_.d(), denoise);
    Q_EMIT changed();
}

void UpscaleSheetState::setDestination(UpscaleDestination destination)
{
    if (job_->running() || destination == destination_)
        return;
    destination_ = destination;
    Q_EMIT changed();
}

void UpscaleSheetState::setCustomFolder(const QUrl& folder)
{
    if (job_->running())
        return;
    customFolder_ = folder;
    // Giving a folder also selects it as the destination, with one signal for both changes.
    destination_ = UpscaleDestination::custom;
    Q_EMIT changed();
}

TabModel* UpscaleSheetState::activeTab() const { return app_.pane(app_.activeSide()).activeTab(); }

TabModel* UpscaleSheetState::otherTab() const
{
    // tool_ is a QPointer and reads as null once the tab is gone, so the lookup then falls back to
    // the other side's pane.
    if (tool_ && tool_->hostTab())
        return tool_->hostTab();
    return app_.pane(app_.otherSide()).activeTab();
}

std::optional<QUrl> UpscaleSheetState::otherFolder() const
{
    const TabModel* other = otherTab();
    return other ? other->plainFolderURL() : std::nullopt;
}

std::optional<QString> UpscaleSheetState::destinationProblem() const
{
    if (destination_ == UpscaleDestination::otherPane && !otherFolder())
        return localized(u"The other pane is not a writable folder"_s);
    if (destination_ == UpscaleDestination::custom && !customFolder_)
        return localized(u"Choose a folder"_s);
    return std::nullopt;
}

bool UpscaleSheetState::modelAvailable() const { return mode().isAvailable(); }

bool UpscaleSheetState::isTooLarge() const
{
    // Asked by every card at every redraw, over every picture: kept until
    // the sizes or the factor change.
    const int now = factor();
    // A change of factor needs no reset: an answer kept for 2 does not match 4 and is worked out
    // again.
    if (!tooLarge_ || tooLarge_->first != now)
        tooLarge_ = std::pair(now, UpscaleRules::isTooLarge(sources_, sizes_, now));
    return tooLarge_->second;
}

bool UpscaleSheetState::canStart() const
{
    // The network check, which reads the disk, comes after the two cheap tests and is skipped when
    // either fails.
    return !job_->running() && !sources_.isEmpty() && modelAvailable() && !destinationProblem();
}

// Before any run there are no outcomes, so the absence of failures alone does not count as
// finished.
bool UpscaleSheetState::finishedClean() const { return job_->failures().isEmpty() && !job_->outcomes().isEmpty(); }

// Tests only for a running job and an empty list; the network and the destination are canStart()'s
// part, so callers ask that first.
void UpscaleSheetState::start()
{
    if (job_->running() || sources_.isEmpty())
        return;
    // Stays empty for sameFolder, which tells the job to save beside each source.
    std::optional<QUrl> folder;
    if (destination_ == UpscaleDestination::otherPane)
        folder = otherFolder();
    else if (destination_ == UpscaleDestination::custom)
        folder = customFolder_;
    TabModel* source = tool_ && tool_->sourceTab() ? tool_->sourceTab() : activeTab();
    // Only otherPane has a target tab of its own; for the other two destinations target and source
    // are the same tab.
    TabModel* target = destination_ == UpscaleDestination::otherPane ? otherTab() : source;
    job_->start({sources_, factor(), mode(), denoise(), folder}, target, source);
}

void UpscaleSheetState::stop() { job_->stop(); }

} // namespace tarnwick
