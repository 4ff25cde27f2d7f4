/*
 * Carries a call from sound to a notes file. A recording runs through startRecording,
 * stopAndTakeNotes, takeNotesOn, notesReadyFor and saving; a picked file joins that path through
 * takeNotes and takingOnFile. Slow work sits in static coroutines that hold the page by QPointer
 * and test it after the wait, because the page may be destroyed meanwhile. Results land in the
 * page's fields, and `changed` tells the views to ask head, status and mainButton again, which
 * compute their answers from the recorder, the job and those fields.
 */
#include "ui/callnotes/CallNotesPage.h"

#include "capture/calls/CallSettings.h"
#include "capture/transcripts/CallNotesMarkdown.h"
#include "capture/transcripts/RunStop.h"
#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "state/settings/SpeechEngineChoice.h"
#include "ui/kit/SignalColors.h"

#include <QPointer>
#include <QTimer>

#include <variant>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Kind = CallRecorder::Phase::Kind;
using JobPhase = CallNotesJob::Phase;

namespace {

QString sentenceOf(const std::exception& error) { return RunStop::sentenceOf(error); }

} // namespace

CallNotesPage::Services CallNotesPage::Services::standard()
{
    Services services;
    services.recorder = [] { return std::make_unique<CallRecorder>(); };
    services.speech = [] { return callNotesSpeech(Defaults::standard()); };
    services.remote = [] { return callNotesHearsRemotely(Defaults::standard()); };
    return services;
}

// The parameter `services` is already moved from when the recorder and the job are made, so both
// read services_, which must stay declared ahead of them.
CallNotesPage::CallNotesPage(Host host, Services services, QObject* parent)
    : QObject(parent)
    , host_(std::move(host))
    , services_(std::move(services))
    , defaults_(Defaults::standard())
    , recorder_(services_.recorder())
    , job_(std::make_unique<CallNotesJob>(services_.speech, services_.timeouts))
{
    connect(recorder_.get(), &CallRecorder::phaseChanged, this, &CallNotesPage::changed);
    connect(recorder_.get(), &CallRecorder::startedAtChanged, this, &CallNotesPage::changed);
    // The setting is brought in line first, so a view that reads notesLanguage() on `changed` sees
    // the language the job ended with.
    connect(job_.get(), &CallNotesJob::changed, this, [this] {
        followJobLanguage();
        Q_EMIT changed();
    });
    // Without this service remote_ stays false and the page names the local engine; with it,
    // remote_ is false until the answer comes.
    if (services_.remote)
        askingRemote(this);
}

CallNotesPage::~CallNotesPage() = default;

bool CallNotesPage::useMic() const { return CallSettings::recordsMic(defaults_); }

void CallNotesPage::setUseMic(bool on)
{
    CallSettings::setRecordsMic(defaults_, on);
    Q_EMIT changed();
}

bool CallNotesPage::useSystem() const { return CallSettings::recordsSystem(defaults_); }

void CallNotesPage::setUseSystem(bool on)
{
    CallSettings::setRecordsSystem(defaults_, on);
    Q_EMIT changed();
}

QUrl CallNotesPage::saveFolder() const { return CallSettings::folder(defaults_); }

QString CallNotesPage::notesLanguage() const { return CallSettings::notesLanguage(defaults_); }

void CallNotesPage::setUseFile(bool on)
{
    if (useFile_ == on)
        return;
    useFile_ = on;
    Q_EMIT changed();
}

void CallNotesPage::setShowTranscript(bool open)
{
    if (showTranscript_ == open)
        return;
    showTranscript_ = open;
    Q_EMIT changed();
}

// A finished recording outranks the file: recording_ is not cleared once set, so from then on
// useFile_ has no effect here.
bool CallNotesPage::usesFile() const { return file_ && useFile_ && !recording_; }

bool CallNotesPage::busy() const
{
    const Kind kind = recorder_->phase().kind;
    return kind == Kind::starting || kind == Kind::recording || kind == Kind::saving || job_->works();
}

QString CallNotesPage::notesLanguageCode() const { return languageCode(job_->notesLanguage(), job_->spoken()); }

// Only "auto" looks at what was heard: "de" gives "de" whatever the call's language, "auto" with
// "pt-BR" gives "pt", and "auto" with nothing heard gives "en".
QString CallNotesPage::languageCode(const QString& jobLanguage, const std::optional<QString>& spoken)
{
    if (jobLanguage != u"auto")
        return jobLanguage;
    if (spoken)
        return spoken->left(2);
    return u"en"_s;
}

