#pragma once

#include "capture/callnotes/CallNotesFiles.h"
#include "capture/callnotes/CallNotesJob.h"
#include "capture/calls/CallRecorder.h"
#include "ui/deck/DeckHead.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;
class TabModel;

// What the Call Notes page holds and does, whether it is a sheet or a tool
// tab: its own recorder and notes job, the recording it finished, the notes
// file it wrote, the problem line, the copy feedback, and the settings it
// reads and writes ("callMic", "callSystem", "callFolder", "notesLanguage").
//
// Contract:
// - The page works on a file when one was picked among the sources and the
//   mode is "This file" and no recording exists; else it records. It is
//   busy while the recorder starts, records or saves, or the job works.
// - A recording stopped into the save folder is taken notes of at once;
//   notes that are ready are written beside the recording or the file and
//   the recorder's separate tracks are removed. A failed or stopped job
//   saves nothing and keeps the tracks for another try.
// - A new notes language is applied to notes on screen: the job changes
//   them and the notes file is written again (CallNotes::writeNotes keeps a
//   file edited since). A job that ends with notes in another language sets
//   the setting to it.
// - `close` (the page's end, the tab's stop) stops the job and discards a
//   recording under way with its work folder; destroying the page does the
//   same. Recorder failures and a failed save go to the problem line.
// Main thread; `changed` follows every change the page shows.
class CallNotesPage : public QObject {
    Q_OBJECT
public:
    // What the page needs of the window around it.
    struct Host {
        // toolSources of the page's place.
        std::function<QList<QUrl>()> sources;
        // The pane tab that lists results: the tool's source tab while it
        // exists, else the active pane's active tab.
        std::function<TabModel*()> resultTab;
        // Brings the tool's pane to the front; nothing for a sheet.
        std::function<void()> frontSourceSide;
        std::function<void()> dismiss;
        // The save folder asked for ("Save Here"), starting in the given one.
        std::function<QCoro::Task<std::optional<QUrl>>(QUrl)> chooseFolder;
        // The clipboard's plain text.
        std::function<void(const QString&)> copy;
    };

    struct Services {
        std::function<std::unique_ptr<CallRecorder>()> recorder;
        CallNotesJob::SpeechChoice speech;
        // Whether the speech engine in effect sends the sound away.
        std::function<QCoro::Task<bool>()> remote;
        OllamaClient::Timeouts timeouts;
        int copiedMilliseconds = 1600;

        // The recorder of the sound server, the speech engine the settings
        // choose.
        static Services standard();
    };

    enum class Main { startRecording, stopAndTakeNotes, takeNotesOnFile, takeNotesOnRecording, showFiles };
    struct MainButton {
        Main action;
        QString title;
        QString symbol;
        bool enabled;
        bool operator==(const MainButton&) const = default;
    };
    enum class Status { starting, saving, recording, working, notes, close };

    CallNotesPage(Host host, Services services, QObject* parent = nullptr);
    ~CallNotesPage() override;

    CallRecorder& recorder() const { return *recorder_; }
    CallNotesJob& job() const { return *job_; }

    bool useMic() const;
    void setUseMic(bool on);
    bool useSystem() const;
    void setUseSystem(bool on);
    QUrl saveFolder() const;
    // The setting, "auto" for the language of the call.
    QString notesLanguage() const;

    const std::optional<QUrl>& file() const { return file_; }
    bool useFile() const { return useFile_; }
    void setUseFile(bool on);
    const std::optional<CallRecorder::Recording>& recording() const { return recording_; }
    const std::optional<CallNotes::Written>& savedNotes() const { return savedNotes_; }
    const std::optional<QString>& problem() const { return problem_; }
    bool showTranscript() const { return showTranscript_; }
    void setShowTranscript(bool open);
    bool copied() const { return copied_; }
    double fileDuration() const { return fileDuration_; }
    // Whether the speech engine in effect sends the sound away.
    bool remote() const { return remote_; }

    bool usesFile() const;
    bool busy() const;
    bool recorderIs(CallRecorder::Phase::Kind kind) const { return recorder_->phase().kind == kind; }
    // The job's language, else the two letters of the spoken one, else en.
    QString notesLanguageCode() const;
    static QString languageCode(const QString& jobLanguage, const std::optional<QString>& spoken);
    DeckHead head() const;
    MainButton mainButton() const;
    Status status() const;
    // "Saved “…”", or empty without a saved file.
    QString savedLine() const;
    QString privacyLine() const;
    // What the progress card says of the hearing, naming its engine.
    QString progressNote() const;
    // The notes as the copy puts them on the clipboard: no transcript.
    QString copiedText() const;

    // Picks the file among the sources once, off the main thread.
    void pickInitialFile();
    void startRecording();
    void cancelRecording();
    void stopAndTakeNotes();
    void takeNotes();
    void stopJob();
    void copyNotes();
    void showFiles();
    void dismiss();
    void chooseLanguage(const QString& code);
    void chooseFolder();
    // Stops everything the page runs: the job, and a recording (discarded
    // with its work folder).
    void close();

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> picking(QPointer<CallNotesPage> page, QList<QUrl> sources);
    static QCoro::Task<> starting(QPointer<CallNotesPage> page, bool mic, bool system);
    static QCoro::Task<> stopping(QPointer<CallNotesPage> page, QUrl folder);
    static QCoro::Task<> takingOnFile(QPointer<CallNotesPage> page, QUrl file);
    static QCoro::Task<> saving(QPointer<CallNotesPage> page, QUrl source, QDateTime started,
                                std::optional<CallNotes::Written> replacing, double duration, bool removeTracks);
    static QCoro::Task<> choosing(QPointer<CallNotesPage> page, QUrl start);
    static QCoro::Task<> askingRemote(QPointer<CallNotesPage> page);

    void takeNotesOn(const CallRecorder::Recording& recording);
    void notesReadyFor(const std::optional<CallRecorder::Recording>& recording, const QUrl& source);
    void followJobLanguage();
    void setProblem(std::optional<QString> problem);
    void reloadResults() const;

    Host host_;
    Services services_;
    Defaults& defaults_;
    std::unique_ptr<CallRecorder> recorder_;
    std::unique_ptr<CallNotesJob> job_;
    std::optional<QUrl> file_;
    bool useFile_ = true;
    std::optional<CallRecorder::Recording> recording_;
    std::optional<CallNotes::Written> savedNotes_;
    std::optional<QString> problem_;
    bool showTranscript_ = false;
    bool copied_ = false;
    double fileDuration_ = 0;
    bool remote_ = false;
    bool picked_ = false;
    CallNotesJob::Phase lastPhase_ = CallNotesJob::Phase::idle;
};

} // namespace tarnwick
