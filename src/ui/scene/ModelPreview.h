#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QWidget;

namespace tarnwick {

class ScenePreviewView;

// The one floating 3-D preview window of the application, which Quick
// Look opens for files the scene preview takes (ScenePreviewView::
// canPreview).
//
// Contract:
// - show makes the window on first use (a tool window 760 × 560, at least
//   320 × 240), titles it with the file name and loads the file; a window
//   not yet shown is fitted to the screen (fitToScreen) and centred on it,
//   one already shown keeps its size and place. It comes to the front.
// - close, the window's close button and the view's close keys hide the
//   window (it is kept for the next show), reset the preview, which drops
//   a load under way, and forget the file.
// Main thread.
class ModelPreview : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 560;
    static constexpr int kMinimumWidth = 320;
    static constexpr int kMinimumHeight = 240;

    static ModelPreview& shared();

    void show(const QUrl& url);
    void close();

    bool isVisible() const;
    // None before the first show.
    QWidget* panel() const { return panel_; }
    ScenePreviewView* preview() const { return preview_; }
    // The file shown; empty when none is.
    const QUrl& url() const { return url_; }

private:
    ModelPreview() = default;
    void makePanel();
    void closed();

    QPointer<QWidget> panel_;
    ScenePreviewView* preview_ = nullptr;
    QUrl url_;
};

} // namespace tarnwick