DeckHead CallNotesPage::head() const
{
    DeckHead head;
    const auto state = [&head](const QString& text, const QColor& colour) {
        head.state = pseudoMarked(localized(text));
        head.stateColor = colour;
    };
    // The recorder is asked before the job, which may still hold a phase from earlier work that
    // would mask a recording under way. An idle job leaves the state unset.
    const Kind kind = recorder_->phase().kind;
    // A recorder getting ready has no word of its own.
    if (kind == Kind::starting || kind == Kind::saving) {
        state(u"SAVING"_s, signalOrange());
        return head;
    }
    if (kind == Kind::recording) {
        state(u"RECORDING"_s, Theme::danger());
        return head;
    }
    switch (job_->phase()) {
    case JobPhase::idle: break;
    case JobPhase::transcribing: state(u"LISTENING"_s, signalOrange()); break;
    case JobPhase::summarizing: state(u"READING"_s, signalOrange()); break;
    case JobPhase::ready: state(u"NOTES READY"_s, doneGreen()); break;
    case JobPhase::failed: state(u"FAILED"_s, Theme::danger()); break;
    }
    return head;
}

CallNotesPage::MainButton CallNotesPage::mainButton() const
{
    // The order decides. A recording under way must be stoppable, so it comes first and ignores
    // busy(). Notes at hand come before another run on the same source. A recording_ without notes
    // offers the retry after a failed or stopped job, disabled while the job still works. Starting
    // comes last and needs at least one source switched on.
    if (recorderIs(Kind::recording))
        return {Main::stopAndTakeNotes, localized(u"Stop & take notes"_s), u"stop.fill"_s, true};
    if (job_->notes())
        return {Main::showFiles, localized(u"Show files"_s), u"folder"_s, true};
    if (usesFile())
        return {Main::takeNotesOnFile, localized(u"Take notes"_s), u"sparkles"_s, !busy()};
    if (recording_)
        return {Main::takeNotesOnRecording, localized(u"Take notes"_s), u"sparkles"_s, !busy()};
    return {Main::startRecording, localized(u"Start recording"_s), u"record.circle"_s,
            (useMic() || useSystem()) && !busy()};
}

CallNotesPage::Status CallNotesPage::status() const
{
    switch (recorder_->phase().kind) {
    case Kind::starting: return Status::starting;
    case Kind::saving: return Status::saving;
    case Kind::recording: return Status::recording;
    case Kind::failed:
    case Kind::idle: break;
    }
    if (job_->works())
        return Status::working;
    if (job_->notes())
        return Status::notes;
    return Status::close;
}

QString CallNotesPage::savedLine() const
{
    if (!savedNotes_)
        return {};
    return localized(u"Saved “%1”"_s).arg(displayName(savedNotes_->file));
}

QString CallNotesPage::privacyLine() const
{
    // Notes always come from the model server on this computer; only the
    // hearing may leave it.
    if (remote_)
        return localized(u"Audio sent to OpenAI for transcription · Notes by Qwen on this computer"_s);
    return localized(u"On this computer · PocketSphinx and Qwen · No uploads"_s);
}

QString CallNotesPage::progressNote() const
{
    return localized(u"%1 writes the speech down, then Qwen pulls out the gist."_s)
        .arg(remote_ ? u"OpenAI"_s : u"PocketSphinx"_s);
}

QString CallNotesPage::copiedText() const
{
    QString title = localized(u"Notes"_s);
    if (recording_)
        title = nameWithoutExtension(recording_->combined);
    else if (file_)
        title = nameWithoutExtension(*file_);
    // Without a recording the date is the moment of copying, and the length is the one
    // takingOnFile measured.
    const QDateTime date = recording_ ? recording_->started : QDateTime::currentDateTime();
    const double duration = recording_ ? recording_->duration : fileDuration_;
    return CallNotes::markdown(job_->notes(), {}, title, date, notesLanguageCode(), duration);
}

void CallNotesPage::pickInitialFile()
{
    if (picked_)
        return;
    // Set before the wait and whatever comes of it, so a second call does not look again, even
    // after an empty result.
    picked_ = true;
    picking(this, host_.sources ? host_.sources() : QList<QUrl>{});
}

QCoro::Task<> CallNotesPage::picking(QPointer<CallNotesPage> page, QList<QUrl> sources)
{
    // A ".ts" is read to tell a transport stream: not on the main thread.
    const auto pick = [sources] { return CallNotes::pickMedia(sources); };
    const std::optional<QUrl> picked = co_await onWorkPool(pick);
    if (!page || !picked)
        co_return;
    page->file_ = picked;
    Q_EMIT page->changed();
}

void CallNotesPage::startRecording()
{
    setProblem(std::nullopt);
    starting(this, useMic(), useSystem());
}

