/*
 * Drives a screen recording through a chain of callbacks and coroutines on the main thread. A
 * request passes through the bar and the selector or picker into startRecording, which prepares
 * the recorder and its windows; the recorder's finish handler then leads to finished and announce.
 * Since the user or the disk can take time between steps, later steps check again that the
 * sequence exists and, before a start, that it is idle. A running number tells one recording from
 * the next, so late work for an old one leaves the newer one's state alone.
 */
#include "state/recording/RecordingSequence.h"

#include "capture/recorder/RecordingOptions.h"
#include "capture/recorder/ScreenRecorder.h"
#include "capture/studio/CameraSpot.h"
#include "capture/studio/StudioStyle.h"
#include "core/fileops/PlacementChecks.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/recordings/MediaVideoCheck.h"
#include "core/recordings/TrackFolder.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/recording/RecordingWindows.h"
#include "state/tools/ToolTabs.h"

#include <QPointer>

namespace tarnwick {

using Phase = ScreenRecorder::Phase;
using Flag = RecordingOptions::Flag;

RecordingSequence::RecordingSequence(AppState& app, ScreenRecorder& recorder, RecordingOptions* options,
                                     QObject* parent)
    : QObject(parent), app_(app), recorder_(recorder), options_(options)
{
    // The signal comes for other phase changes as well; captureMayBegin picks out the one that
    // matters.
    connect(&recorder_, &ScreenRecorder::phaseChanged, this, &RecordingSequence::captureMayBegin);
}

RecordingSequence::~RecordingSequence() = default;

RecordingOptions& RecordingSequence::options() const { return options_ ? *options_ : RecordingOptions::shared(); }

void RecordingSequence::setWindows(std::shared_ptr<RecordingWindows> windows) { windows_ = std::move(windows); }

// The flag covers the wait for the destination folder, when the recorder has not been told to
// start and would still accept another request.
bool RecordingSequence::isIdle() const { return !starting_ && recorder_.canStart(); }

void RecordingSequence::recordScreen(RecordMode mode)
{
    if (!windows_ || !isIdle() || windows_->isSelecting() || windows_->isPicking())
        return;
    if (!options().flag(Flag::showBar)) {
        beginRecording(mode);
        return;
    }
    // The mode asked for only presets the bar; the recording uses the one chosen there. The bar
    // may answer after this object is gone, hence the guarded pointer.
    windows_->showBar(mode, [self = QPointer(this)](RecordMode chosen) {
        if (self)
            self->beginRecording(chosen);
    });
}

void RecordingSequence::beginRecording(RecordMode mode)
{
    // Checked again because time may have passed at the bar, and another recording may have begun
    // meanwhile.
    if (!windows_ || !isIdle())
        return;
    const QPointer self(this);
    switch (mode) {
    case RecordMode::region:
        if (windows_->isSelecting())
            return;
        // An empty answer means no region was chosen, and nothing starts. The task returned by
        // startRecording is dropped on purpose: a QCoro task runs on without its handle.
        windows_->selectRegion([self](const std::optional<QRectF>& region) {
            if (self && region)
                self->startRecording(RecorderArea::ofRegion(*region));
        });
        return;
    case RecordMode::window:
        if (windows_->isPicking())
            return;
        windows_->pickWindow([self](const std::optional<RecorderArea>& window) {
            if (self && window)
                self->startRecording(*window);
        });
        return;
    case RecordMode::screen: startRecording(RecorderArea::ofFullScreen()); return;
    }
}

std::optional<QRectF> RecordingSequence::areaRect(const RecorderArea& area) const
{
    switch (area.kind) {
    case RecorderArea::region:
    case RecorderArea::window: return area.rect;
    // The answer depends on where the pointer is at the time of the call, so two calls for the
    // same area can differ.
    case RecorderArea::fullScreen: return windows_ ? windows_->pointerScreen() : std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<> RecordingSequence::startRecording(RecorderArea area)
{
    if (!windows_ || !isIdle())
        co_return;
    const QPointer self(this);
    // Set before the first suspension, so that a second request arriving during the folder check
    // is refused by isIdle.
    starting_ = true;
    // The folder's check looks at the disk; the settings are copied here,
    // where they are written.
    const std::optional<QUrl> active = app_.pane(app_.activeSide()).activeTab()->plainFolderURL();
    auto pick = [destination = options().destination(), custom = options().customFolder(), active] {
        return RecordingOptions::folder(destination, custom, active);
    };
    const QUrl folder = co_await onWorkPool(std::move(pick));
    if (!self)
        co_return;
    starting_ = false;
    // The windows may have been taken away or the recorder put to use during the wait, so both are
    // tested again.
    if (!windows_ || !recorder_.canStart())
        co_return;

    // These settings are read after the wait, so a change made during the folder check still
    // counts. The destination does not follow such a change, as its settings were copied before.
    recorder_.format = options().format();
    recorder_.frameRate = options().frameRate();
    recorder_.destinationFolder = folder;
    recorder_.cursorSeparate = options().flag(Flag::cursorSeparate);
    recorder_.systemAudio = options().flag(Flag::systemAudio);
    recorder_.microphone = options().flag(Flag::microphone);
    recorder_.micDeviceID = options().micDevice();
    recorder_.camera = options().flag(Flag::camera);
    recorder_.cameraDeviceID = options().cameraDevice();

    // Worked out once and handed on, so the panel, the bubble and the finish handler agree on one
    // rectangle even if the pointer moves to another screen.
    const std::optional<QRectF> rect = areaRect(area);
    const quint64 recording = ++recordings_;
    capturedRect_ = rect;
    captureBegun_ = false;
    // The finish handler holds its own share of the windows. It closes the ones this recording
    // opened even if others have been installed since or the sequence itself is gone.
    std::shared_ptr<RecordingWindows> windows = windows_;
    recorder_.setOnFinished([self, windows, recording, rect](const std::optional<QUrl>& url) {
        // The bubble's place is read before its window goes.
        const std::optional<QRectF> spot = windows->bubbleSpot();
        windows->closePanel();
        windows->hideDimmer();
        windows->hideBubble();
        if (self)
            self->finished(recording, url, rect, spot);
    });

    // Collects the ids of our own windows for the recorder to leave out. The set must be complete
    // before start() is called, which is why the windows go up first.
    QSet<quint32> excluded;
    if (area.kind == RecorderArea::region && options().flag(Flag::dimOutside))
        excluded.unite(windows_->showDimmer(area.rect));
    const std::optional<quint32> panel = windows_->showPanel(recorder_, area, rect, app_.sharedClock());
    // Without the panel the user would have no controls, so the recording is not started. The
    // finish handler will not run, so the dimmer is taken down here; the bubble is not up yet.
    if (!panel) {
        app_.setAlertText(localized(QStringLiteral("Could not open the recording controls.")));
        windows_->closePanel();
        windows_->hideDimmer();
        co_return;
    }
    excluded.insert(*panel);
    // The bubble is placed relative to the recorded rectangle, so without a known rectangle there
    // is no bubble and no camera to attach.
    if (options().flag(Flag::camera) && rect) {
        if (const std::optional<quint32> bubble = windows_->showBubble(*rect))
            excluded.insert(*bubble);
        attachCameraWhenReady(recording);
    }
    recorder_.start(area, kCountdownSeconds, excluded);
}

void RecordingSequence::captureMayBegin()
{
    // The flag makes this happen once per recording, even if the recorder enters the recording
    // phase again. Without a rectangle there is nothing to tell the windows.
    if (!windows_ || captureBegun_ || !capturedRect_ || recorder_.phase().kind != Phase::recording)
        return;
    captureBegun_ = true;
    windows_->captureBegins(*capturedRect_);
}

QCoro::Task<> RecordingSequence::attachCameraWhenReady(quint64 recording)
{
    const QPointer self(this);
    const std::shared_ptr<Clock> clock = app_.sharedClock();
    // The recorder may not have left idle at the first look (its countdown
    // is its own task): only a return to idle after it left ends the wait.
    bool leftIdle = false;
    // The first look comes without a sleep, so 200 looks take 199 pauses of 100 ms, about 19.9
    // seconds, before the wait gives up silently.
    for (int look = 0; look < kCameraLooks; ++look) {
        if (look > 0) {
            co_await clock->sleep(kCameraLookEvery);
            // A higher number means a newer recording has started; its own wait looks after its
            // camera, so this one ends.
            if (!self || recordings_ != recording || !windows_)
                co_return;
        }
        if (QVideoSink* sink = recorder_.cameraSession()) {
            windows_->attachCamera(*sink);
            co_return;
        }
        // A start in flight counts as not idle. Looks that find idle, idle, busy, idle end at the
        // fourth: the first two come before the start, the last after the recording is over.
        const bool idle = recorder_.phase().kind == Phase::idle && !recorder_.startInFlight();
        if (!idle)
            leftIdle = true;
        else if (leftIdle)
            co_return;
    }
}

QCoro::Task<> RecordingSequence::finished(quint64 recording, std::optional<QUrl> url, std::optional<QRectF> rect,
                                          std::optional<QRectF> spot)
{
    const QPointer self(this);
    // Only the newest recording may clear these; an older one finishing late would otherwise wipe
    // the rectangle of the one now running.
    if (recording == recordings_) {
        capturedRect_.reset();
        captureBegun_ = false;
    }
    QString problem;
    // The place is kept only when there is a file, a known area and a bubble that was still up at
    // the end. Otherwise no style is written.
    if (url && rect && spot) {
        // The studio opens the recording with the camera where the user
        // left the bubble: the spot is written before the studio may read.
        const StudioStyle lastUsed = StudioStyle::lastUsed(app_.d());
        // A style already stored for this recording wins over the last used one, and only its
        // camera spot is replaced. The last used style is read beforehand, on the main thread, and
        // copied in.
        auto keep = [recording = *url, lastUsed, centre = spot->center(), area = *rect] {
            const QUrl folder = FileOps::trackFolder();
            StudioStyle style = StudioStyle::load(recording, folder).value_or(lastUsed);
            style.cameraSpot = CameraSpot::nearest(centre, area);
            return StudioStyle::save(style, recording, folder);
        };
        const bool kept = co_await onWorkPool(std::move(keep));
        if (!self)
            co_return;
        if (!kept)
            problem = localized(QStringLiteral("Where the camera sits could not be kept for the studio."));
    }
    // A failure is handled before the file is looked at, so a failed recording is not announced
    // even if it has a URL. Setting the phase to idle ends the failed state once its message has
    // been taken.
    if (recorder_.phase().kind == Phase::failed) {
        app_.setAlertText(recorder_.phase().message);
        recorder_.setPhase(Phase::of(Phase::idle));
        co_return;
    }
    if (url)
        announce(*url, problem);
}

void RecordingSequence::announce(const QUrl& url, const QString& problem)
{
    QStringList warnings = recorder_.warnings();
    if (!problem.isEmpty())
        warnings.append(problem);
    const QString title = localized(QStringLiteral("Recording saved"));
    // Shown before the folder is compared because that branch returns early: when the active tab
    // already shows the folder, this is the only notice that carries the warnings.
    if (!warnings.isEmpty())
        app_.showNotice({.title = title, .text = warnings.join(u'\n'), .action = std::nullopt, .failed = true},
                        kNoticeSeconds);
    if (options().flag(Flag::openStudio))
        app_.toolTabs().openToolTab(ToolTab::Kind::studio, QList<QUrl>{url}, std::nullopt);
    // Removing the file name alone leaves a trailing slash, and fileName() would then be empty in
    // the notice. For /home/films/clip.mp4 the folder becomes /home/films, named "films".
    const QUrl folder = url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
    const QString file = url.fileName();
    TabModel& tab = *app_.pane(app_.activeSide()).activeTab();
    if (FileOps::isSameLocation(folder, tab.url())) {
        // The selection is requested before the reload, so it is waiting when the listing that
        // contains the new file arrives.
        tab.selectWhenLoaded(file);
        tab.reload();
        return;
    }
    QString text = localized(QStringLiteral("%1 — in %2")).arg(file, folder.fileName());
    if (!problem.isEmpty())
        text += u'\n' + problem;
    const QPointer app(&app_);
    // The action may be used later, so it holds a guarded pointer and looks up the active tab when
    // pressed, not when the notice was made.
    AppNotice::Action show{localized(QStringLiteral("Show")), [app, folder, file] {
                               if (!app)
                                   return;
                               TabModel& active = *app->pane(app->activeSide()).activeTab();
                               active.navigate(folder, true);
                               active.selectWhenLoaded(file);
                           }};
    app_.showNotice({.title = title, .text = text, .action = std::move(show), .failed = !problem.isEmpty()},
                    kNoticeSeconds);
}

QCoro::Task<> RecordingSequence::openStudioFromSelection()
{
    const QPointer self(this);
    const TabModel& tab = *app_.pane(app_.activeSide()).activeTab();
    QList<QUrl> selected;
    const DisplayRows& rows = tab.displayItems();
    for (const qsizetype row : tab.selectedRowIndexes()) {
        // The parent row can be among the selected rows but is not an item of the folder, so it is
        // left out.
        if (!rows[row].isParentLink)
            selected.append(rows[row].url);
    }
    // A ".ts" is read to tell a transport stream from source code.
    auto choose = [selected]() -> std::optional<QUrl> {
        // Searches from the end and stops at the first match. For a.mov, notes.txt, b.mp4 it
        // returns b.mp4 without testing the others. The local-file test comes first, so remote
        // URLs are not tested as videos.
        for (auto url = selected.crbegin(); url != selected.crend(); ++url) {
            if (url->isLocalFile() && MediaConvert::isVideo(*url))
                return *url;
        }
        return std::nullopt;
    };
    const std::optional<QUrl> chosen = co_await onWorkPool(std::move(choose));
    if (self && chosen)
        app_.toolTabs().openToolTab(ToolTab::Kind::studio, QList<QUrl>{*chosen}, std::nullopt);
}

} // namespace tarnwick
