#pragma once

#include "capture/studio/CaptionLine.h"
#include "capture/studio/EditMap.h"
#include "capture/studio/StudioCamera.h"
#include "capture/studio/StudioComposition.h"
#include "capture/studio/StudioProject.h"
#include "capture/studio/StudioStyle.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/GIFOptions.h"
#include "media/player/StudioPreviewPlayer.h"
#include "platform/time/Clock.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class SpeechEngine;

// The state behind one studio sheet: the recording and its project, the
// style being edited (look and edit), the phase, the playhead in source
// seconds, the marks of the edit selection, the selected mark, the zooms,
// the captions and the preview player, which plays output seconds of the
// edited video (the edit map converts).
//
// Contract (main thread):
// - Every observed field has a change signal, sent only when a write
//   changes its value (the flag: when it is another object); `project`
//   notifies on every write. Views read and write the fields directly.
// - `restyle` follows every change of the style: a finished export's phase
//   goes back to ready (a failed one stays), and 0.12 s after the last of
//   a burst of calls (each cancels the wait before it) the preview is
//   rebuilt and, with a recording open, the style saved as its side file
//   and as the last used look. A model released meanwhile does nothing.
//   A side file that cannot be written is logged and `notice` says so
//   once, until a write succeeds again; the edit stays in memory and the
//   next restyle writes it again.
// - `rebuildPreview` composes the project with the style off the main
//   thread; only the latest rebuild lands. With the same edit map as the
//   player's item it gives that item the new look and sound in place (a
//   paused player redraws its frame where it stands); otherwise it puts a
//   new item in the player and seeks back to the same source second. A
//   composition's sound is mixed afterwards, off the main thread: the
//   preview plays silent until it is ready, and a look change keeps the
//   sound it had until the new one is.
// - While the player plays, `time` follows its position through the map
//   the item was built with, so the playhead jumps over cuts.
class StudioModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRestyleDelay{120};

    struct Phase {
        enum class Kind { idle, loading, ready, exporting, done, failed };
        Kind kind = Kind::idle;
        QUrl file;       // done: the exported file
        QString message; // failed: the user's sentence

        static Phase idle() { return {}; }
        static Phase loading() { return {Kind::loading, {}, {}}; }
        static Phase ready() { return {Kind::ready, {}, {}}; }
        static Phase exporting() { return {Kind::exporting, {}, {}}; }
        static Phase done(QUrl file) { return {Kind::done, std::move(file), {}}; }
        static Phase failed(QString message) { return {Kind::failed, {}, std::move(message)}; }
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    explicit StudioModel(std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~StudioModel() override;

    // The folder of the recordings' side files ("Recording Tracks").
    static QUrl tracksFolder();
    // A colour as 0xRRGGBB in sRGB, each channel rounded (halves away from
    // zero) and held to 0…255; 0 for an invalid colour.
    static quint32 rgb(const QColor& colour);

    const std::optional<QUrl>& url() const { return url_; }
    void setUrl(std::optional<QUrl> url);
    const std::optional<StudioRender::Project>& project() const { return project_; }
    void setProject(std::optional<StudioRender::Project> project);
    const StudioStyle& style() const { return style_; }
    void setStyle(const StudioStyle& style);
    const Phase& phase() const { return phase_; }
    void setPhase(const Phase& phase);
    double progress() const { return progress_; }
    void setProgress(double progress);
    double time() const { return time_; }
    void setTime(double time);
    const std::shared_ptr<CancelFlag>& flag() const { return flag_; }
    void setFlag(std::shared_ptr<CancelFlag> flag);
    const QList<StudioCamera::Zoom>& allZooms() const { return allZooms_; }
    void setAllZooms(const QList<StudioCamera::Zoom>& zooms);
    const QList<CaptionLine>& transcript() const { return transcript_; }
    void setTranscript(const QList<CaptionLine>& transcript);
    bool transcribing() const { return transcribing_; }
    void setTranscribing(bool transcribing);
    double transcribeProgress() const { return transcribeProgress_; }
    void setTranscribeProgress(double progress);
    const std::optional<QString>& transcribeError() const { return transcribeError_; }
    void setTranscribeError(std::optional<QString> error);
    std::optional<double> markIn() const { return markIn_; }
    void setMarkIn(std::optional<double> mark);
    std::optional<double> markOut() const { return markOut_; }
    void setMarkOut(std::optional<double> mark);
    const std::optional<QUuid>& selectedAnnotation() const { return selectedAnnotation_; }
    void setSelectedAnnotation(std::optional<QUuid> id);

    StudioPreviewPlayer& player() const { return *player_; }
    // The map of the item in the player; none before the first rebuild.
    const std::optional<EditMap>& builtMap() const { return builtMap_; }

    // Opens the recording: its facts, pointer track, camera and captions
    // (read off the main thread), its saved look (else the last used one),
    // the zooms of its clicks; then ready, the preview built and the
    // playhead at the start of the kept part. A file that does not open as
    // a video leaves the url set and the phase failed with the engine's
    // sentence, the project as it was. Throws nothing.
    QCoro::Task<> load(QUrl url);
    // Loads the last file of `files` the studio opens (a video by its
    // extension, a ".ts" file only when it is a transport stream), chosen
    // off the main thread; with none the model stays as it is.
    QCoro::Task<> loadLast(QList<QUrl> files);

    // The speech engine for captions, asked at each transcription; none
    // when no engine is ready (its sentence is shown instead).
    using SpeechSource = std::function<QCoro::Task<std::shared_ptr<SpeechEngine>>()>;
    void setSpeech(SpeechSource source) { speech_ = std::move(source); }
    // Starts captioning the recording and returns at once; nothing without
    // a recording or while one runs. No ready engine: `transcribeError`
    // says so before any cache is read. A cached transcript of the file is
    // taken as it is; else the speech is transcribed (progress to at most
    // 0.99) and cached. The lines become the captions, saved as the
    // recording's side file, switched on in the style and restyled. No
    // speech or a failure: its sentence, the captions unchanged; a raised
    // flag: no sentence.
    void transcribe();
    // Corrects line `index` of the captions (none outside the list), saves
    // them as the recording's side file and restyles.
    void editCaption(qsizetype index, const QString& text);
    // Writes the captions, timed on the edited video, as "<name> Studio.srt"
    // beside the recording (numbered when taken: "<name> Studio 2.srt"),
    // whole and atomically, off the main thread. None without a recording
    // or captions; none, with `transcribeError` saying why, when it cannot
    // be written.
    QCoro::Task<std::optional<QUrl>> exportSRT();

    void restyle();
    QCoro::Task<> rebuildPreview();
    // Moves the playhead to source second `seconds` and the player to the
    // output time the built map (else the current one) gives it.
    void seek(double seconds);
    // The map of the current project (duration 0 without one) and style.
    EditMap editMap() const;
    // Where the kept part ends: the duration, or the end trim when shorter.
    double trimEndTime() const;
    // The recording's duration; 0 without a project.
    double duration() const;

    // Called from any thread by the export engine: the progress lands on
    // the main thread, while the model lives; a model gone by then (the
    // sheet closed during an export) hears nothing.
    static void reportExportProgress(const QPointer<StudioModel>& model, double fraction);

    // The renderer an export runs, as StudioRender::exportProject: blocking,
    // on a work thread; it throws to fail and calls `progress` and
    // `isCancelled` on its own thread.
    using Exporter = std::function<void(const StudioRender::Project& project, const QUrl& destination,
                                        const StudioStyle& style,
                                        const std::optional<MediaConvert::GIFOptions>& gif,
                                        const std::function<void(double)>& progress,
                                        const std::function<bool()>& isCancelled)>;
    void setExporter(Exporter exporter) { exporter_ = std::move(exporter); }
    // GIFs are made at 15 frames a second, unscaled.
    static constexpr MediaConvert::GIFOptions kGIFOptions{15, 1};
    // Where an export of `recording` goes: "<name> Studio.mp4" (".gif"),
    // the name less its last extension, in the recording's folder when
    // that may be written to (asked of the system), else in Movies (made
    // when missing); numbered ("<name> Studio 2.mp4") when taken, so no
    // file is ever replaced. Throws FileOps::NoFreeName, also for a name
    // past the length limit. Blocking; not on the main thread.
    static QUrl exportDestination(const QUrl& recording, bool gif);
    // Renders the edited recording (its captions as edited) as a new MP4,
    // or a GIF, named by exportDestination: at once the phase is
    // exporting, with a new flag and the progress at 0; then done with the
    // file, failed with the engine's sentence, or ready again when the
    // flag was raised. The renderer's own rule keeps a failed or stopped
    // export from leaving anything at the destination; nothing here
    // removes a file. Nothing without a project, or while one runs.
    // Throws nothing.
    QCoro::Task<> exportVideo(bool gif);

    // The edit (source seconds throughout).
    // The span between the marks (the playhead for a missing end), when
    // longer than 0.1 s.
    std::optional<TimeSpan> selection() const;
    void cutSelection();
    void setSpeed(double rate);
    void speedUpPauses();
    void removeCut(const TimeSpan& cut);
    void removeSpeed(const SpeedSpan& speed);
    void toggleZoom(const StudioCamera::Zoom& zoom);
    // Whether the zoom plays: zooms are on and its start, to a tenth of a
    // second (halves away from zero), is not among the skipped ones.
    bool zoomInEffect(const StudioCamera::Zoom& zoom) const;
    // The zooms of the recording that play; 0 with zooms off.
    qsizetype activeZoomCount() const;
    void addAnnotation(StudioMark::Kind kind, std::optional<QString> imagePath = std::nullopt);
    void updateAnnotation(const StudioMark& mark);
    void removeAnnotation(const QUuid& id);
    // Whether a cut holds the segment's midpoint (start ≤ mid < end).
    bool isCut(double start, double end) const;
    // Restores a cut segment (every cut holding its midpoint goes), else
    // cuts it out as given.
    void toggleCut(double start, double end);

Q_SIGNALS:
    void urlChanged();
    void projectChanged();
    void styleChanged();
    void phaseChanged();
    void progressChanged();
    void timeChanged();
    void flagChanged();
    void allZoomsChanged();
    void transcriptChanged();
    void transcribingChanged();
    void transcribeProgressChanged();
    void transcribeErrorChanged();
    void markInChanged();
    void markOutChanged();
    void selectedAnnotationChanged();
    // A sentence the user should see once (a failed save).
    void notice(const QString& sentence);

private:
    QCoro::Task<> transcribing(QPointer<StudioModel> self, QUrl recording, double duration,
                               std::shared_ptr<CancelFlag> flag);
    QCoro::Task<> restyleLater(QPointer<StudioModel> self, std::shared_ptr<CancelFlag> cancelled);
    QCoro::Task<> save(QPointer<StudioModel> self);
    QCoro::Task<> prepareSound(QPointer<StudioModel> self, std::weak_ptr<PreviewItem> item,
                               StudioRender::StudioComposition composition);
    void playerTicked(double outputSeconds);
    void editStyle(const StudioStyle& style);
    static Exporter renderer();

    std::shared_ptr<Clock> clock_;
    std::optional<QUrl> url_;
    std::optional<StudioRender::Project> project_;
    StudioStyle style_;
    Phase phase_;
    double progress_ = 0;
    double time_ = 0;
    std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();
    QList<StudioCamera::Zoom> allZooms_;
    QList<CaptionLine> transcript_;
    bool transcribing_ = false;
    double transcribeProgress_ = 0;
    std::optional<QString> transcribeError_;
    std::optional<double> markIn_;
    std::optional<double> markOut_;
    std::optional<QUuid> selectedAnnotation_;

    StudioPreviewPlayer* player_;
    std::shared_ptr<CancelFlag> restyleTask_;
    std::optional<EditMap> builtMap_;
    // The item the last rebuild put in the player.
    std::weak_ptr<PreviewItem> builtItem_;
    quint64 rebuilds_ = 0;
    // The composition the item's sound was (or is being) mixed from, and
    // the flag that stops that mix.
    std::optional<StudioRender::StudioComposition> mixedFrom_;
    std::shared_ptr<CancelFlag> soundTask_;
    bool saveFailureShown_ = false;
    SpeechSource speech_;
    Exporter exporter_ = renderer();
};

} // namespace tarnwick
