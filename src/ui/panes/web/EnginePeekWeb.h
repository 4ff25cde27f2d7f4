#pragma once

#include "ui/videopeek/PeekWebView.h"

#include <QObject>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace tarnwick {

// The video peek's player in Qt WebEngine: the engine plays the one file
// in its own media document.
//
// Contract (beyond PeekWebView's):
// - The page reaches the file it was told to load and nothing else: a
//   guard refuses every other request (other files, its folder, the
//   network), a navigation elsewhere is not made, local content may not
//   reach remote URLs, and no window opens.
// - Playback may start without a click; a download the engine would start
//   instead (a file it cannot show) is cancelled and reported as failed.
// - Keys reach handleKey before the page sees them.
class EnginePeekWeb final : public QObject, public PeekWebView {
public:
    explicit EnginePeekWeb(QWidget* parent);
    ~EnginePeekWeb() override;

    QWidget& widget() override;
    void loadFile(const QUrl& url) override;
    void loadBlank() override;
    QUrl currentURL() const override;
    void probe(std::function<void(std::optional<PeekProbeAnswer>)> answer) override;
    void pause() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Guard : public QWebEngineUrlRequestInterceptor {
    public:
        explicit Guard(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}
        void interceptRequest(QWebEngineUrlRequestInfo& info) override;
        QUrl allowed;
    };

    void watchKeys();

    QWebEngineProfile* profile_;
    Guard* guard_;
    QWebEngineView* web_;
};

} // namespace tarnwick

// What PageWebModule looks up in the module: a new video peek player in `parent`.
extern "C" tarnwick::PeekWebView* tarnwickMakePeekWeb(QWidget* parent);
