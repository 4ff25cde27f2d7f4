#pragma once

#include "ui/panes/PageWeb.h"

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWebEngineView;

namespace tarnwick {

class PageWebPage;

// A pane's document in Qt WebEngine: the module's one page web.
class EnginePageWeb : public PageWeb {
public:
    EnginePageWeb(QWidget* parent, Host host);
    ~EnginePageWeb() override;
    EnginePageWeb(const EnginePageWeb&) = delete;
    EnginePageWeb& operator=(const EnginePageWeb&) = delete;

    QWidget& view() override;
    void load(const QUrl& document) override;

private:
    void download(QWebEngineDownloadRequest* request);

    Host host_;
    QWebEngineProfile* profile_;
    QWebEngineView* web_;
    PageWebPage* page_ = nullptr;
};

} // namespace tarnwick

// What PageWebModule looks up in the module: a new page web for `parent`.
extern "C" tarnwick::PageWeb* tarnwickMakePageWeb(QWidget* parent, const tarnwick::PageWeb::Host* host);
