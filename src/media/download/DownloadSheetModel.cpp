/*
 * Drives the download sheet: it gathers link, format and settings, starts the job and derives each
 * displayed text from the downloader's state. Disk lookups run as coroutines on the work pool and
 * come back holding only a QPointer to the model, which they check before touching it. A start
 * passes through startDownload(), which takes a snapshot of the inputs, and launch(), which finds
 * the programs and hands both to the downloader. The downloader's state changes then return
 * through stateChanged(), which opens the splitter, reports the busy flag and emits changed, in
 * that order.
 */
#include "media/download/DownloadSheetModel.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/recordings/MediaVideoCheck.h"
#include "media/convert/MediaTools.h"
#include "media/download/DownloadCompletionWatch.h"
#include "media/download/InstallHints.h"
#include "media/download/YtDlp.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

using namespace DownloadSheet;
using VideoDownload::Quality;
using VideoDownload::SignInBrowser;
using VideoDownload::Site;

namespace {

// The deck's site line names these, the compact form's chips those.
constexpr std::array<Site::Value, 4> kLineSites{Site::youtube, Site::vimeo, Site::instagram, Site::tiktok};
constexpr std::array<Site::Value, 6> kChipSites{Site::youtube, Site::facebook, Site::instagram,
                                                Site::tiktok,  Site::x,        Site::vimeo};
constexpr qsizetype kOfferedBrowsers = 3;

// For sentences without a placeholder. Those with %1 are filled first and passed to pseudoMarked()
// afterwards, so the marking covers the inserted name too.
QString marked(const QString& text) { return pseudoMarked(localized(text)); }

} // namespace

// The settings store is held by reference, so one passed in must outlive the model. An empty
// toolFolders is replaced here, which lets the lookups call it without a check.
DownloadSheetModel::DownloadSheetModel(Host host, Services services, QObject* parent)
    : QObject(parent)
    , host_(std::move(host))
    , defaults_(services.defaults ? *services.defaults : Defaults::standard())
    , toolFolders_(services.toolFolders ? std::move(services.toolFolders) : [] { return MediaConvert::toolFolders(); })
{
    connect(&downloader_, &VideoDownloader::stateChanged, this, &DownloadSheetModel::stateChanged);
    // The browser list may be old by the time a job asks for a sign-in, so it is looked up again
    // before the offer matters.
    connect(&downloader_, &VideoDownloader::needsSignInChanged, this, [this] {
        if (downloader_.needsSignIn())
            refresh();
        Q_EMIT changed();
    });
    // Only the interval is set here; setEngine() starts and stops the timer.
    poll_.setInterval(kEnginePoll);
    connect(&poll_, &QTimer::timeout, this, &DownloadSheetModel::refresh);
    // A program installed while the sheet was in the background counts when
    // the user comes back.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
    }
    refresh();
}

DownloadSheetModel::~DownloadSheetModel() = default;

void DownloadSheetModel::refresh()
{
    // One lookup at a time: a call made while one is under way is dropped, not queued, and that
    // lookup's answer serves for both. lookUp() clears the flag.
    if (lookingUp_)
        return;
    lookingUp_ = true;
    lookUp(this, toolFolders_);
}

// Static, with its arguments by value, because the model can be destroyed while the coroutine
// waits. The copies live in the coroutine's frame, not in the model.
QCoro::Task<> DownloadSheetModel::lookUp(QPointer<DownloadSheetModel> model, std::function<QStringList()> folders)
{
    // The worker gets a pointer to the frame's own copy, which stays valid because the frame is
    // suspended until the work has finished.
    const std::function<QStringList()>* asked = &folders;
    // Named future: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto work = QtConcurrent::run(&workPool(), [asked]() -> std::pair<bool, QList<SignInBrowser>> {
        return {VideoDownload::ytDlpURL((*asked)()).has_value(), SignInBrowser::installed()};
    });
    const std::pair<bool, QList<SignInBrowser>> found = co_await work;
    if (!model)
        co_return;
    model->lookingUp_ = false;
    // Both comparisons are made before the new values are stored. An engine_ without a value
    // differs from true and from false, so the first answer counts as a change.
    const bool browsersChanged = found.second != model->browsers_;
    model->browsers_ = found.second;
    const bool engineChanged = model->engine_ != found.first;
    // browsers_ is already updated, so whoever hears the signal from setEngine() sees both answers
    // together.
    model->setEngine(found.first);
    // setEngine() has emitted if the engine changed, so this covers a change of the browsers alone
    // and keeps it to one signal per answer.
    if (browsersChanged && !engineChanged)
        Q_EMIT model->changed();
}

