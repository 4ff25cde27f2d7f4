#pragma once

#include "ui/videopeek/PeekPhases.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tarnwick {

class CancelFlag;
class PeekWebView;

// The one floating panel that plays a video the desktop's player cannot
// be counted on to play (VideoPreviewTranscode::unplayableExtensions),
// which Quick Look opens for such a file.
//
// Contract:
// - show makes the panel on first use (a tool window 960 × 540, at least
//   360 × 220, on top, shown without taking the focus), titles it with the
//   file's name and lets the player load the file itself (`loading`); a
//   panel not yet visible is fitted to the screen (fitToScreen) and
//   centred.
// - Once the player has committed to the file it is asked every 250 ms, at
//   most 100 times, how the video is doing: "ok" → `playing`, the panel
//   fitted to the video (peekContentSize) about its centre; "error" or
//   "novideo", a failed load (not one that was given up or taken over) →
//   a preview copy is made with ffmpeg (`preparing` with its progress) and
//   played instead; without ffmpeg → `needsFFmpeg` with the extension in
//   capitals; when the copy fails too → `failed` "This video can't be
//   played here."; a preparation's own failure → `failed` with its
//   sentence.
// - Whatever is under way belongs to the file asked for: a new show,
//   stop or close raises the running preparation's cancel flag and drops
//   its result and progress.
// - close (Space or Escape in the player, the close button, Quick Look,
//   closeFloatingWindows) hides the panel, stops and forgets the file; the
//   panel is kept for the next show.
// - When the application stops being active the panel hides and the video
//   pauses; when it is active again a panel hidden so shows again, paused.
// Main thread.
class VideoPeek : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 220;
    static constexpr int kWatchAttempts = 100;
    static constexpr std::chrono::milliseconds kWatchEvery{250};

    struct Seams {
        // The player; the web engine's unless a test gives another.
        std::function<std::unique_ptr<PeekWebView>(QWidget* parent)> makeWeb;
        // Finds ffmpeg; MediaConvert::toolURL("ffmpeg") unless given.
        std::function<std::optional<QUrl>()> findFfmpeg;
        // Where previews are kept; VideoPreviewTranscode::cacheDirectory() unless given.
        QString cacheFolder;
    };

    static VideoPeek& shared();

    explicit VideoPeek(Seams seams);
    ~VideoPeek() override;

    void show(const QUrl& url);
    void stop();
    void close();
    // Starts the preparation when the peek waits for ffmpeg and it is
    // installed now.
    void retryIfFFmpegInstalled();

    bool isVisible() const;
    // None before the first show.
    QWidget* panel() const { return panel_; }
    PeekWebView* web() const { return web_.get(); }
    PeekStatusModel& model() { return model_; }
    // The file asked for; empty when none is.
    const QUrl& url() const { return url_; }
    // What the player was last told to load: the file or its preview.
    const QUrl& loaded() const { return loaded_; }

    // Plays the preview made for the file asked for.
    void showPrepared(const QUrl& preview);

    // Resizes the panel for a video of `width` × `height` pixels on the
    // free area of its screen, about its centre.
    void fitToVideo(int width, int height);

private:
    void makePanel();
    void load(const QUrl& url);
    void startWatch();
    void watchOnce();
    bool isShowing(const QUrl& url) const;
    void loadFailed(int code);
    void preparePreview();
    void applicationStateChanged(Qt::ApplicationState state);

    Seams seams_;
    QPointer<QWidget> panel_;
    std::unique_ptr<PeekWebView> web_;
    PeekStatusModel model_;
    QUrl url_;
    QUrl loaded_;
    bool playsPrepared_ = false;
    bool hiddenByDeactivation_ = false;
    // Why there is no player, when the web engine could not be loaded.
    QString unavailable_;
    std::shared_ptr<CancelFlag> cancel_;
    QTimer watch_;
    int attempts_ = 0;
    // Rises with every load, so a probe answer for an earlier one is dropped.
    quint64 generation_ = 0;
};

} // namespace tarnwick
