/*
 * Keeps a page to the folder of its local document. Navigation is judged by the cleaned path, and
 * addresses outside go to Workspace::open instead; the guard judges the requests the page makes
 * and also resolves symbolic links. Both rely on the same folder test.
 */
#include "ui/panes/PageWebPage.h"

#include "platform/desktop/Workspace.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace tarnwick {
namespace {

QString folderOf(const QUrl& document)
{
    return QDir::cleanPath(QFileInfo(document.toLocalFile()).absolutePath());
}

bool within(const QString& folder, const QString& path)
{
    // The added slash keeps siblings out: for /a/docs, the path /a/docs/x is within but
    // /a/docs-old/x is not. The root already ends in a slash, and a second one would match
    // nothing.
    return path == folder || path.startsWith(folder == u"/" ? folder : folder + u'/');
}

} // namespace

PageWebPage::PageWebPage(const QUrl& document, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), folder_(folderOf(document))
{
    setBackgroundColor(QColor(Qt::transparent));
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    setUrlRequestInterceptor(new Guard(folder_, this));
    connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
        if (request.requestedUrl().isValid())
            Workspace::open(request.requestedUrl());
    });
}

bool PageWebPage::insideFolder(const QString& folder, const QUrl& url)
{
    return url.isLocalFile() && within(folder, QDir::cleanPath(url.toLocalFile()));
}

bool PageWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (insideFolder(folder_, url))
        return true;
    // Only the main frame's address is opened elsewhere; an embedded frame that points outside is
    // simply refused.
    if (isMainFrame && url.isValid())
        Workspace::open(url);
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
        const QString real = QFileInfo(path).canonicalFilePath();
        // The folder is resolved too, or a document reached through a linked folder would lose its
        // own files. canonicalFilePath is empty for a path that does not exist, and the cleaned
        // path then stands in.
        const QString folder = QFileInfo(folder_).canonicalFilePath();
        info.block(!within(folder.isEmpty() ? folder_ : folder, real.isEmpty() ? path : real));
        return;
    }
    info.block(true);
}

} // namespace tarnwick
