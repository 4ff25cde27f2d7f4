#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioCompose.h"
#include "capture/studio/StudioPreview.h"
#include "core/recordings/TrackFolder.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/ExitDrainedPool.h"
#include "platform/threads/OnWorkPool.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;
using StudioRender::StudioComposition;

namespace {

Q_LOGGING_CATEGORY(lcStudioModel, "tarnwick.studio.model")

// The side files are written one after another, so an older style never
// lands over a newer one however slowly the disk answers.
QThreadPool& savingPool()
{
    static QThreadPool& pool = exitDrainedPool(1, std::chrono::seconds(5));
    return pool;
}

template <typename Value, typename Signal>
void assign(StudioModel* model, Value& field, Value value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(model->*changed)();
}

} // namespace

StudioModel::StudioModel(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), player_(new StudioPreviewPlayer(clock_, this))
{
    connect(player_, &StudioPreviewPlayer::timeChanged, this, &StudioModel::playerTicked);
}

StudioModel::~StudioModel()
{
    if (soundTask_)
        soundTask_->cancel();
    if (restyleTask_)
        restyleTask_->cancel();
}

QUrl StudioModel::tracksFolder()
{
    return FileOps::trackFolder();
}

quint32 StudioModel::rgb(const QColor& colour)
{
    if (!colour.isValid())
        return 0;
    // Qt's colours are sRGB; an extended one may lie outside 0…1.
    const QColor srgb = colour.spec() == QColor::ExtendedRgb ? colour : colour.toRgb();
    const auto channel = [](float value) {
        const double scaled = std::round(double(value) * 255.0);
        return quint32(std::isfinite(scaled) ? std::clamp(scaled, 0.0, 255.0) : 0.0);
    };
    return channel(srgb.redF()) << 16 | channel(srgb.greenF()) << 8 | channel(srgb.blueF());
}

void StudioModel::setUrl(std::optional<QUrl> url) { assign(this, url_, std::move(url), &StudioModel::urlChanged); }

void StudioModel::setProject(std::optional<StudioRender::Project> project)
{
    project_ = std::move(project);
    Q_EMIT projectChanged();
}

void StudioModel::setStyle(const StudioStyle& style) { assign(this, style_, style, &StudioModel::styleChanged); }
void StudioModel::setPhase(const Phase& phase) { assign(this, phase_, phase, &StudioModel::phaseChanged); }
void StudioModel::setProgress(double progress) { assign(this, progress_, progress, &StudioModel::progressChanged); }
void StudioModel::setTime(double time) { assign(this, time_, time, &StudioModel::timeChanged); }

void StudioModel::setFlag(std::shared_ptr<CancelFlag> flag)
{
    assign(this, flag_, std::move(flag), &StudioModel::flagChanged);
}

void StudioModel::setAllZooms(const QList<StudioCamera::Zoom>& zooms)
{
    assign(this, allZooms_, zooms, &StudioModel::allZoomsChanged);
}

void StudioModel::setTranscript(const QList<CaptionLine>& transcript)
{
    assign(this, transcript_, transcript, &StudioModel::transcriptChanged);
}

void StudioModel::setTranscribing(bool transcribing)
{
    assign(this, transcribing_, transcribing, &StudioModel::transcribingChanged);
}

void StudioModel::setTranscribeProgress(double progress)
{
    assign(this, transcribeProgress_, progress, &StudioModel::transcribeProgressChanged);
}

void StudioModel::setTranscribeError(std::optional<QString> error)
{
    assign(this, transcribeError_, std::move(error), &StudioModel::transcribeErrorChanged);
}

void StudioModel::setMarkIn(std::optional<double> mark) { assign(this, markIn_, mark, &StudioModel::markInChanged); }
void StudioModel::setMarkOut(std::optional<double> mark) { assign(this, markOut_, mark, &StudioModel::markOutChanged); }

void StudioModel::setSelectedAnnotation(std::optional<QUuid> id)
{
    assign(this, selectedAnnotation_, std::move(id), &StudioModel::selectedAnnotationChanged);
}

double StudioModel::duration() const
{
    return project_ ? project_->source.duration : 0.0;
}

EditMap StudioModel::editMap() const
{
    return EditMap(duration(), style_.trimStart, style_.trimEnd, style_.cuts, style_.speeds);
}

double StudioModel::trimEndTime() const
{
    const double whole = duration();
    return style_.trimEnd ? std::min(whole, *style_.trimEnd) : whole;
}

void StudioModel::restyle()
{
    // A finished export no longer matches the edited style.
    if (phase_.kind == Phase::Kind::done)
        setPhase(Phase::ready());
    if (restyleTask_)
        restyleTask_->cancel();
    restyleTask_ = std::make_shared<CancelFlag>();
    restyleLater(this, restyleTask_);
}

QCoro::Task<> StudioModel::restyleLater(QPointer<StudioModel> self, std::shared_ptr<CancelFlag> cancelled)
{
    const std::shared_ptr<Clock> clock = clock_;
    co_await clock->sleep(kRestyleDelay);
    if (!self || cancelled->isCancelled())
        co_return;
    co_await rebuildPreview();
    if (!self || cancelled->isCancelled() || !url_)
        co_return;
    co_await save(self);
}

