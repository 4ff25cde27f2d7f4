#pragma once

#include "capture/transcripts/CallNotesLines.h"
#include "capture/transcripts/CallNotesReply.h"
#include "llm/clients/OllamaClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

class SpeechEngine;

// Turns a recorded call (its microphone and call-audio tracks) or one audio
// or video file into a transcript and notes: the speech engine writes the
// speech down, then the local language model reads the transcript in
// overlapping parts and answers the notes as JSON, merged into one when
// there were several parts. Every language version of a run is kept, so a
// change back is instant.
//
// Contract:
// - `start` stops any run or language change still going (its flag raised,
//   its request cancelled; an older run never writes the job again), then
//   empties `lines`, `notes`, `original` and the versions and starts the
//   run; it returns at once. Without a speech engine the run fails at once
//   with the engine's noModel sentence, nothing else touched. A file source
//   is read from the transcript cache when it holds the file, else heard
//   and cached (an empty transcript never is); the two tracks of a call are
//   heard one after the other, and only both together give "Me"/"Them"
//   lines, the call's shifted by `systemOffset`.
// - While hearing, `progress` is (seconds heard ÷ `duration` + the source's
//   index) ÷ the number of sources, held at 0.99, and `detail` names the
//   engine and both clocks; with `duration` 0 only the first sentence shows
//   and `progress` stays 0. No speech fails with LongTranscriber's noSpeech.
// - Reading part i of n shows `progress` (i + 0.5) ÷ (n + 1), or 0.5 for a
//   single part. A part whose answer gives no notes is skipped; none at all
//   fails the run with "Qwen returned no usable notes. Try again."; an
//   unusable merge keeps the first part's notes. Done: `progress` 1,
//   `phase` ready, then `onDone`.
// - A stop (`cancel`, a newer start, the job's end) ends `idle` without
//   lines, else `ready`, with no message and no `onDone`. Any other failure
//   ends `failed` with its sentence, the fields keeping what they held.
// - `setLanguage` does nothing while the job works or without lines. A
//   language already produced is shown at once; else the first notes are
//   translated (accepted only with the same shape, "Me"/"Them" kept) or,
//   failing that, taken again from the transcript.
// Main thread; `changed` follows every change of a field.
class CallNotesJob : public QObject {
    Q_OBJECT
public:
    enum class Phase { failed, idle, transcribing, summarizing, ready };

    // The speech engine runs use and the name its texts give it
    // ("PocketSphinx", "OpenAI"); `remote` when the sound leaves the
    // computer.
    struct Speech {
        std::shared_ptr<SpeechEngine> engine;
        QString name;
        bool remote = false;
    };
    // Asked at the start of every run, so a changed setting counts.
    using SpeechChoice = std::function<QCoro::Task<Speech>()>;

    // The model server is the one the settings name; `timeouts` bound its
    // requests.
    explicit CallNotesJob(SpeechChoice speech, OllamaClient::Timeouts timeouts = {}, QObject* parent = nullptr);
    ~CallNotesJob() override;

    Phase phase() const { return phase_; }
    // The sentence of a failed run; empty otherwise.
    const QString& failure() const { return failure_; }
    double progress() const { return progress_; }
    const QString& detail() const { return detail_; }
    const std::vector<CallNotes::Line>& lines() const { return lines_; }
    const std::optional<CallNotes::Notes>& notes() const { return notes_; }
    // The language detected in the transcript.
    const std::optional<QString>& spoken() const { return spoken_; }
    // The code chosen for the notes shown, or "auto".
    const QString& notesLanguage() const { return notesLanguage_; }
    // The run's first notes and the language they were written in.
    const std::optional<std::pair<CallNotes::Notes, QString>>& original() const { return original_; }
    // Every version of the run, by the language it is in.
    const std::map<QString, CallNotes::Notes>& byLanguage() const { return byLanguage_; }
    bool works() const { return phase_ == Phase::transcribing || phase_ == Phase::summarizing; }

    void start(const std::optional<QUrl>& mic, const std::optional<QUrl>& system, const std::optional<QUrl>& file,
               double duration, double systemOffset, const QString& language, std::function<void()> onDone);
    void cancel();
    void setLanguage(const QString& code, std::function<void()> onDone);

Q_SIGNALS:
    void changed();

private:
    struct Run;

    static QCoro::Task<> running(QPointer<CallNotesJob> job, std::shared_ptr<Run> run);
    static QCoro::Task<> changing(QPointer<CallNotesJob> job, std::shared_ptr<Run> run);
    static QCoro::Task<std::vector<CallNotes::Line>> hearing(QPointer<CallNotesJob> job, std::shared_ptr<Run> run);
    static QCoro::Task<std::vector<ClipFinder::Segment>> hearingOne(QPointer<CallNotesJob> job,
                                                                    std::shared_ptr<Run> run, QUrl source,
                                                                    int index, int what);
    static QCoro::Task<> summarizing(QPointer<CallNotesJob> job, std::shared_ptr<Run> run, QString language);
    static QCoro::Task<std::optional<CallNotes::Notes>> translating(QPointer<CallNotesJob> job,
                                                                    std::shared_ptr<Run> run,
                                                                    CallNotes::Notes notes, QString key);
    static QCoro::Task<QString> asking(std::shared_ptr<Run> run, QString system, QString user, int tokens);

    // Throws the stop a run takes once it was stopped or replaced.
    static void goOn(const QPointer<CallNotesJob>& job, const Run& run);
    std::shared_ptr<Run> begin();
    bool current(const Run& run) const;
    void endWith(const Run& run, const std::exception& error);
    void setPhase(Phase phase, const QString& failure = {});
    void setProgress(double progress, const QString& detail);
    void setLines(std::vector<CallNotes::Line> lines);
    void setSpoken(std::optional<QString> spoken);
    void publish(const CallNotes::Notes& notes, const QString& language, const QString& key);

    SpeechChoice speech_;
    OllamaClient::Timeouts timeouts_;
    Phase phase_ = Phase::idle;
    QString failure_;
    double progress_ = 0;
    QString detail_;
    std::vector<CallNotes::Line> lines_;
    std::optional<CallNotes::Notes> notes_;
    std::optional<QString> spoken_;
    QString notesLanguage_ = QStringLiteral("auto");
    std::optional<std::pair<CallNotes::Notes, QString>> original_;
    std::map<QString, CallNotes::Notes> byLanguage_;
    std::shared_ptr<Run> run_;
};

} // namespace tarnwick