void DownloadSheetModel::setEngine(bool installed)
{
    // The timer is adjusted before the early return, so the first "missing" answer starts it and
    // later ones leave it be. Calling start() on an active timer would restart its interval, hence
    // the check.
    if (installed)
        poll_.stop();
    else if (!poll_.isActive())
        poll_.start();
    if (engine_ == installed)
        return;
    engine_ = installed;
    Q_EMIT changed();
}

void DownloadSheetModel::setLink(const QString& link)
{
    if (link == link_)
        return;
    link_ = link;
    Q_EMIT changed();
}

void DownloadSheetModel::setQuality(Quality quality)
{
    // Rejecting values outside kQualities keeps quality_ at one the switch can show.
    if (running() || quality == quality_ || std::ranges::find(kQualities, Quality::Value(quality)) == kQualities.end())
        return;
    quality_ = quality;
    Q_EMIT changed();
}

int DownloadSheetModel::qualityIndex() const
{
    const auto found = std::ranges::find(kQualities, Quality::Value(quality_));
    // The distance from the beginning is the index: p1080 gives 1.
    return found == kQualities.end() ? 0 : int(found - kQualities.begin());
}

void DownloadSheetModel::setQualityIndex(int index)
{
    if (index >= 0 && index < int(kQualities.size()))
        setQuality(kQualities[size_t(index)]);
}

void DownloadSheetModel::chooseAudioOnly(bool audioOnly)
{
    if (running() || audioOnly == audioOnly_)
        return;
    audioOnly_ = audioOnly;
    Q_EMIT changed();
}

// Read from the store at each call with no copy in the model, so a change made elsewhere is seen
// at the next use.
bool DownloadSheetModel::audioMP3() const { return defaults_.flag(kAudioMP3Key); }

void DownloadSheetModel::setAudioMP3(bool mp3)
{
    if (running() || mp3 == audioMP3())
        return;
    defaults_.set(kAudioMP3Key, mp3);
    Q_EMIT changed();
}

bool DownloadSheetModel::splitAfter() const { return defaults_.flag(kSplitAfterKey); }

void DownloadSheetModel::setSplitAfter(bool split)
{
    if (running() || split == splitAfter())
        return;
    defaults_.set(kSplitAfterKey, split);
    Q_EMIT changed();
}

// A missing entry becomes an empty string, which the callers here read as no browser chosen.
QString DownloadSheetModel::signInBrowser() const { return defaults_.text(kSignInBrowserKey).value_or(QString()); }

QString DownloadSheetModel::signedInLine() const
{
    return pseudoMarked(localized(u"Signed in via %1"_s).arg(SignInBrowser::titleFor(signInBrowser())));
}

void DownloadSheetModel::setShowDetails(bool show)
{
    if (show == showDetails_)
        return;
    showDetails_ = show;
    Q_EMIT changed();
}

void DownloadSheetModel::togglePath()
{
    showPath_ = !showPath_;
    Q_EMIT changed();
}

bool DownloadSheetModel::linkValid() const { return VideoDownload::host(link_).has_value(); }

std::optional<Site> DownloadSheetModel::detectedSite() const { return Site::detect(link_); }

// These are the conditions startDownload() checks again. starting_ covers the gap in which the
// programs are being looked up and running() is still false.
bool DownloadSheetModel::canDownload() const { return engineInstalled() && linkValid() && !running() && !starting_; }

bool DownloadSheetModel::finishedCleanly() const
{
    const auto* done = std::get_if<VideoDownloader::Done>(&downloader_.state());
    return done && !done->note;
}

// Asked anew at each call, since tabs come and go while the sheet is open. The result can be null,
// and callers must check it.
TabModel* DownloadSheetModel::destinationTab() const
{
    if (host_.tool) {
        if (TabModel* source = host_.tool->sourceTab())
            return source;
    }
    return host_.activeTab ? host_.activeTab() : nullptr;
}

QUrl DownloadSheetModel::destinationFolder() const
{
    const TabModel* tab = destinationTab();
    if (const std::optional<QUrl> folder = tab ? tab->plainFolderURL() : std::nullopt)
        return *folder;
    return fileURL(QDir::homePath());
}

QString DownloadSheetModel::destinationName() const { return lastPathComponent(destinationFolder()); }

std::optional<QString> DownloadSheetModel::statusWord() const
{
    // Missing yt-dlp takes precedence over the job's state, so even a finished download shows the
    // setup word.
    if (!engineInstalled())
        return marked(u"SETUP NEEDED"_s);
    const VideoDownloader::State& state = downloader_.state();
    if (std::holds_alternative<VideoDownloader::Done>(state))
        return marked(u"DONE"_s);
    if (std::holds_alternative<VideoDownloader::Failed>(state))
        return marked(u"FAILED"_s);
    if (std::holds_alternative<VideoDownloader::Running>(state))
        return marked(u"DOWNLOADING"_s);
    return std::nullopt;
}

