/*
 * Plays one local file in a web view and reports load failures and the space and escape keys
 * through its base class. The guard's allowed URL is the shared state: loadFile() sets it,
 * loadBlank() clears it, and both the request guard and the page's navigation check read it. The
 * state of the video is not pushed; probe() asks the page for it by script and answers later
 * through a callback.
 */
#include "ui/panes/web/EnginePeekWeb.h"

#include "ui/panes/web/PageWebPage.h"

#include <QDir>
#include <QKeyEvent>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tarnwick {
namespace {

// Chromium's code for a load that was aborted (another load took over).
constexpr int kChromiumAborted = -3;

// Asks the media document about its first video: "ok" with the picture's
// size once its metadata is known, "error", "novideo" when the finished
// document holds something else, else "wait".
const QString kProbe = QStringLiteral(
    "(function(){var v=document.querySelector('video');"
    "if(!v){return (document.readyState==='complete'&&document.body&&document.body.childElementCount>0)"
    "?{kind:'novideo'}:{kind:'wait'};}"
    "if(v.error){return {kind:'error'};}"
    "if(v.readyState>=1){return {kind:'ok',w:v.videoWidth,h:v.videoHeight};}"
    "return {kind:'wait'};})()");

// Compares cleaned paths, so /v/./a.mp4 equals /v/a.mp4; links are not resolved. An empty URL is
// not a local file and so matches nothing, which is how a cleared allowed URL shuts out all files.
bool sameFile(const QUrl& a, const QUrl& b)
{
    return a.isLocalFile() && b.isLocalFile() && QDir::cleanPath(a.toLocalFile()) == QDir::cleanPath(b.toLocalFile());
}

// The page: only the one file and the blank page are navigated to.
class PeekPage : public QWebEnginePage {
public:
    // Keeps a pointer to the guard's URL, not a copy, so a change there counts here at once. The
    // guard must outlive the page: it belongs to the profile, which the destructor deletes after
    // the view and its page.
    PeekPage(QWebEngineProfile* profile, const QUrl* allowed, QObject* parent)
        : QWebEnginePage(profile, parent), allowed_(allowed)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        // setHtml() navigates to a data URL, so loadBlank() needs that scheme let through.
        return url == QUrl(QStringLiteral("about:blank")) || url.scheme() == u"data" || sameFile(url, *allowed_);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    const QUrl* allowed_;
};

} // namespace

void EnginePeekWeb::Guard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme();
    if (scheme == u"data" || scheme == u"blob" || scheme == u"about")
        return;
    info.block(!sameFile(url, allowed));
}

EnginePeekWeb::EnginePeekWeb(QWidget* parent)
    : profile_(PageWebPage::privateProfile(nullptr)), guard_(new Guard(profile_)), web_(new QWebEngineView(parent))
{
    profile_->setUrlRequestInterceptor(guard_);
    auto* page = new PeekPage(profile_, &guard_->allowed, web_);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The media document reads its own file; the guard keeps it to that one.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page->setBackgroundColor(Qt::black);
    web_->setPage(page);
    QObject::connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !failed)
            return;
        // An aborted load gets its own code so the receiver can tell it from a real failure, such
        // as when a second loadFile() overtakes the first.
        failed(info.errorCode() == kChromiumAborted ? kCancelledLoad : info.errorCode());
    });
    // No engine error code comes with a download, so 0 is reported.
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* request) {
        request->cancel();
        if (failed)
            failed(0);
    });
    web_->installEventFilter(this);
    watchKeys();
}

EnginePeekWeb::~EnginePeekWeb()
{
    // The page goes before the profile it was made with.
    delete web_;
    delete profile_;
}

QWidget& EnginePeekWeb::widget()
{
    return *web_;
}

void EnginePeekWeb::loadFile(const QUrl& url)
{
    // Must be set before the load starts, or the page and the guard would compare the new URL with
    // the previous one and refuse it.
    guard_->allowed = url;
    web_->load(url);
    watchKeys();
}

// Stops the running load first, then clears the allowed URL so that no local file matches any
// more. The empty document still loads, being a data URL.
void EnginePeekWeb::loadBlank()
{
    web_->stop();
    guard_->allowed = QUrl();
    web_->setHtml(QString());
}

// Empty after loadBlank(), since the blank document's URL is not a local file.
QUrl EnginePeekWeb::currentURL() const
{
    const QUrl url = web_->url();
    return url.isLocalFile() ? url : QUrl();
}

void EnginePeekWeb::probe(std::function<void(std::optional<PeekProbeAnswer>)> answer)
{
    web_->page()->runJavaScript(kProbe, [answer = std::move(answer)](const QVariant& result) {
        const QVariantMap map = result.toMap();
        const QVariant kind = map.value(QStringLiteral("kind"));
        // A script that gave no object, or one without a text kind, is answered with nullopt,
        // which keeps "no answer" apart from "wait".
        if (kind.typeId() != QMetaType::QString) {
            answer(std::nullopt);
            return;
        }
        PeekProbeAnswer read{kind.toString(), std::nullopt, std::nullopt};
        bool ok = false;
        // A missing number fails the conversion and leaves the field unset. {kind:'ok', w:1920,
        // h:1080} fills both sizes; {kind:'wait'} fills neither.
        if (const double w = map.value(QStringLiteral("w")).toDouble(&ok); ok)
            read.width = w;
        if (const double h = map.value(QStringLiteral("h")).toDouble(&ok); ok)
            read.height = h;
        answer(read);
    });
}

void EnginePeekWeb::pause()
{
    web_->page()->runJavaScript(QStringLiteral("document.querySelectorAll('video').forEach(function(v){v.pause();})"));
}

// Called again after loads and when the view gains a child, as the proxy may be new by then.
// Installing the same filter twice is harmless: Qt keeps one entry and moves it to the front.
void EnginePeekWeb::watchKeys()
{
    // The engine's own widget, which gets the keys, comes with the first page.
    if (QWidget* keys = web_->focusProxy(); keys && keys != web_)
        keys->installEventFilter(this);
}

// One press can arrive as ShortcutOverride and then KeyPress. Accepting the first keeps a shortcut
// elsewhere from taking the key; handleKey runs on the second alone, so it is called once per
// press. Other keys pass on to the page.
bool EnginePeekWeb::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched == web_)
        watchKeys();
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                handleKey(key);
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick

tarnwick::PeekWebView* tarnwickMakePeekWeb(QWidget* parent)
{
    return new tarnwick::EnginePeekWeb(parent);
}
