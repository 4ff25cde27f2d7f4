#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

namespace tarnwick {

// The web page behind a pane's document, kept to the document's folder.
//
// Contract:
// - In the page itself (the main frame) only file URLs inside the folder
//   of the document load: the first load, reloads and history moves, links
//   between its files. Every other navigation, a clicked web link as much
//   as a script's redirect or a form sent elsewhere, is not loaded and goes
//   to `openOutside` instead (the desktop's default application); frames
//   load only files of the folder.
// - A new window is never made; its URL opens outside the same way.
// - Local content may not reach remote URLs, and a guard refuses every
//   request for a file outside the folder (links followed) and every
//   remote request; data and blob URLs stay.
// - WebRTC is off, as its packets reach any host without a request the
//   guard would see: the RTC interfaces of the page and of every frame that
//   loads a document are gone before its own scripts run, and the engine
//   sends no WebRTC UDP at all (Chromium's IP-handling policy of UDP only
//   through a proxy, of which there is none), which also holds for an
//   empty frame a script makes, where the engine runs no script of ours.
//   The policy is given to the engine before it first starts
//   (privateProfile).
// - The page draws no background of its own.
// Main thread, except the guard, which runs where the engine asks it.
class PageWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // `document` is the page's local file URL.
    PageWebPage(const QUrl& document, QWebEngineProfile* profile, std::function<void(const QUrl&)> openOutside,
                QObject* parent = nullptr);

    // A profile for such pages that keeps nothing on disk. The first one
    // made also settles the engine's flags, which it reads once as it starts.
    static QWebEngineProfile* privateProfile(QObject* parent);

    // Whether `url` is a file URL inside `folder` (a clean absolute path),
    // by its path alone.
    static bool insideFolder(const QString& folder, const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    class Guard : public QWebEngineUrlRequestInterceptor {
    public:
        explicit Guard(QString folder, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), folder_(std::move(folder)) {}
        void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    private:
        const QString folder_;
    };

    QString folder_;
    std::function<void(const QUrl&)> openOutside_;
};

} // namespace tarnwick
