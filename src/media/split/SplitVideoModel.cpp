/*
 * Carries one video from choice through analysis to saved shots, as a state machine whose phase
 * decides what may start next. Blocking work goes to the work pool through copied engine
 * functions, and coroutines bring the results back to the model. A run is recognised by its cancel
 * flag and a picture fetch by its round number, so a late result can be told from a current one.
 * Shots are recomputed from the analysis, the stored sensitivity and two sets of ids rather than
 * kept as a list. After the ids may have changed, shotsMayHaveChanged must be called so that the
 * pictures follow.
 */
#include "media/split/SplitVideoModel.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "core/recordings/MediaVideoCheck.h"
#include "media/shots/CutSelection.h"
#include "media/shots/ShotAnalysis.h"
#include "media/shots/SplitSettings.h"
#include "media/split/SplitVideoFacts.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The sensitivity and mode keys are spelled again in SplitSettings.cpp, which does the reading; a
// change here must be made there too.
const QString kSensitivityKey = u"splitSensitivity"_s;
const QString kByMeaningKey = u"splitByMeaning"_s;
const QString kModeKey = u"splitMode"_s;
constexpr double kPictureOffset = 0.25;

} // namespace

SplitVideoModel::Engines SplitVideoModel::Engines::standard()
{
    // The values fill the struct by position, so their order must follow the fields of Engines.
    return {ShotDetect::analyze, SplitVideo::videoDetails, SplitVideo::videoDuration, SplitVideo::frameImage,
            [](const QUrl& file) { return MediaConvert::isVideo(file); }, ShotDetect::exportIntoNewFolder};
}

SplitVideoModel::SplitVideoModel(Defaults& store, Engines engines, QObject* parent)
    : QObject(parent), store_(store), engines_(std::move(engines))
{
}

SplitVideoModel::~SplitVideoModel()
{
    // Work still running has nobody to report to.
    if (flag_)
        flag_->cancel();
}

void SplitVideoModel::pickSource(const QList<QUrl>& sources)
{
    // Stays true until the coroutine has its answer, also when that answer is no video.
    picking_ = true;
    Q_EMIT changed();
    picking(this, sources);
}

QCoro::Task<> SplitVideoModel::picking(QPointer<SplitVideoModel> model, QList<QUrl> sources)
{
    // QCoro tasks start at once, so up to the first co_await the model is certainly there. What
    // the pool thread needs is copied here, because the model may be destroyed meanwhile.
    const auto isVideo = model->engines_.isVideo;
    const QList<QUrl> files = sources;
    auto choosing = [isVideo, files]() -> std::optional<QUrl> {
        // Searched from the back: for a.mp4, b.mov, c.png the test runs on c.png, then b.mov, and
        // a.mp4 is not tested.
        for (auto file = files.crbegin(); file != files.crend(); ++file)
            if (isVideo(*file))
                return *file;
        return std::nullopt;
    };
    QCoro::Task<std::optional<QUrl>> looking = onWorkPool(std::move(choosing));
    const std::optional<QUrl> chosen = co_await looking;
    // The pointer is null when the model was destroyed during the wait, so this test must come
    // before any member is touched.
    if (!model)
        co_return;
    model->picking_ = false;
    model->source_ = chosen;
    Q_EMIT model->changed();
    model->startAnalysis();
}

void SplitVideoModel::startAnalysis()
{
    if (!source_)
        return;
    // An older analysis or save still holds its own flag; when it returns, the mismatch with flag_
    // makes it drop its result.
    flag_ = std::make_shared<CancelFlag>();
    progress_ = 0;
    // These ids are frame numbers of the previous cuts and would hit unrelated shots in another
    // video.
    merged_.clear();
    skipped_.clear();
    thumbs_.clear();
    setPhase(Phase::analyzing);
    analysing(this, *source_, flag_);
}

