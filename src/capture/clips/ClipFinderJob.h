#pragma once

#include "capture/transcripts/ClipProposals.h"
#include "llm/clients/OllamaClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <utility>
#include <vector>

namespace tarnwick {

class CancelFlag;
class RequestCancel;
class SpeechEngine;

// Finds the passages of a video that work as short clips of their own: its
// timed transcript (from the transcript cache, else by transcribing the
// whole file), then the local language model reading it in overlapping
// parts, the clips scored and merged after every part.
//
// Contract:
// - `start` stops any run still going (its flag raised, its request
//   cancelled: an older run never writes the job again), empties `clips`
//   and starts a new run; it returns at once. A run begins by setting its
//   phase: `reading` when the cache holds the video's transcript,
//   `transcribing` otherwise. A transcript heard is written to the cache; an
//   empty one fails the run with LongTranscriber's noSpeech.
// - While transcribing, `progress` is the seconds heard over `duration`
//   (held at 0.99; 0 for an unknown duration) and `detail` names the
//   engine and both clocks. While reading part i of n, `progress` is
//   (i + 0.5) / n; `clips` grows after every part, best first.
// - A run ends `ready` with at least one clip kept, else `failed` with a
//   sentence saying why. A stop (`stop`, a newer `start`, the job's end)
//   ends it `ready` when clips were found, else `idle`, with no message. A
//   failure of the speech engine or the model server fails it with that
//   failure's sentence; `clips` keeps what earlier parts gave, `segments`
//   the transcript last obtained.
// Main thread; `changed` follows every change of a field.
class ClipFinderJob : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, transcribing, reading, ready, failed };

    // The speech engine the run transcribes with and how its detail names
    // it ("on device", "OpenAI").
    struct Speech {
        std::shared_ptr<SpeechEngine> engine;
        QString name;
    };

    // The model server is the one the settings name; `timeouts` bound its
    // requests.
    explicit ClipFinderJob(Speech speech, OllamaClient::Timeouts timeouts = {}, QObject* parent = nullptr);
    ~ClipFinderJob() override;

    Phase phase() const { return phase_; }
    // The sentence of a failed run; empty otherwise.
    const QString& failure() const { return failure_; }
    double progress() const { return progress_; }
    const QString& detail() const { return detail_; }
    const std::vector<ClipFinder::Segment>& segments() const { return segments_; }
    const std::vector<ClipFinder::Clip>& clips() const { return clips_; }

    // `maxSeconds` is the longest clip, 15 to 300, as the callers hold it;
    // `duration` the video's length in seconds, 0 when unknown.
    void start(const QUrl& video, double maxSeconds, double duration);
    void stop();
    // The engine later runs transcribe with (the user may have chosen
    // another since the job was made); a run under way keeps its own.
    void setSpeech(Speech speech) { speech_ = std::move(speech); }
    const Speech& speech() const { return speech_; }

Q_SIGNALS:
    void changed();

private:
    struct Run;

    static QCoro::Task<> running(QPointer<ClipFinderJob> job, std::shared_ptr<Run> run);
    static QCoro::Task<> transcribing(QPointer<ClipFinderJob> job, std::shared_ptr<Run> run);
    static QCoro::Task<> reading(QPointer<ClipFinderJob> job, std::shared_ptr<Run> run);

    bool current(const Run& run) const;
    void setPhase(Phase phase, const QString& failure = {});
    void setProgress(double progress, const QString& detail);
    void setSegments(std::vector<ClipFinder::Segment> segments);
    void setClips(std::vector<ClipFinder::Clip> clips);
    void endStopped();

    Speech speech_;
    OllamaClient::Timeouts timeouts_;
    Phase phase_ = Phase::idle;
    QString failure_;
    double progress_ = 0;
    QString detail_;
    std::vector<ClipFinder::Segment> segments_;
    std::vector<ClipFinder::Clip> clips_;
    std::shared_ptr<Run> run_;
};

} // namespace tarnwick
