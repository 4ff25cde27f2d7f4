#pragma once

#include "core/panes/PanePage.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWebEngineView;

namespace tarnwick {

class AppState;
class PageWebPage;
class StripButton;
class ThemeText;

// A local document in place of a pane's list: a 32-point bar with the
// document's symbol, title and file name, "Open" (in the document's own
// application) and "Close" (also Escape), a rule, and the document itself
// in a web view (PageWebPage keeps it to its folder).
//
// Contract:
// - The web view loads the page's URL when made and again only when a new
//   page has another URL.
// - Downloads started from the document go into the download folder under
//   a plain, free name made there first (DownloadDestination). A finished
//   one leaves the notice "Saved" ("report 3.pdf — in Downloads") with
//   "Show", which shows the file in the file manager; a failed one a failed
//   notice "Download" with the engine's reason, and the empty file made
//   for it goes again. Both for 6 s.
// - The view has a private profile that keeps nothing on disk.
// Main thread.
class PanePageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 32;
    static constexpr double kNoticeSeconds = 6;

    PanePageView(AppState& app, const PanePage& page, std::function<void()> close, QWidget* parent = nullptr);
    ~PanePageView() override;

    void setPage(const PanePage& page);
    const PanePage& page() const { return page_; }

    // "doc.richtext" for a PDF (in any case), else "doc.text.image".
    static QString symbolFor(const QUrl& url);
    // The download folder (XDG), where downloads go.
    static QString downloadFolder();

    QWebEngineView& webView() const { return *web_; }
    StripButton& openButton() const { return *open_; }
    StripButton& closeButton() const { return *close_; }
    QString title() const;
    QString fileName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void download(QWebEngineDownloadRequest* request);

    AppState& app_;
    PanePage page_;
    std::function<void()> closePage_;
    QWebEngineProfile* profile_;
    PageWebPage* webPage_ = nullptr;
    QWebEngineView* web_;
    QWidget* bar_;
    QWidget* symbol_;
    ThemeText* title_;
    ThemeText* fileName_;
    StripButton* open_;
    StripButton* close_;
};

} // namespace tarnwick
