/*
 * Holds the choices behind a file-size reduction and turns them into a job request. loadSources
 * sorts the files into groups and starts the size reads and video probes; their results land
 * later, and each announces itself through `changed`. Setters that alter an input of the picture
 * estimate also go through keyMaybeChanged, which cancels the estimate under way and starts a
 * delayed one under a new token. run copies the choices into a request, and from then until the
 * job stops the setters refuse writes. Coroutines check their model pointer after each wait,
 * before they touch a member.
 */
#include "media/compress/CompressSheetModel.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/LockResolution.h"
#include "media/compressor/VideoSource.h"
#include "media/convert/MediaProbe.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using CompressSheet::Group;

namespace CompressSheet {

QString title(Group group)
{
    switch (group) {
    case Group::images: return pseudoMarked(localized(u"Images"_s));
    case Group::video: return pseudoMarked(localized(u"Video"_s));
    case Group::pdf: return pseudoMarked(localized(u"PDF"_s));
    case Group::office: return pseudoMarked(localized(u"Office"_s));
    }
    // The switch has no default, so a value without a case above would arrive here, which is
    // undefined behaviour in a release build.
    Q_UNREACHABLE();
}

QString countPhrase(Group group, qint64 count)
{
    switch (group) {
    // The namespace is spelled out because this function's own name hides the outer countPhrase,
    // which picks the singular or plural.
    case Group::images: return tarnwick::countPhrase(count, u"image"_s, u"images"_s);
    case Group::video: return tarnwick::countPhrase(count, u"video"_s, u"videos"_s);
    case Group::pdf: return tarnwick::countPhrase(count, u"PDF"_s, u"PDFs"_s);
    case Group::office: return tarnwick::countPhrase(count, u"Office file"_s, u"Office files"_s);
    }
    Q_UNREACHABLE();
}

QString lockNote(Group group)
{
    switch (group) {
    case Group::images: return pseudoMarked(localized(u"Keeps the original pixel size — only quality goes down."_s));
    case Group::video: return pseudoMarked(localized(u"Keeps the original pixel size — only bitrate goes down."_s));
    case Group::pdf:
        return pseudoMarked(localized(u"Pictures inside keep their pixel size — only JPEG quality goes down. "
                                      u"“Pages as images” is off while it’s on."_s));
    case Group::office:
        return pseudoMarked(localized(u"Pictures and video inside keep their pixel size — only quality and bitrate "
                                      u"go down."_s));
    }
    Q_UNREACHABLE();
}

std::optional<CompressionJob::VideoDetails> probeVideo(const QUrl& video)
{
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(video));
    // Null covers both a failed probe and a file without a video track; either way there are no
    // details to give.
    const MediaProbe::Stream* track = media ? media->first(MediaProbe::Stream::Type::video) : nullptr;
    if (!track)
        return std::nullopt;
    const MediaProbe::Stream* sound = media->first(MediaProbe::Stream::Type::audio);
    // The container's duration wins; the track's own stands in when the container reports none.
    const double seconds = media->duration > 0 ? media->duration : track->duration;
    CompressionJob::VideoDetails details;
    // The probe's size is already turned by the display matrix.
    details.width = std::abs(track->size.width());
    details.height = std::abs(track->size.height());
    details.fps = Compressor::effectiveFrameRate(track->fps);
    details.duration = seconds;
    details.hasAudio = sound != nullptr;
    // `sound` may be null here, for a silent video. The duration passed is the one chosen above,
    // so the bitrates and the details rest on the same length.
    details.source = Compressor::sourceBitrates(*track, sound, Compressor::fileSize(video), seconds);
    return details;
}

} // namespace CompressSheet

