#pragma once

#include "media/player/SequencePlayer.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace tarnwick {

class AppState;
class FrameWindow;
class PlayerView;

// The one frame-sequence player of the process: a frameless, rounded
// window of 1280 × 800 (at least 720 × 420) over one SequencePlayer.
//
// Contract:
// - open closes the floating windows in its way (Quick Look, the 3-D
//   preview, the main window's sheet), builds the sequence of the file and
//   either makes the window, centred, or hands the sequence to the player
//   it has, keeping the window's size and place and the view's zoom and
//   pan; then brings the window to the front.
// - Closing the window (its button, Ctrl+W) only hides it and pauses
//   playback; the player and its frames stay for the next open.
// - The corners follow the theme's style at once on every theme change.
// Main thread.
class PlayerWindow : public QObject {
    Q_OBJECT
public:
    static PlayerWindow& shared();

    explicit PlayerWindow(SequencePlayer::FrameLoader loader = &Frame::load, QObject* parent = nullptr);
    ~PlayerWindow() override;

    void open(const QUrl& url, AppState& app);

    // None before the first open.
    FrameWindow* window() const { return window_; }
    PlayerView* view() const { return view_; }
    SequencePlayer* player() const { return player_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const ImageSequence& sequence);
    void close();

    SequencePlayer::FrameLoader loader_;
    std::unique_ptr<SequencePlayer> player_;
    FrameWindow* window_ = nullptr;
    PlayerView* view_ = nullptr;
};

} // namespace tarnwick
