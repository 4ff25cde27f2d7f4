/*
 * Confines a web page to the folder of its document. Two checks work together:
 * acceptNavigationRequest() decides where frames may go and hands outside main-frame targets to
 * openOutside_, while the guard judges the requests for resources. The profile is made by
 * privateProfile(), which has to set the engine's flags before the first profile exists.
 */
#include "ui/panes/web/PageWebPage.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace tarnwick {
namespace {

QString folderOf(const QUrl& document)
{
    return QDir::cleanPath(QFileInfo(document.toLocalFile()).absolutePath());
}

// The added slash keeps neighbours out: for /a/doc, /a/doc/x.png is inside but /a/docs/x.png is
// not. The root already ends in a slash, and a second one would match no path.
bool within(const QString& folder, const QString& path)
{
    return path == folder || path.startsWith(folder == u"/" ? folder : folder + u'/');
}

// Run in every frame as its document is made, before any of its scripts.
QWebEngineScript withoutWebRtc()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("tarnwick-no-webrtc"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    // Matches names such as RTCPeerConnection and webkitRTCPeerConnection.
    script.setSourceCode(QStringLiteral(
        "for (const name of Object.getOwnPropertyNames(window))"
        "  if (/^(webkit)?RTC/.test(name)) delete window[name];"));
    return script;
}

// Chromium reads its flags once, as the engine starts with the first
// profile; a policy the user gave stands.
void keepEngineFromUdp()
{
    // Flags already set are kept and the policy is appended after a space. A second call finds the
    // policy from the first and leaves the variable alone.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--force-webrtc-ip-handling-policy"))
        return;
    const QByteArray policy = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? policy : flags + ' ' + policy);
}

} // namespace

PageWebPage::PageWebPage(const QUrl& document, QWebEngineProfile* profile,
                         std::function<void(const QUrl&)> openOutside, QObject* parent)
    : QWebEnginePage(profile, parent), folder_(folderOf(document)), openOutside_(std::move(openOutside))
{
    setBackgroundColor(QColor(Qt::transparent));
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    setUrlRequestInterceptor(new Guard(folder_, this));
    scripts().insert(withoutWebRtc());
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (request.requestedUrl().isValid())
            openOutside_(request.requestedUrl());
    });
}

// A profile without a storage name is off the record, so it keeps its data in memory. With a null
// parent the caller owns it and must delete it after the pages that use it.
QWebEngineProfile* PageWebPage::privateProfile(QObject* parent)
{
    keepEngineFromUdp();
    auto* profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

bool PageWebPage::insideFolder(const QString& folder, const QUrl& url)
{
    return url.isLocalFile() && within(folder, QDir::cleanPath(url.toLocalFile()));
}

// The document itself lies in its folder, so its own load passes. An outside link in the main
// frame opens elsewhere while the page stays; in a subframe it is dropped without a word.
bool PageWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (insideFolder(folder_, url))
        return true;
    if (isMainFrame && url.isValid())
        openOutside_(url);
    return false;
}

QWebEnginePage* PageWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

void PageWebPage::Guard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme();
    if (scheme == u"data" || scheme == u"blob")
        return;
    if (url.isLocalFile()) {
        // The file a link leads to, so a link inside cannot reach outside.
        const QString path = QDir::cleanPath(url.toLocalFile());
        // canonicalFilePath() is empty for a file that doesn't exist, and then the cleaned path is
        // judged. The folder is resolved too, because both sides need the same form: if /tmp links
        // to /private/tmp, an unresolved /tmp/d would refuse its own files.
        const QString real = QFileInfo(path).canonicalFilePath();
        const QString folder = QFileInfo(folder_).canonicalFilePath();
        info.block(!within(folder.isEmpty() ? folder_ : folder, real.isEmpty() ? path : real));
        return;
    }
    // Whatever is left, http and https included, is refused, so the page gets nothing from the
    // network.
    info.block(true);
}

} // namespace tarnwick
