#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class QAbstractButton;
class QMediaPlayer;
class QSlider;
class QVideoSink;
class QWidget;

namespace tarnwick {

class FittedPicture;

// The one floating window of the application that plays a video from a
// moment: a best clip from its start, a visual search hit from where it
// matched. It opens paused at the moment; the user starts playback.
//
// Contract:
// - open closes the other floating windows in its way first (the Quick
//   Look panel), makes the window on first use (a tool window 800 × 480,
//   at least 320 × 200) and reuses it, hands a new player the file,
//   titles the window with the file name ("name  ·  1:15" with a time),
//   seeks exactly to the moment and brings the window to the front;
//   a window already shown keeps its size and place.
// - Closing the window, by the user or by another window, stops the player
//   and lets it go, so no sound outlives the window.
// Main thread.
class MomentPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;
    static constexpr int kMinimumWidth = 320;
    static constexpr int kMinimumHeight = 200;

    static MomentPlayer& shared();

    void open(const QUrl& url, std::optional<double> seconds = std::nullopt);
    void stop();

    // None before the first open.
    QWidget* panel() const { return panel_; }
    // None while closed.
    QMediaPlayer* player() const;
    // The moment the last open asked for, in milliseconds; 0 without one.
    qint64 moment() const { return moment_; }

    // Whole seconds as "%d:%02d", minutes not split into hours ("62:05");
    // a time that is negative or no finite number reads "0:00".
    static QString momentTime(double seconds);
    static QString title(const QUrl& url, std::optional<double> seconds);

private:
    MomentPlayer() = default;
    void makePanel();
    void showPosition();

    QPointer<QWidget> panel_;
    QPointer<QMediaPlayer> player_;
    QVideoSink* sink_ = nullptr;
    FittedPicture* picture_ = nullptr;
    QAbstractButton* play_ = nullptr;
    QSlider* position_ = nullptr;
    qint64 moment_ = 0;
};

} // namespace tarnwick
