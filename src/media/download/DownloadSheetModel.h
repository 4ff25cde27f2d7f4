#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/ToolTab.h"
#include "media/download/SignInBrowser.h"
#include "media/download/VideoDownload.h"
#include "media/download/VideoDownloader.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;
class TabModel;

namespace DownloadSheet {

// The settings the sheet keeps between openings.
inline const QString kAudioMP3Key = QStringLiteral("downloadAudioMP3");
inline const QString kSplitAfterKey = QStringLiteral("splitAfterDownload");
inline const QString kSignInBrowserKey = QStringLiteral("videoSignInBrowser");

// The qualities the sheet offers, in the order of its switch.
inline constexpr std::array<VideoDownload::Quality::Value, 3> kQualities{
    VideoDownload::Quality::best, VideoDownload::Quality::p1080, VideoDownload::Quality::p720};

// What the sheet stands on, handed in by whoever shows it; every answer is
// asked again at each use, as the panes change while the sheet is open.
struct Host {
    // The tool tab hosting the sheet; none for the sheet over the window.
    QPointer<ToolTab> tool;
    // The active tab of the active pane.
    std::function<TabModel*()> activeTab;
    // A pane's tabs in display order.
    std::function<QList<TabModel*>(PaneSide)> tabs;
    // Opens a tool as a tab with these sources, on the side when given.
    std::function<void(ToolTab::Kind, QList<QUrl>, std::optional<PaneSide>)> openToolTab;
    // Told every change of the running flag (the tool tab's busy hook).
    std::function<void(bool)> busyChanged;
    // Closes what shows the sheet.
    std::function<void()> dismiss;
};

// What the sheet works with; each left empty takes the process's own.
struct Services {
    Defaults* defaults = nullptr;  // Defaults::standard()
    // The folders yt-dlp and ffmpeg are looked for in; asked off the main
    // thread at each lookup. MediaConvert::toolFolders.
    std::function<QStringList()> toolFolders;
};

// A piece of the site line under the link, in its ink.
struct SitePiece {
    enum class Ink { dim, text, plain };
    QString text;
    Ink ink;
    friend bool operator==(const SitePiece&, const SitePiece&) = default;
};

// One chip of the compact form's "From" row.
struct SiteChip {
    QString title;
    bool highlighted;
    friend bool operator==(const SiteChip&, const SiteChip&) = default;
};

} // namespace DownloadSheet