QCoro::Task<> CallNotesPage::starting(QPointer<CallNotesPage> page, bool mic, bool system)
{
    std::optional<QString> failure;
    try {
        QCoro::Task<> start = page->recorder_->start(mic, system);
        co_await start;
    } catch (const std::exception& error) {
        // The page can be gone by now, so only the sentence is kept; the page is tested below
        // before the problem is shown.
        failure = sentenceOf(error);
    }
    if (page && failure)
        page->setProblem(failure);
}

void CallNotesPage::cancelRecording() { recorder_->discard(); }

// The folder is read at the press and copied into the coroutine, so a setting changed later does
// not move this recording.
void CallNotesPage::stopAndTakeNotes() { stopping(this, saveFolder()); }

QCoro::Task<> CallNotesPage::stopping(QPointer<CallNotesPage> page, QUrl folder)
{
    std::optional<CallRecorder::Recording> stopped;
    std::optional<QString> failure;
    try {
        QCoro::Task<CallRecorder::Recording> stop = page->recorder_->stop(folder);
        stopped = co_await stop;
    } catch (const std::exception& error) {
        failure = sentenceOf(error);
    }
    if (!page)
        co_return;
    if (failure) {
        page->setProblem(failure);
        co_return;
    }
    // Stored before the job starts, so that takeNotes() finds the recording again if the job fails
    // or is stopped.
    page->recording_ = stopped;
    Q_EMIT page->changed();
    page->takeNotesOn(*stopped);
}

void CallNotesPage::takeNotes()
{
    // For a recording this is a further try, as stopping() makes the first one itself.
    if (usesFile()) {
        takingOnFile(this, *file_);
        return;
    }
    if (recording_)
        takeNotesOn(*recording_);
}

void CallNotesPage::takeNotesOn(const CallRecorder::Recording& recording)
{
    // The callback outlives this call, so it holds its own copy of the recording and a guarded
    // pointer. The two tracks are given here and the file slot stays empty; takingOnFile does the
    // reverse.
    QPointer<CallNotesPage> page(this);
    job_->start(recording.mic, recording.system, std::nullopt, recording.duration, recording.systemOffset,
                notesLanguage(), [page, recording] {
                    if (page)
                        page->notesReadyFor(recording, recording.combined);
                });
}

QCoro::Task<> CallNotesPage::takingOnFile(QPointer<CallNotesPage> page, QUrl file)
{
    const auto measure = [file] { return CallNotes::mediaDuration(file); };
    const double duration = co_await onWorkPool(measure);
    if (!page)
        co_return;
    // Kept in the page because notesReadyFor, copiedText and chooseLanguage need the length later
    // without measuring the file again.
    page->fileDuration_ = duration;
    QPointer<CallNotesPage> held(page);
    page->job_->start(std::nullopt, std::nullopt, file, duration, 0, page->notesLanguage(), [held, file] {
        if (held)
            held->notesReadyFor(std::nullopt, file);
    });
}

// This is the first save of a run, so no earlier file is replaced, and only a recording has
// separate tracks to remove. Notes on a file are dated at the moment they are ready.
void CallNotesPage::notesReadyFor(const std::optional<CallRecorder::Recording>& recording, const QUrl& source)
{
    const QDateTime started = recording ? recording->started : QDateTime::currentDateTime();
    const double duration = recording ? recording->duration : fileDuration_;
    saving(this, source, started, std::nullopt, duration, recording.has_value());
}

QCoro::Task<> CallNotesPage::saving(QPointer<CallNotesPage> page, QUrl source, QDateTime started,
                                    std::optional<CallNotes::Written> replacing, double duration, bool removeTracks)
{
    // Composed before the wait, on the main thread. The pool works on copies and touches neither
    // page nor job, so later changes to the job cannot mix into this text.
    const QString text = CallNotes::markdown(page->job_->notes(), page->job_->lines(), nameWithoutExtension(source),
                                             started, page->notesLanguageCode(), duration);
    const auto write = [text, source, replacing]() -> std::variant<CallNotes::Written, QString> {
        try {
            return CallNotes::writeNotes(text, source, replacing);
        } catch (const std::exception& error) {
            return sentenceOf(error);
        }
    };
    const std::variant<CallNotes::Written, QString> written = co_await onWorkPool(write);
    if (!page)
        co_return;
    if (const auto* file = std::get_if<CallNotes::Written>(&written)) {
        page->savedNotes_ = *file;
        Q_EMIT page->changed();
    } else {
        page->setProblem(std::get<QString>(written));
    }
    page->reloadResults();
    // The separate tracks served the notes; the combined recording stays.
    if (removeTracks)
        page->recorder_->cleanUp();
}