QCoro::Task<> SplitVideoModel::analysing(QPointer<SplitVideoModel> model, QUrl video, std::shared_ptr<CancelFlag> flag)
{
    const Engines engines = model->engines_;
    const QUrl file = video;
    // Facts and duration are read first and announced on their own, so they can be shown while the
    // much longer frame analysis runs.
    auto facts = [engines, file] { return std::pair{engines.details(file), engines.duration(file)}; };
    QCoro::Task<std::pair<QString, double>> reading = onWorkPool(std::move(facts));
    const std::pair<QString, double> read = co_await reading;
    if (!model)
        co_return;
    model->details_ = read.first;
    model->duration_ = read.second;
    Q_EMIT model->changed();

    const std::function<void(double)> progress = progressTo(model, Phase::analyzing);
    const std::shared_ptr<const CancelFlag> stop = flag;
    // Everything is captured by value, so the worker thread reads no member of the model.
    auto analysing = [engines, file, progress, stop] {
        return engines.analyze(file, progress, [stop] { return stop->isCancelled(); });
    };
    try {
        QCoro::Task<ShotDetect::Analysis> running = onWorkPool(std::move(analysing));
        ShotDetect::Analysis analysis = co_await running;
        if (!model || model->flag_ != flag)
            co_return;
        // Stored before the phase changes, so that whoever handles the signal for ready already
        // finds the shots.
        model->analysis_ = std::move(analysis);
        model->setPhase(Phase::ready);
        model->shotsMayHaveChanged();
    } catch (const ShotDetect::ShotError& error) {
        if (!model || model->flag_ != flag)
            co_return;
        // A stop arrives here as an exception from the engine, not as a failure, and so carries no
        // sentence.
        if (error.kind() == ShotDetect::ShotError::Kind::cancelled)
            model->setPhase(Phase::idle);
        else
            model->setPhase(Phase::failed, error.message());
    } catch (const std::exception& error) {
        if (!model || model->flag_ != flag)
            co_return;
        model->setPhase(Phase::failed, QString::fromUtf8(error.what()));
    }
}

std::function<void(double)> SplitVideoModel::progressTo(QPointer<SplitVideoModel> model, Phase during)
{
    // One main-thread call per value; the model may be gone by then.
    return [model, during](double value) {
        // Called on the worker thread. Posting to the application object means that the model
        // pointer is only followed on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [model, during, value] {
                // A value still queued when its phase ends is dropped; a late analysis value
                // cannot move the progress of a split.
                if (!model || model->phase_ != during)
                    return;
                model->progress_ = value;
                Q_EMIT model->changed();
            },
            Qt::QueuedConnection);
    };
}

void SplitVideoModel::split()
{
    const std::optional<QUrl> parent = parentFolder();
    // Ready is set only by a finished analysis or a stopped save, so after done or failed a new
    // analysis has to come first.
    if (!source_ || !parent || phase_ != Phase::ready || kept().isEmpty())
        return;
    flag_ = std::make_shared<CancelFlag>();
    // The ranges are copied out now, as are the mode and the folder below. A sensitivity changed
    // while saving therefore does not alter the files being written.
    QList<ShotDetect::Shot> ranges;
    for (const ShotEntry& entry : kept())
        ranges.append(entry.shot);
    progress_ = 0;
    setPhase(Phase::splitting);
    saving(this, *source_, ranges, exact(), *parent, flag_);
}

QCoro::Task<> SplitVideoModel::saving(QPointer<SplitVideoModel> model, QUrl video, QList<ShotDetect::Shot> shots,
                                      bool exact, QUrl parent, std::shared_ptr<CancelFlag> flag)
{
    const auto save = model->engines_.save;
    const QString stem = nameWithoutExtension(video);
    const std::function<void(double)> progress = progressTo(model, Phase::splitting);
    const std::shared_ptr<const CancelFlag> stop = flag;
    auto writing = [save, video, shots, exact, parent, stem, progress, stop] {
        return save(video, shots, exact, parent, stem, progress, [stop] { return stop->isCancelled(); });
    };
    try {
        QCoro::Task<ShotDetect::ShotFiles> running = onWorkPool(std::move(writing));
        ShotDetect::ShotFiles written = co_await running;
        // Same test as for an analysis: the model must still exist and this run must still be the
        // current one.
        if (!model || model->flag_ != flag)
            co_return;
        model->outputFolder_ = written.folder;
        model->made_ = std::move(written.files);
        model->setPhase(Phase::done);
    } catch (const ShotDetect::ShotError& error) {
        if (!model || model->flag_ != flag)
            co_return;
        // The analysis and the choices are still held, so the split can be started again straight
        // away.
        if (error.kind() == ShotDetect::ShotError::Kind::cancelled)
            model->setPhase(Phase::ready);
        else
            model->setPhase(Phase::failed, error.message());
    } catch (const Error& error) {
        // A folder that cannot be made says why in its own words.
        if (!model || model->flag_ != flag)
            co_return;
        model->setPhase(Phase::failed, error.message());
    } catch (const std::exception& error) {
        if (!model || model->flag_ != flag)
            co_return;
        model->setPhase(Phase::failed, QString::fromUtf8(error.what()));
    }
}

bool SplitVideoModel::exact() const { return ShotDetect::splitsExactly(store_); }

