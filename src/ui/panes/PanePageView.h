#pragma once

#include "core/panes/PanePage.h"
#include "ui/panes/PageWeb.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace tarnwick {

class AppState;
class StripButton;
class ThemeText;

// A local document in place of a pane's list: a 32-point bar with the
// document's symbol, title and file name, "Open" (in the document's own
// application) and "Close" (also Escape), a rule, and the document itself
// in a web view (PageWebPage keeps it to its folder), made by the web
// engine's module (PageWebModule) with the first page.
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
// - When the engine's module cannot be loaded, the bar shows over an empty
//   pane and a failed notice "Document" gives the reason.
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

    // The engine's view of the document (a QWebEngineView); the pane's own
    // empty widget when the engine could not be loaded.
    QWidget& webView() const { return *view_; }
    StripButton& openButton() const { return *open_; }
    StripButton& closeButton() const { return *close_; }
    QString title() const;
    QString fileName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    // The host the engine reports downloads and outside links to.
    PageWeb::Host host();
    void downloadFailed(const QString& reason);

    AppState& app_;
    PanePage page_;
    std::function<void()> closePage_;
    std::unique_ptr<PageWeb> web_;
    QWidget* view_ = nullptr;
    QWidget* bar_;
    QWidget* symbol_;
    ThemeText* title_;
    ThemeText* fileName_;
    StripButton* open_;
    StripButton* close_;
};

} // namespace tarnwick