QString DownloadSheetModel::statusLine() const
{
    // The order decides which message wins: setup, failure, saved file, destination, prompt. While
    // a job runs there is neither failure nor saved name, so a valid link still shows its
    // destination.
    if (!engineInstalled())
        return marked(u"Setup required"_s);
    if (failure())
        return marked(u"Didn't download — see the message under the link"_s);
    if (const std::optional<QString> saved = savedLine())
        return *saved;
    if (linkValid())
        return pseudoMarked(localized(u"Will save to %1"_s).arg(destinationName()));
    return marked(u"Paste a link to start"_s);
}

std::optional<QString> DownloadSheetModel::failure() const
{
    const auto* failed = std::get_if<VideoDownloader::Failed>(&downloader_.state());
    return failed ? std::optional<QString>(failed->message) : std::nullopt;
}

std::optional<QString> DownloadSheetModel::note() const
{
    const auto* done = std::get_if<VideoDownloader::Done>(&downloader_.state());
    return done ? done->note : std::nullopt;
}

std::optional<QString> DownloadSheetModel::savedName() const
{
    const auto* done = std::get_if<VideoDownloader::Done>(&downloader_.state());
    return done ? std::optional<QString>(lastPathComponent(done->file)) : std::nullopt;
}

std::optional<QString> DownloadSheetModel::savedLine() const
{
    const std::optional<QString> saved = savedName();
    return saved ? std::optional<QString>(pseudoMarked(localized(u"Saved %1"_s).arg(*saved))) : std::nullopt;
}

QList<SignInBrowser> DownloadSheetModel::signInOffer() const
{
    // Both conditions are needed: the flag alone does not bring up the offer unless the job's
    // current state is a failure.
    if (!failure() || !downloader_.needsSignIn())
        return {};
    return browsers_.mid(0, kOfferedBrowsers);
}

QString DownloadSheetModel::signInTitle(const SignInBrowser& browser)
{
    return pseudoMarked(localized(u"Use my sign-in from %1"_s).arg(browser.title));
}

QString DownloadSheetModel::installCommand() const { return VideoDownload::ytDlpInstallCommand(); }

QList<SitePiece> DownloadSheetModel::siteLine() const
{
    const std::optional<Site> detected = detectedSite();
    const QString separator = u" · "_s;
    QList<SitePiece> pieces;
    for (const Site site : kLineSites) {
        if (!pieces.isEmpty())
            pieces.append({separator, SitePiece::Ink::dim});
        // Comparing with an empty optional yields false, so without a detected site all four names
        // are dim.
        pieces.append({site.title(), site == detected ? SitePiece::Ink::text : SitePiece::Ink::dim});
    }
    // A detected site outside the four is added after them. Facebook, for example, makes ten
    // pieces (four names, three separators, its own separator and name, the tail) instead of
    // eight.
    if (detected && std::ranges::find(kLineSites, Site::Value(*detected)) == kLineSites.end()) {
        pieces.append({separator, SitePiece::Ink::plain});
        pieces.append({detected->title(), SitePiece::Ink::text});
    }
    pieces.append({separator + localized(u"and more"_s), SitePiece::Ink::dim});
    return pieces;
}

QList<SiteChip> DownloadSheetModel::siteChips() const
{
    const std::optional<Site> detected = detectedSite();
    QList<SiteChip> chips;
    for (const Site site : kChipSites)
        chips.append({site.title(), site == detected});
    return chips;
}

void DownloadSheetModel::pasteLink(const std::optional<QString>& clipboard)
{
    if (!link_.isEmpty() || !clipboard || !Site::detect(*clipboard))
        return;
    setLink(clipboard->trimmed());
}

void DownloadSheetModel::startDownload(bool audioOnly)
{
    // A Return queued behind the click that started a run must not restart it.
    if (running() || starting_ || !engineInstalled() || !linkValid())
        return;
    TabModel* tab = destinationTab();
    // The request copies the link and settings, so edits made while the programs are looked up do
    // not alter this run.
    Request request{link_,
                    audioOnly ? Quality(Quality::audio) : quality_,
                    destinationFolder(),
                    signInBrowser().isEmpty() ? std::nullopt : std::optional<QString>(signInBrowser()),
                    audioMP3(),
                    // Only a tab that shows the folder can show the file.
                    tab && tab->plainFolderURL() ? tab : nullptr};
    // Kept apart from audioOnly_, because the compact buttons pass their own choice;
    // stateChanged() needs what this run really was.
    audioRun_ = audioOnly;
    // Numbers begin at 1, leaving 0 free to mean that no start is waiting.
    starting_ = ++lastStart_;
    Q_EMIT changed();
    launch(this, std::move(request), starting_);
}