void SplitVideoModel::setExact(bool exact)
{
    // Unchanged is not enough to return: with nothing stored, exact() is already false, and
    // setting false must still write "keepQuality" to record the choice.
    if (exact == this->exact() && store_.text(kModeKey))
        return;
    store_.set(kModeKey, exact ? u"exact"_s : u"keepQuality"_s);
    Q_EMIT changed();
}

QString SplitVideoModel::folderName() const
{
    return (source_ ? nameWithoutExtension(*source_) : localized(u"Video"_s)) + localized(u" shots"_s);
}

std::optional<QUrl> SplitVideoModel::parentFolder() const
{
    // A chosen folder wins and is kept when another source is picked.
    if (customParent_)
        return customParent_;
    if (source_)
        return fileURL(parentPath(*source_));
    return std::nullopt;
}

void SplitVideoModel::setCustomParent(const QUrl& folder)
{
    customParent_ = folder;
    Q_EMIT changed();
}

QString SplitVideoModel::destinationText() const
{
    const std::optional<QUrl> parent = parentFolder();
    return localized(u"Saves to “%1” in %2"_s).arg(folderName(), parent ? lastPathComponent(*parent) : u"—"_s);
}

QString SplitVideoModel::doneText() const
{
    // The folder really written is preferred, since its name may carry a number that folderName()
    // does not know.
    const QString folder = outputFolder_ ? lastPathComponent(*outputFolder_) : folderName();
    return localized(u"%1 in “%2”"_s).arg(countPhrase(made_.size(), u"file"_s), folder);
}

void SplitVideoModel::stop()
{
    // The phase changes later, when the worker notices the flag and its error comes back. A flag
    // raised with nothing running does no harm, as the next run makes its own.
    if (flag_)
        flag_->cancel();
}

void SplitVideoModel::setPhase(Phase phase, const QString& failure)
{
    phase_ = phase;
    // Replaced on every change, so moving on with the empty default also clears an old sentence.
    failure_ = failure;
    Q_EMIT changed();
    // busy_ is the value last announced. Analysing to ready emits busyChanged(false), while ready
    // to done or analysing to analysing would emit none.
    if (busy() != busy_) {
        busy_ = busy();
        Q_EMIT busyChanged(busy_);
    }
}

std::vector<int> SplitVideoModel::cuts() const
{
    if (!analysis_)
        return {};
    std::vector<int> chosen = ShotDetect::cuts(*analysis_, sensitivity(), ShotDetect::kCutMargin);
    // A merged id that is no cut at the present sensitivity matches nothing, but stays in the set
    // and applies again if that cut returns.
    std::erase_if(chosen, [this](int cut) { return merged_.contains(cut); });
    return chosen;
}

QList<SplitVideoModel::ShotEntry> SplitVideoModel::shots() const
{
    if (!analysis_)
        return {};
    const std::vector<int> chosen = cuts();
    const QList<ShotDetect::Shot> ranges = ShotDetect::shots(*analysis_, chosen);
    QList<ShotEntry> made;
    // Cuts at 120 and 300 give three ranges with the ids 0, 120 and 300. There may be at most one
    // range more than cuts, or the index would run past the end of chosen.
    for (qsizetype k = 0; k < ranges.size(); ++k)
        made.append({k == 0 ? 0 : chosen[size_t(k - 1)], ranges[k]});
    return made;
}

QList<SplitVideoModel::ShotEntry> SplitVideoModel::kept() const
{
    QList<ShotEntry> made = shots();
    made.removeIf([this](const ShotEntry& entry) { return skipped_.contains(entry.id); });
    return made;
}

void SplitVideoModel::setLeftOut(int id, bool out)
{
    // No phase is tested here; clickShot does that before calling.
    if (out == skipped_.contains(id))
        return;
    if (out)
        skipped_.insert(id);
    else
        skipped_.remove(id);
    Q_EMIT changed();
}

void SplitVideoModel::clickShot(int id)
{
    if (phase_ == Phase::ready || phase_ == Phase::done)
        setLeftOut(id, !skipped_.contains(id));
}

bool SplitVideoModel::shotsEditable() const { return phase_ != Phase::splitting; }

void SplitVideoModel::restoreCuts()
{
    if (merged_.isEmpty())
        return;
    // Only the merges are undone: a shot left out before it was merged comes back still left out.
    merged_.clear();
    Q_EMIT changed();
    shotsMayHaveChanged();
}

void SplitVideoModel::merge(int id)
{
    // Id 0 is the first shot, which has no cut before it to remove. With ids 0, 120 and 300,
    // merging 120 leaves 0 and 300.
    if (id == 0 || merged_.contains(id) || !shotsEditable())
        return;
    merged_.insert(id);
    Q_EMIT changed();
    shotsMayHaveChanged();
}

