/*
 * Shows a document in a web view on a private profile, and passes outside links and downloads to
 * the host's callbacks. The view and profile last as long as the object, while load() makes a new
 * page each time, because a page's folder is fixed when it is built.
 */
#include "ui/panes/web/EnginePageWeb.h"

#include "ui/panes/web/PageWebPage.h"

#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace tarnwick {

EnginePageWeb::EnginePageWeb(QWidget* parent, Host host)
    : host_(std::move(host)), profile_(PageWebPage::privateProfile(nullptr)), web_(new QWebEngineView(parent))
{
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, web_,
                     [this](QWebEngineDownloadRequest* request) { download(request); });
}

EnginePageWeb::~EnginePageWeb()
{
    // The page goes before the profile it was made with.
    delete web_;
    delete page_;
    delete profile_;
}

QWidget& EnginePageWeb::view()
{
    return *web_;
}

// The view gets the new page before the old one is deleted, so it never holds a dead page. On the
// first load old is null and the delete does nothing.
void EnginePageWeb::load(const QUrl& document)
{
    PageWebPage* old = page_;
    page_ = new PageWebPage(document, profile_, host_.openOutside);
    web_->setPage(page_);
    delete old;
    page_->load(document);
}

// The host chooses where the file goes. An empty path is its refusal: the request is cancelled and
// the host's own reason goes back to it.
void EnginePageWeb::download(QWebEngineDownloadRequest* request)
{
    const Host::Reserved reserved = host_.reserve(request->suggestedFileName());
    if (reserved.path.isEmpty()) {
        request->cancel();
        host_.failed(reserved.failure);
        return;
    }
    request->setDownloadDirectory(QFileInfo(reserved.path).absolutePath());
    request->setDownloadFileName(QFileInfo(reserved.path).fileName());
    // With web_ as context the connection ends when the destructor deletes the view, so the lambda
    // can't run on a dead object.
    QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, web_, [this, request, path = reserved.path] {
        if (!request->isFinished())
            return;
        if (request->state() == QWebEngineDownloadRequest::DownloadCompleted)
            host_.finished(path, std::nullopt);
        else
            host_.finished(path, request->interruptReasonString());
    });
    request->accept();
}

} // namespace tarnwick

tarnwick::PageWeb* tarnwickMakePageWeb(QWidget* parent, const tarnwick::PageWeb::Host* host)
{
    return new tarnwick::EnginePageWeb(parent, *host);
}