QCoro::Task<> DownloadSheetModel::launch(QPointer<DownloadSheetModel> model, Request request, quint64 start)
{
    // Copied out of the model before the wait, since the model may be gone while the worker still
    // calls it.
    const std::function<QStringList()> folders = model->toolFolders_;
    const std::function<QStringList()>* asked = &folders;
    auto work = QtConcurrent::run(&workPool(), [asked] {
        const QStringList searched = (*asked)();
        return VideoDownloader::Programs{VideoDownload::ytDlpURL(searched),
                                         MediaConvert::toolURL(u"ffmpeg"_s, searched)};
    });
    const VideoDownloader::Programs programs = co_await work;
    // A stopped or superseded start ends here. If start 1 is stopped and start 2 follows, the
    // answer for 1 finds starting_ at 2 and is dropped.
    if (!model || model->starting_ != start)
        co_return;
    // From here running() takes over from starting_ as the bar against a second start.
    model->starting_ = 0;
    // yt-dlp can vanish after the last lookup. setEngine(false) brings back the polling but stays
    // silent if the engine was already known missing, so the cleared starting_ needs its own
    // signal.
    if (!programs.ytDlp) {
        model->setEngine(false);
        Q_EMIT model->changed();
        co_return;
    }
    model->downloader_.start(request.link, request.quality, request.folder, request.browser, request.mp3, programs);
    // The target is a QPointer, so a tab closed during the lookup arrives as null instead of
    // dangling.
    DownloadCompletionWatch::watch(model->downloader_, request.target);
}

void DownloadSheetModel::stop()
{
    // Clearing the number makes a launch() still waiting give up when its answer comes; cancel()
    // deals with a job already handed over.
    starting_ = 0;
    downloader_.cancel();
    Q_EMIT changed();
}

void DownloadSheetModel::close()
{
    // Dismissing comes last because it may take the model down with the sheet; nothing here is
    // touched afterwards.
    stop();
    if (host_.dismiss)
        host_.dismiss();
}

void DownloadSheetModel::useSignIn(const SignInBrowser& browser)
{
    // Stored first, because startDownload() reads the browser back from the settings.
    defaults_.set(kSignInBrowserKey, browser.id);
    startDownload(audioOnly_);
}

void DownloadSheetModel::forgetSignIn()
{
    if (running() || signInBrowser().isEmpty())
        return;
    defaults_.set(kSignInBrowserKey, QString());
    Q_EMIT changed();
}

// Walks the panes in the order of PaneSide::allCases. With a hosting tool it looks for that very
// tab, otherwise for the first tab that is not a tool. The result is empty if nothing matches.
std::optional<PaneSide> DownloadSheetModel::splitSide() const
{
    if (!host_.tabs)
        return std::nullopt;
    for (const PaneSide side : PaneSide::allCases) {
        for (const TabModel* tab : host_.tabs(side)) {
            const bool matches = host_.tool ? tab->toolTab().get() == host_.tool.data() : !tab->toolTab();
            if (matches)
                return side;
        }
    }
    return std::nullopt;
}

// Takes the callback and file by value and knows nothing of the model, so it can finish after a
// clean download has closed the sheet.
QCoro::Task<> DownloadSheetModel::openSplitter(
    std::function<void(ToolTab::Kind, QList<QUrl>, std::optional<PaneSide>)> open, QUrl file,
    std::optional<PaneSide> side)
{
    const QUrl* video = &file;
    auto work = QtConcurrent::run(&workPool(), [video] { return MediaConvert::isVideo(*video); });
    const bool isVideo = co_await work;
    // The file is checked on the pool first; one that is not a video opens nothing.
    if (isVideo && open)
        open(ToolTab::Kind::splitVideo, {file}, side);
}

void DownloadSheetModel::stateChanged()
{
    // The side is taken while the tool tab still stands: a clean finish
    // closes it below.
    const auto* done = std::get_if<VideoDownloader::Done>(&downloader_.state());
    // done points into the downloader's state, so it is used here, before the busy hook can run
    // outside code.
    if (done && splitAfter() && !audioRun_)
        openSplitter(host_.openToolTab, done->file, splitSide());
    const bool now = running();
    // The hook hears only the turns of the flag: a run with many progress updates calls it once
    // with true and once with false.
    if (now != wasRunning_) {
        wasRunning_ = now;
        // The hook may close the tool tab and destroy this model with it, so the pointer is
        // checked before the signal is emitted.
        QPointer<DownloadSheetModel> self(this);
        if (host_.busyChanged)
            host_.busyChanged(now);
        if (!self)
            return;
    }
    Q_EMIT changed();
}

} // namespace tarnwick