QCoro::Task<> StudioModel::save(QPointer<StudioModel> self)
{
    const StudioStyle style = style_;
    const QUrl recording = *url_;
    const QUrl folder = tracksFolder();
    StudioStyle::remember(style, Defaults::standard());
    // A named local: GCC 12 destroys a temporary captured inside a
    // co_await operand twice.
    auto write = [style, recording, folder] { return StudioStyle::save(style, recording, folder); };
    const bool saved = co_await onPool(savingPool(), write);
    if (!self)
        co_return;
    if (saved) {
        saveFailureShown_ = false;
    } else if (!saveFailureShown_) {
        saveFailureShown_ = true;
        Q_EMIT notice(localized(u"The studio could not keep your edits of this recording: its style file "
                                u"could not be written. They stay while the studio is open."_s));
    }
}

QCoro::Task<> StudioModel::rebuildPreview()
{
    if (!project_)
        co_return;
    StudioRender::Project project = *project_;
    project.captions = transcript_;
    setProject(project);
    const StudioStyle style = style_;
    const quint64 ticket = ++rebuilds_;
    QPointer<StudioModel> self(this);

    struct Built {
        StudioComposition composition;
        EditMap map;
        std::shared_ptr<PreviewFrames> frames;
    };
    // The scene's pictures and the compositor's decoders are made on the
    // pool: both read the disk.
    auto build = [project, style] {
        StudioRender::Composed composed = StudioRender::compose(project, style);
        const EditMap map = composed.instruction.map;
        auto frames = std::make_shared<StudioRender::PreviewPictures>(std::move(composed.instruction));
        return Built{std::move(composed.composition), map, std::move(frames)};
    };
    std::optional<Built> built;
    try {
        built.emplace(co_await onWorkPool(build));
    } catch (const std::exception& error) {
        // The preview that was there stays.
        qCWarning(lcStudioModel) << "the preview could not be built:" << error.what();
        co_return;
    }
    if (!self || ticket != rebuilds_)
        co_return;

    const std::shared_ptr<PreviewItem> current = builtItem_.lock();
    if (builtMap_ && *builtMap_ == built->map && current && current.get() == player_->currentItem()) {
        current->setFrames(built->frames);
        const bool sameSound = mixedFrom_ && mixedFrom_->sounds == built->composition.sounds &&
                               mixedFrom_->duration == built->composition.duration;
        // The item keeps the sound it has until the new mix is ready.
        if (!sameSound && built->composition.hasSound())
            prepareSound(self, current, built->composition);
        if (player_->rate() == 0)
            player_->seek(player_->currentTime());
        co_return;
    }
    const double remembered = time_;
    std::shared_ptr<PreviewItem> item = StudioRender::previewItem(built->composition, built->frames);
    builtMap_ = built->map;
    builtItem_ = item;
    if (soundTask_)
        soundTask_->cancel();
    mixedFrom_.reset();
    player_->replaceCurrentItem(item);
    seek(remembered);
    if (item->soundState() == PreviewItem::Sound::preparing)
        prepareSound(self, item, built->composition);
}

QCoro::Task<> StudioModel::prepareSound(QPointer<StudioModel> self, std::weak_ptr<PreviewItem> item,
                                        StudioComposition composition)
{
    if (soundTask_)
        soundTask_->cancel();
    const auto cancelled = std::make_shared<CancelFlag>();
    soundTask_ = cancelled;
    mixedFrom_ = composition;
    const QUrl recording = project_->url;
    auto mix = [recording, composition, cancelled] {
        return StudioRender::previewSound(recording, composition, [cancelled] { return cancelled->isCancelled(); },
                                          MediaConvert::AudioTools::found());
    };
    std::shared_ptr<const PreviewSound> sound;
    bool failed = false;
    try {
        sound = co_await onWorkPool(mix);
    } catch (const std::exception& error) {
        if (!cancelled->isCancelled())
            qCWarning(lcStudioModel) << "the preview's sound could not be made:" << error.what();
        failed = true;
    }
    if (!self || cancelled->isCancelled())
        co_return;
    const std::shared_ptr<PreviewItem> target = item.lock();
    if (!target)
        co_return;
    if (failed)
        target->setSoundFailed();
    else
        target->setSound(std::move(sound));
}

void StudioModel::seek(double seconds)
{
    setTime(seconds);
    const EditMap map = builtMap_ ? *builtMap_ : editMap();
    player_->seek(map.outputTime(seconds));
}

void StudioModel::playerTicked(double outputSeconds)
{
    if (builtMap_)
        setTime(builtMap_->sourceTime(outputSeconds));
}

void StudioModel::reportExportProgress(const QPointer<StudioModel>& model, double fraction)
{
    // The engine's thread may call after the model went, so it never
    // touches the model itself: the main thread looks whether it is still
    // there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, fraction] {
            if (model)
                model->setProgress(fraction);
        },
        Qt::QueuedConnection);
}

void StudioModel::editStyle(const StudioStyle& style)
{
    setStyle(style);
    restyle();
}

} // namespace tarnwick