void CallNotesPage::stopJob() { job_->cancel(); }

void CallNotesPage::copyNotes()
{
    if (host_.copy)
        host_.copy(copiedText());
    copied_ = true;
    Q_EMIT changed();
    // Every press has its timer; the first to end turns the label back.
    QTimer::singleShot(services_.copiedMilliseconds, this, [this] {
        // With 1600 ms and presses at 0 and 1000 ms, the timer ending at 1600 clears the flag, and
        // the one ending at 2600 finds it clear and emits nothing.
        if (!copied_)
            return;
        copied_ = false;
        Q_EMIT changed();
    });
}

void CallNotesPage::showFiles()
{
    if (!savedNotes_)
        return;
    // The folder is opened before the file is marked for selection, as the selection belongs to
    // the new listing. Without a tab the page is still dismissed.
    if (TabModel* tab = host_.resultTab ? host_.resultTab() : nullptr) {
        tab->navigate(fileURL(parentPath(savedNotes_->file)), true);
        tab->selectWhenLoaded(lastPathComponent(savedNotes_->file));
    }
    if (host_.frontSourceSide)
        host_.frontSourceSide();
    dismiss();
}

void CallNotesPage::dismiss()
{
    if (host_.dismiss)
        host_.dismiss();
}

void CallNotesPage::chooseLanguage(const QString& code)
{
    // Written even when there are no notes yet, so the next run uses it. It must precede the job's
    // change, because followJobLanguage compares the job's language with this setting.
    CallSettings::setNotesLanguage(defaults_, code);
    Q_EMIT changed();
    if (!job_->notes() || job_->notesLanguage() == code)
        return;
    // Source, length and date are fixed at the time of the choice, while savedNotes_ is read in
    // the callback, so the rewrite replaces the file saved last.
    std::optional<QUrl> source = recording_ ? std::optional(recording_->combined) : file_;
    const double duration = recording_ ? recording_->duration : fileDuration_;
    const QDateTime started = recording_ ? recording_->started : QDateTime::currentDateTime();
    QPointer<CallNotesPage> page(this);
    job_->setLanguage(code, [page, source, duration, started] {
        if (page && source)
            saving(page, *source, started, page->savedNotes_, duration, false);
    });
}

void CallNotesPage::chooseFolder() { choosing(this, saveFolder()); }

QCoro::Task<> CallNotesPage::choosing(QPointer<CallNotesPage> page, QUrl start)
{
    if (!page->host_.chooseFolder)
        co_return;
    QCoro::Task<std::optional<QUrl>> asking = page->host_.chooseFolder(start);
    const std::optional<QUrl> chosen = co_await asking;
    if (!page || !chosen)
        co_return;
    CallSettings::setFolder(page->defaults_, chosen->toLocalFile());
    Q_EMIT page->changed();
}

QCoro::Task<> CallNotesPage::askingRemote(QPointer<CallNotesPage> page)
{
    QCoro::Task<bool> asking = page->services_.remote();
    const bool remote = co_await asking;
    if (!page || page->remote_ == remote)
        co_return;
    page->remote_ = remote;
    Q_EMIT page->changed();
}

void CallNotesPage::close()
{
    job_->cancel();
    const Kind kind = recorder_->phase().kind;
    // Nobody is left to stop a recording once the page is gone: it is
    // discarded with its work folder.
    if (kind == Kind::starting || kind == Kind::recording || kind == Kind::saving)
        recorder_->discard();
}

void CallNotesPage::followJobLanguage()
{
    // Acts only on entry to a phase. After chooseLanguage has written a new setting, a signal
    // arriving while the job is still in `ready` would otherwise put the old language back.
    const JobPhase phase = job_->phase();
    if (phase == lastPhase_)
        return;
    lastPhase_ = phase;
    // Say the notes are in "en" and "de" is chosen: if the change fails and the job still reports
    // "en", the setting returns to "en" and matches the notes shown. A job without notes leaves
    // the setting alone. The caller emits `changed` next, so none is sent here.
    if ((phase == JobPhase::ready || phase == JobPhase::failed) && job_->notes()
        && job_->notesLanguage() != notesLanguage())
        CallSettings::setNotesLanguage(defaults_, job_->notesLanguage());
}

void CallNotesPage::setProblem(std::optional<QString> problem)
{
    // An equal value is silent, so clearing a line that is already empty redraws nothing.
    if (problem_ == problem)
        return;
    problem_ = std::move(problem);
    Q_EMIT changed();
}

void CallNotesPage::reloadResults() const
{
    if (TabModel* tab = host_.resultTab ? host_.resultTab() : nullptr)
        tab->reload();
}

} // namespace tarnwick