// Services left empty fall back to the process-wide ones, while the journal pointer is handed on
// as it is. Defaults and the preview are held by reference, so the objects passed in must outlive
// the model; the clock is shared.
CompressSheetModel::CompressSheetModel(CompressSheet::Host host, CompressSheet::Services services, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      defaults_(services.defaults ? *services.defaults : Defaults::standard()),
      clock_(services.clock ? services.clock : Clock::system()),
      preview_(services.preview ? *services.preview : Compressor::CompressPreview::shared()),
      job_(std::make_unique<CompressionJob>(
          services.reducer ? services.reducer : CompressionJob::standardReducer(),
          services.trash ? services.trash : FileOps::TrashAction(FileOps::trashWithOwnerWrite), services.journal))
{
    // The job's three signals are relayed as `changed`, so a view needs to listen to the model
    // only.
    for (const auto signal : {&CompressionJob::runningChanged, &CompressionJob::outcomesChanged,
                              &CompressionJob::failuresChanged})
        connect(job_.get(), signal, this, &CompressSheetModel::changed);
    // In a tool tab, the tab is busy while the job runs and its stop cancels it.
    connect(job_.get(), &CompressionJob::runningChanged, this, [this] {
        if (host_.tool)
            host_.tool->setBusy(job_->running());
    });
    // The tab may keep this callback after the job is deleted. The QPointer then reads null and a
    // stop does nothing; while a job outlives its model, the same callback can still cancel it.
    if (host_.tool)
        host_.tool->setOnStop([job = QPointer<CompressionJob>(job_.get())] {
            if (job)
                job->cancel();
        });
}

// An idle job dies with the model. A running one is released to finish by itself, and its
// connections are rebuilt so that none leads back here.
CompressSheetModel::~CompressSheetModel()
{
    if (estimateToken_)
        estimateToken_->cancel();
    if (!job_->running())
        return;
    // Released from the unique_ptr, which would otherwise delete the job in the middle of its run.
    CompressionJob* const running = job_.release();
    QObject::disconnect(running, nullptr, this, nullptr);
    // The constructor's busy update hung on this model and was just cut, so the tab gets one of
    // its own. With the tab as context, the connection ends if the tab goes first.
    if (ToolTab* const tool = host_.tool)
        connect(running, &CompressionJob::runningChanged, tool, [tool, running] { tool->setBusy(running->running()); });
    // From here the job owns its own end. deleteLater waits for the event loop, so the job is not
    // destroyed while it is still emitting this signal.
    connect(running, &CompressionJob::runningChanged, running, [running] {
        if (!running->running())
            running->deleteLater();
    });
}

// A tool tab's own list wins over the window's selection; with neither, the list is empty.
QList<QUrl> CompressSheetModel::sourceFiles() const
{
    if (host_.tool)
        return host_.tool->sources();
    return host_.selectedFiles ? host_.selectedFiles() : QList<QUrl>{};
}

// Falls back to the active tab when the tool has no source tab any more. May return null.
TabModel* CompressSheetModel::sourceTab() const
{
    if (host_.tool && host_.tool->sourceTab())
        return host_.tool->sourceTab();
    return host_.activeTab ? host_.activeTab() : nullptr;
}

TabModel* CompressSheetModel::otherTab() const
{
    if (host_.tool && host_.tool->hostTab())
        return host_.tool->hostTab();
    return host_.otherTab ? host_.otherTab() : nullptr;
}

void CompressSheetModel::loadSources()
{
    if (loaded_)
        return;
    // Set before any signal goes out, so a listener that calls loadSources again returns at once.
    loaded_ = true;
    QMap<Group, QList<QUrl>> groups;
    const QList<QUrl> sources = sourceFiles();
    for (const QUrl& file : sources)
        if (const std::optional<Group> group = Compressor::group(file))
            groups[*group].append(file);
    groups_ = std::move(groups);
    const QList<Group> present = presentGroups();
    // Images stands in when nothing could be sorted; files() is then empty and run does nothing.
    group_ = present.isEmpty() ? Group::images : present.first();
    Q_EMIT changed();
    keyMaybeChanged();
    readSizes(this, sources);
    probeVideos(this, groups_.value(Group::video));
}

// Dropping the token as well as cancelling it matters: without one, the next keyMaybeChanged
// starts afresh even if the key is the same as before.
void CompressSheetModel::disappear()
{
    if (estimateToken_)
        estimateToken_->cancel();
    estimateToken_.reset();
    lastKey_.reset();
    (void)preview_.clear();
}

QList<Group> CompressSheetModel::presentGroups() const
{
    QList<Group> present;
    // QMap iterates in key order, which gives the groups in the order of the enum rather than that
    // of the files.
    for (auto entry = groups_.cbegin(); entry != groups_.cend(); ++entry)
        if (!entry.value().isEmpty())
            present.append(entry.key());
    return present;
}

void CompressSheetModel::setGroup(Group group)
{
    if (job_->running())
        return;
    if (group == group_)
        return;
    group_ = group;
    Q_EMIT changed();
    keyMaybeChanged();
}

QList<QUrl> CompressSheetModel::files() const
{
    return groups_.value(group_);
}

qint64 CompressSheetModel::totalBytes() const
{
    qint64 total = 0;
    for (const QUrl& file : files())
        total += sizes_.value(file, 0);
    return total;
}

double CompressSheetModel::ratio() const
{
    return ratios_.value(group_, 0.5);
}

// The ratio belongs to the selected group alone, so switching groups brings back each one's own.
// For example 0.52 becomes 10.4 steps, rounds to 10 and is stored as 0.5; 0.99 rounds to 20 steps,
// or 1.0, and is clamped to 0.95.
void CompressSheetModel::setRatio(double value)
{
    if (job_->running())
        return;
    // std::round takes halves away from zero, as the slider's steps do.
    const double stepped = std::clamp(std::round(value * 20) / 20, 0.05, 0.95);
    // Exact comparison works because stored values come out of the same rounding.
    if (ratios_.contains(group_) && ratios_.value(group_) == stepped)
        return;
    ratios_.insert(group_, stepped);
    Q_EMIT changed();
    keyMaybeChanged();
}

// The codec is no part of the estimate key, so no new estimate is asked for; videoPlan picks it up
// when it is next called.
void CompressSheetModel::setCodec(Compressor::VideoCodec codec)
{
    if (job_->running())
        return;
    if (codec == codec_)
        return;
    codec_ = codec;
    Q_EMIT changed();
}

void CompressSheetModel::setAllowJPEG(bool allow)
{
    if (job_->running())
        return;
    if (allow == allowJPEG_)
        return;
    allowJPEG_ = allow;
    Q_EMIT changed();
    keyMaybeChanged();
}

void CompressSheetModel::setImageMethod(Compressor::ImageMethod method)
{
    if (job_->running())
        return;
    if (method == imageMethod_)
        return;
    imageMethod_ = method;
    Q_EMIT changed();
    keyMaybeChanged();
}

// Like the codec, this has no bearing on the picture estimate. run ignores it while Lock
// resolution is on.
void CompressSheetModel::setPdfMethod(Compressor::PDFMethod method)
{
    if (job_->running())
        return;
    if (method == pdfMethod_)
        return;
    pdfMethod_ = method;
    Q_EMIT changed();
}

// Read from the store at each call; the model keeps no copy that could drift from it.
bool CompressSheetModel::lockResolution() const
{
    return Compressor::isLockResolutionOn(defaults_);
}

void CompressSheetModel::setLockResolution(bool on)
{
    if (job_->running())
        return;
    if (on == lockResolution() && defaults_.boolean(u"reduceLockResolution"_s))
        return;
    defaults_.set(u"reduceLockResolution"_s, on);
    Q_EMIT changed();
    keyMaybeChanged();
}

void CompressSheetModel::setDestination(CompressSheet::Destination destination)
{
    if (job_->running())
        return;
    if (destination == destination_)
        return;
    destination_ = destination;
    Q_EMIT changed();
}

// Kept apart from the destination: the folder survives a switch to another destination and is used
// only while `custom` is chosen.
void CompressSheetModel::setCustomFolder(const std::optional<QUrl>& folder)
{
    if (job_->running())
        return;
    if (folder == customFolder_)
        return;
    customFolder_ = folder;
    Q_EMIT changed();
}

void CompressSheetModel::storeVideoDetails(const CompressionJob::VideoDetails& details, const QUrl& video)
{
    videoDetails_.insert(video, details);
    Q_EMIT changed();
}

// Used by both the estimate key and run, so the estimate and the job agree on the method.
// imageMethod_ itself stays untouched and applies again once the lock is off.
Compressor::ImageMethod CompressSheetModel::pictureMethod(bool lock) const
{
    // Lock resolution keeps every pixel, so only compression can reduce.
    return lock ? Compressor::ImageMethod(Compressor::ImageMethod::compression) : imageMethod_;
}

std::optional<CompressSheet::EstimateKey> CompressSheetModel::estimateKey() const
{
    const QList<QUrl> pictures = files();
    if (group_ != Group::images || pictures.isEmpty() || pictures.size() > 8)
        return std::nullopt;
    const bool lock = lockResolution();
    // The key holds the effective method, so changing the image method while the lock is on leaves
    // it equal and starts no new estimate.
    return CompressSheet::EstimateKey{pictures, ratio(), allowJPEG_, pictureMethod(lock), lock};
}

void CompressSheetModel::keyMaybeChanged()
{
    const std::optional<CompressSheet::EstimateKey> key = estimateKey();
    // An equal key means its estimate is done or under way. The token test lets the first call
    // through, when both keys may be empty.
    if (key == lastKey_ && estimateToken_)
        return;
    lastKey_ = key;
    if (estimateToken_)
        estimateToken_->cancel();
    // Each round has a token of its own, so cancelling the old one cannot stop the new. During a
    // slider drag, rounds replaced within the delay end before they reach the preview.
    estimateToken_ = std::make_shared<CancelFlag>();
    refreshEstimate(this, estimateToken_);
}

// The caller drops the returned task. A QCoro task starts at once and runs on without its handle,
// so it is the model and token checks that end a stale round.
QCoro::Task<> CompressSheetModel::refreshEstimate(QPointer<CompressSheetModel> model,
                                                  std::shared_ptr<CancelFlag> token)
{
    const std::optional<CompressSheet::EstimateKey> key = estimateKey();
    if (!key) {
        const bool was = estimate_ || estimating_;
        estimate_.reset();
        estimating_ = false;
        if (was)
            Q_EMIT changed();
        // Nothing left to estimate: the preview keeps no decoded pictures.
        (void)preview_.clear();
        co_return;
    }
    // The previous estimate stays in place while a new one is made. Only the first of several
    // overlapping rounds announces the change.
    if (!estimating_) {
        estimating_ = true;
        Q_EMIT changed();
    }
    // The local copy keeps the clock alive through the sleep, even if the model is destroyed
    // meanwhile.
    const std::shared_ptr<Clock> clock = clock_;
    co_await clock->sleep(kEstimateDelay);
    if (!model || token->isCancelled())
        co_return;
    // Built from the key read before the wait; a setter that changed the key since would have
    // cancelled this token.
    const Compressor::CompressPreview::Request request{key->urls, key->allowJPEG, key->method, key->lockResolution,
                                                       key->ratio};
    QFuture<std::optional<Compressor::CompressPreview::Estimate>> asked = preview_.estimate(request, token);
    const std::optional<Compressor::CompressPreview::Estimate> result = co_await asked;
    if (!model || token->isCancelled())
        co_return;
    // The result may be empty, which clears an older estimate rather than leaving it standing for
    // the new key.
    estimate_ = result;
    estimating_ = false;
    Q_EMIT changed();
}

QCoro::Task<> CompressSheetModel::readSizes(QPointer<CompressSheetModel> model, QList<QUrl> files)
{
    // A size read may wait on a slow disk. GCC 12 destroys a coroutine
    // parameter captured inside a co_await operand twice: the work is a named
    // local holding its own copy.
    const QList<QUrl> urls = files;
    const auto read = [urls] {
        QHash<QUrl, qint64> sizes;
        for (const QUrl& url : urls)
            sizes.insert(url, Compressor::fileSize(url));
        return sizes;
    };
    QHash<QUrl, qint64> sizes = co_await QtConcurrent::run(read);
    if (!model)
        co_return;
    // Replaces the whole table in one step, so the total goes from 0 straight to its full value.
    sizes_ = std::move(sizes);
    Q_EMIT changed();
}

QCoro::Task<> CompressSheetModel::probeVideos(QPointer<CompressSheetModel> model, QList<QUrl> videos)
{
    const QList<QUrl> urls = videos;
    // One file after another, each record landing as soon as it is known.
    for (const QUrl& video : urls) {
        const auto probe = [video] { return CompressSheet::probeVideo(video); };
        const std::optional<CompressionJob::VideoDetails> details = co_await QtConcurrent::run(probe);
        if (!model)
            co_return;
        // A video that could not be probed leaves no record, and videoPlan then gives none for it.
        if (details)
            storeVideoDetails(*details, video);
    }
}

// Needs the details of the first file in the selected group, so it is empty until that probe
// lands.
std::optional<CompressSheet::VideoPlanLine> CompressSheetModel::videoPlan() const
{
    const QList<QUrl> videos = files();
    if (videos.isEmpty())
        return std::nullopt;
    const auto found = videoDetails_.constFind(videos.first());
    if (found == videoDetails_.cend())
        return std::nullopt;
    const CompressionJob::VideoDetails& details = *found;
    // The share of the source size in bytes: 40,000,000 at a ratio of 0.5 aims for 20,000,000.
    const qint64 target = qint64(ratio() * double(sizes_.value(videos.first(), 0)));
    return CompressSheet::VideoPlanLine{
        Compressor::videoPlan(details.width, details.height, details.fps, details.duration, details.hasAudio,
                              details.source, target, codec_, lockResolution()),
        details.width, details.height, details.source.video, details.source.audio};
}

QString CompressSheetModel::videoLine() const
{
    if (const std::optional<CompressSheet::VideoPlanLine> line = videoPlan()) {
        // Numbers with a point whatever the locale, like the reduction's note.
        const QString source = line->sourceVideo >= 1
                                   ? u" (source "_s + QString::number(double(line->sourceVideo) / 1e6, 'f', 1) + u')'
                                   : QString();
        // first() has an element here, since videoPlan gives no line for an empty list.
        return lastPathComponent(files().first()) + u": "_s + QString::number(line->plan.width) + u" × "_s +
               QString::number(line->plan.height) + u" at "_s +
               QString::number(double(line->plan.videoBitrate) / 1e6, 'f', 1) + u" Mbit/s"_s + source + u" — "_s +
               line->plan.quality + u" quality"_s;
    }
    if (lockResolution())
        return localized(u"Bitrate is computed from the target size and duration; the picture keeps its size, so a "
                         u"tight target lowers quality instead."_s);
    return localized(u"Bitrate is computed from the target size and duration; the picture is downscaled only when "
                     u"bits per pixel get too low."_s);
}

// Worked out anew at each call, because the other pane can change without the model being told.
std::optional<QString> CompressSheetModel::destinationProblem() const
{
    switch (destination_) {
    case CompressSheet::Destination::custom:
        if (!customFolder_)
            return localized(u"Choose a folder"_s);
        return std::nullopt;
    case CompressSheet::Destination::otherPane: {
        const TabModel* other = otherTab();
        if (!other || !other->plainFolderURL())
            return localized(u"The other pane is not a writable folder"_s);
        return std::nullopt;
    }
    case CompressSheet::Destination::sameFolder:
    case CompressSheet::Destination::replace: return std::nullopt;
    }
    Q_UNREACHABLE();
}

void CompressSheetModel::run()
{
    const QList<QUrl> chosen = files();
    // Without a usable folder the copies would land beside the sources,
    // which the user did not choose.
    if (job_->running() || chosen.isEmpty() || destinationProblem())
        return;
    CompressionJob::Request request;
    request.files = chosen;
    request.group = group_;
    request.codec = codec_;
    request.allowJPEG = allowJPEG_;
    request.ratio = ratio();
    request.lockResolution = lockResolution();
    request.imageMethod = pictureMethod(request.lockResolution);
    // As with pictures, the lock overrides the chosen method without overwriting it.
    request.pdfMethod = request.lockResolution ? Compressor::PDFMethod::keepText : pdfMethod_;
    TabModel* reveal = sourceTab();
    switch (destination_) {
    case CompressSheet::Destination::sameFolder: break;
    case CompressSheet::Destination::otherPane:
        // destinationProblem has just passed, so there is an other tab and it shows a plain
        // folder; without that check this could dereference null.
        reveal = otherTab();
        request.destination = reveal->plainFolderURL();
        break;
    case CompressSheet::Destination::replace: request.replace = true; break;
    case CompressSheet::Destination::custom: request.destination = customFolder_; break;
    }
    job_->start(request, reveal, sourceTab());
}

// Only failures among the selected group's files add height, as the job's may belong to another
// group. Five files with one failure need (5 + 3) × 20 + 12 = 172, which is cut to 140 unless
// `wide`.
int CompressSheetModel::fileListHeight(bool wide) const
{
    const QList<QUrl> shown = files();
    qint64 failed = 0;
    for (const CompressionJob::Failure& failure : job_->failures())
        failed += shown.contains(failure.first) ? 1 : 0;
    const qint64 height = (shown.size() + 3 * failed) * 20 + 12;
    return int(std::min<qint64>(height, wide ? 640 : 140));
}

CompressSheetModel::ResultsArea CompressSheetModel::resultsArea() const
{
    // Tested first, so outcomes present during a run do not bring up the summary early.
    if (job_->running())
        return ResultsArea::progress;
    if (!job_->outcomes().isEmpty() || !job_->failures().isEmpty())
        return ResultsArea::summary;
    return ResultsArea::nothing;
}

std::pair<qint64, qint64> CompressSheetModel::resultTotals() const
{
    qint64 before = 0;
    qint64 after = 0;
    for (const CompressionJob::Result& result : job_->outcomes()) {
        before += result.second.before;
        after += result.second.after;
    }
    return {before, after};
}

} // namespace tarnwick