QString SplitVideoModel::badgeText() const
{
    const qsizetype all = shots().size();
    if (skipped_.isEmpty())
        return localized(u"%1 found"_s).arg(all);
    return localized(u"%1 of %2"_s).arg(kept().size()).arg(all);
}

SplitVideoModel::HeadState SplitVideoModel::headState() const
{
    switch (phase_) {
    case Phase::idle:
        return {};
    case Phase::analyzing:
        return {localized(u"ANALYZING"_s), StateColour::orange};
    case Phase::ready:
        // Counts left-out shots too, unlike headCount.
        return {countPhrase(shots().size(), u"shot"_s).toUpper(), StateColour::none};
    case Phase::splitting:
        return {localized(u"SPLITTING"_s), StateColour::orange};
    case Phase::done:
        return {localized(u"DONE"_s), StateColour::green};
    case Phase::failed:
        return {localized(u"FAILED"_s), StateColour::danger};
    }
    return {};
}

std::optional<int> SplitVideoModel::headCount() const
{
    if (!analysis_)
        return std::nullopt;
    return int(kept().size());
}

bool SplitVideoModel::busy() const { return phase_ == Phase::analyzing || phase_ == Phase::splitting; }

bool SplitVideoModel::switchLocked() const { return phase_ == Phase::splitting; }

double SplitVideoModel::sensitivity() const { return ShotDetect::splitSensitivity(store_); }

void SplitVideoModel::setSensitivity(double value)
{
    // 1.4 is stored as 1. Merged and left-out ids are kept, since a frame number means the same
    // cut at any sensitivity.
    store_.set(kSensitivityKey, std::clamp(value, 0.0, 1.0));
    Q_EMIT changed();
    shotsMayHaveChanged();
}

bool SplitVideoModel::byMeaning() const { return store_.flag(kByMeaningKey); }

void SplitVideoModel::setByMeaning(bool value)
{
    if (value == byMeaning())
        return;
    store_.set(kByMeaningKey, value);
    Q_EMIT changed();
}

double SplitVideoModel::pictureTime(const ShotDetect::Shot& shot, double duration)
{
    // A shot from 10 to 12 s gives 10.25; one from 10 to 10.2 s gives its middle, 10.1.
    return std::min(duration, shot.start + std::min((shot.end - shot.start) * 0.5, kPictureOffset));
}

void SplitVideoModel::setPicturesShown(bool shown)
{
    if (shown == picturesShown_)
        return;
    picturesShown_ = shown;
    // Pictures already fetched stay in thumbs_, so showing them again fetches only those still
    // absent.
    ++pictureRound_;  // a running fetch stops
    if (shown)
        restartPictures();
}

void SplitVideoModel::shotsMayHaveChanged()
{
    QList<int> ids;
    for (const ShotEntry& entry : shots())
        ids.append(entry.id);
    // With the same ids a running fetch is left to finish instead of being started over.
    if (ids == pictureIds_)
        return;
    // Noted even while pictures are hidden; showing them later starts a fetch from the shots of
    // that moment.
    pictureIds_ = ids;
    if (picturesShown_)
        restartPictures();
}

void SplitVideoModel::restartPictures()
{
    // Raised before the new fetch starts, so an older one finds its number outdated at its next
    // test.
    ++pictureRound_;
    fetchingPictures(this, pictureRound_);
}

QCoro::Task<> SplitVideoModel::fetchingPictures(QPointer<SplitVideoModel> model, quint64 round)
{
    if (!model->source_ || !model->analysis_)
        co_return;
    const QUrl video = *model->source_;
    const auto picture = model->engines_.picture;
    // A snapshot is enough: a change of the ids raises the round and ends this loop.
    const QList<ShotEntry> list = model->shots();
    const double duration = model->analysis_->duration;
    for (const ShotEntry& entry : list) {
        // Tested again on each pass, because a handler of changed() below may have raised the
        // round or destroyed the model.
        if (!model || model->pictureRound_ != round)
            co_return;
        if (model->thumbs_.contains(entry.id))
            continue;
        const double time = pictureTime(entry.shot, duration);
        auto fetching = [picture, video, time] { return picture(video, time); };
        QCoro::Task<QImage> getting = onWorkPool(std::move(fetching));
        const QImage got = co_await getting;
        if (!model || model->pictureRound_ != round)
            co_return;
        // A null picture is not stored, so the next fetch tries that shot again.
        if (!got.isNull()) {
            model->thumbs_.insert(entry.id, got);
            Q_EMIT model->changed();
        }
    }
}

} // namespace tarnwick