// The download video sheet without its widgets: the link, the format and
// quality, the job and what is derived from them, and the actions behind
// both of its forms.
//
// Contract:
// - Main thread; `changed` follows every write that changes something,
//   every change of the job, and every answer of a lookup.
// - Nothing here waits on a disk: whether yt-dlp is installed and which
//   sign-in browsers are, are asked on the work pool (refresh: at once,
//   on `refresh`, when the application becomes active, and every 2 s while
//   yt-dlp is known to be missing) and land as they arrive. Until the first
//   answer yt-dlp counts as installed, so no setup card flashes.
// - A start does nothing while a download runs or a start is on its way,
//   without yt-dlp or without a web link (no message: the status line
//   says why). Otherwise the programs are looked up afresh, and the job
//   starts with the link as typed, the quality (sound for an audio
//   download), the destination folder, the stored sign-in browser and the
//   MP3 flag; a completion watch then selects the new file, once the job
//   ended `done`, in the tab whose folder it went to, if that tab lives.
// - On each change of the job's state: the split-video tool opens on a
//   finished video when asked for (not after an audio download), on the side
//   whose pane holds the hosting tool tab (the modal sheet: the first side
//   with a folder tab); then the busy hook hears the running flag.
// - Settings are the store's "downloadAudioMP3", "splitAfterDownload" and
//   "videoSignInBrowser", read at each use.
class DownloadSheetModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEnginePoll{2000};

    explicit DownloadSheetModel(DownloadSheet::Host host, DownloadSheet::Services services = {},
                                QObject* parent = nullptr);
    ~DownloadSheetModel() override;

    // Asks again whether yt-dlp and the sign-in browsers are installed.
    void refresh();

    bool hosted() const { return host_.tool != nullptr; }
    ToolTab* tool() const { return host_.tool; }
    VideoDownloader& downloader() { return downloader_; }
    const VideoDownloader& downloader() const { return downloader_; }

    const QString& link() const { return link_; }
    void setLink(const QString& link);
    VideoDownload::Quality quality() const { return quality_; }
    // Only the qualities of kQualities are kept; another is ignored.
    void setQuality(VideoDownload::Quality quality);
    // The quality switch's index: quality's place in kQualities, else 0.
    int qualityIndex() const;
    void setQualityIndex(int index);
    bool audioOnly() const { return audioOnly_; }
    // The format cards' action: ignored while running.
    void chooseAudioOnly(bool audioOnly);
    bool audioMP3() const;
    void setAudioMP3(bool mp3);
    bool splitAfter() const;
    void setSplitAfter(bool split);
    QString signInBrowser() const;
    // "Signed in via Chrome"; an id set by hand shows as itself.
    QString signedInLine() const;
    bool showDetails() const { return showDetails_; }
    void setShowDetails(bool show);
    bool showPath() const { return showPath_; }
    void togglePath();

    bool running() const { return downloader_.isRunning(); }
    bool engineInstalled() const { return engine_.value_or(true); }
    // The first lookup has answered.
    bool engineKnown() const { return engine_.has_value(); }
    // The link names an http or https host.
    bool linkValid() const;
    std::optional<VideoDownload::Site> detectedSite() const;
    // The download button and the compact buttons.
    bool canDownload() const;
    // The job ended done without a note.
    bool finishedCleanly() const;
    // The folder a download goes to: the tool's source tab while it lives,
    // else the active tab; its plain folder, else the home folder.
    QUrl destinationFolder() const;
    QString destinationName() const;
    // "SETUP NEEDED", "DOWNLOADING", "DONE", "FAILED"; none while idle.
    std::optional<QString> statusWord() const;
    // The footer's line: "Setup required", the failure's pointer, "Saved
    // <name>", "Will save to <folder>" or "Paste a link to start".
    QString statusLine() const;
    // The failure's message; the note of a finished download; the name of
    // the saved file.
    std::optional<QString> failure() const;
    std::optional<QString> note() const;
    std::optional<QString> savedName() const;
    // "Saved <name>" after a finished download.
    std::optional<QString> savedLine() const;
    // The first three installed browsers, when the job failed for want of a
    // sign-in; otherwise none.
    QList<VideoDownload::SignInBrowser> signInOffer() const;
    static QString signInTitle(const VideoDownload::SignInBrowser& browser);
    QString installCommand() const;

    // The deck's site line and the compact form's chips, for the detected site.
    QList<DownloadSheet::SitePiece> siteLine() const;
    QList<DownloadSheet::SiteChip> siteChips() const;

    // The first appearance: takes the clipboard's text, trimmed, as the
    // link when the link is empty and the text names a known site.
    void pasteLink(const std::optional<QString>& clipboard);
    void startDownload(bool audioOnly);
    // Ends the download (or the start on its way); the job is idle.
    void stop();
    // Stops, then closes what shows the sheet.
    void close();
    // Stores the browser and starts again.
    void useSignIn(const VideoDownload::SignInBrowser& browser);
    void forgetSignIn();

Q_SIGNALS:
    void changed();

private:
    struct Request {
        QString link;
        VideoDownload::Quality quality;
        QUrl folder;
        std::optional<QString> browser;
        bool mp3;
        QPointer<TabModel> target;
    };

    static QCoro::Task<> lookUp(QPointer<DownloadSheetModel> model, std::function<QStringList()> folders);
    static QCoro::Task<> launch(QPointer<DownloadSheetModel> model, Request request, quint64 start);
    static QCoro::Task<> openSplitter(std::function<void(ToolTab::Kind, QList<QUrl>, std::optional<PaneSide>)> open,
                                      QUrl file, std::optional<PaneSide> side);
    TabModel* destinationTab() const;
    std::optional<PaneSide> splitSide() const;
    void stateChanged();
    void setEngine(bool installed);

    DownloadSheet::Host host_;
    Defaults& defaults_;
    std::function<QStringList()> toolFolders_;
    VideoDownloader downloader_;
    QString link_;
    VideoDownload::Quality quality_ = VideoDownload::Quality::best;
    bool audioOnly_ = false;
    bool showDetails_ = false;
    bool showPath_ = false;
    std::optional<bool> engine_;
    QList<VideoDownload::SignInBrowser> browsers_;
    bool lookingUp_ = false;
    bool wasRunning_ = false;
    // The last start was of the sound alone.
    bool audioRun_ = false;
    // The start waiting for its programs, by number; 0 for none.
    quint64 starting_ = 0;
    quint64 lastStart_ = 0;
    QTimer poll_;
};

} // namespace tarnwick
