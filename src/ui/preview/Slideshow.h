#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QKeyEvent;
class QWidget;

namespace tarnwick {

class SlideshowWindow;
class TabModel;

// Pictures one at a time, full screen on black, stepping by itself every
// 4 s; Return and the right arrow step on, the left arrow back (both wrap),
// Space pauses and resumes, Escape ends. One shared instance.
//
// Contract:
// - `start` over no URL does nothing. A start while a slideshow shows ends
//   that one first (its window and key filter are gone) and then begins
//   anew; a start without any screen does nothing.
// - The window covers the screen of `over`'s window (the primary screen
//   without one), frameless and on top. While it shows, an application
//   event filter takes Return, the arrows, Space and Escape and lets every
//   other key pass; after `stop` none is taken. The pointer is blank from
//   the start until the mouse moves.
// - A picture is read off the main thread (regular files only, decoded
//   within the thumbnail budget, turned by its orientation, fitted to the
//   screen's pixels); an answer for a picture no longer shown is dropped.
//   The screen is black from a step to another name until that picture is
//   read (a step to the same name keeps it). A picture that cannot be read
//   leaves the screen black and the label still names it.
// - The label reads "3 / 12  ·  IMG_0042.jpg", white at 70 %; yellow while
//   paused. A manual step keeps the timer's rhythm; resuming restarts it.
// Main thread only.
class Slideshow : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{4000};

    static Slideshow& shared();

    // The pictures a slideshow over `tab` shows: the selected pictures when
    // two or more are selected, else every picture of the listing, in
    // listing order.
    static QList<QUrl> picturesOf(const TabModel& tab);

    void start(const QList<QUrl>& images, QWidget* over = nullptr);
    void stop();
    // Shows position `i`, wrapping around both ways.
    void show(qsizetype i);
    void togglePause();
    // (Re)starts the automatic stepping.
    void startStepping();
    // True when the key was the slideshow's (and is swallowed).
    bool handleKey(const QKeyEvent& event);

    bool isShowing() const { return !window_.isNull(); }
    bool isPaused() const { return isShowing() && !timer_.isActive(); }
    const QList<QUrl>& images() const { return images_; }
    qsizetype index() const { return index_; }
    SlideshowWindow* window() const { return window_; }
    bool pointerHidden() const { return pointerHidden_; }

    // The label text for a position counted from 0.
    static QString labelText(qsizetype index, qsizetype count, const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Slideshow();
    void showPointer();
    void loadPicture();

    QPointer<SlideshowWindow> window_;
    QList<QUrl> images_;
    qsizetype index_ = 0;
    QTimer timer_;
    bool pointerHidden_ = false;
    qint64 load_ = 0;
};

} // namespace tarnwick
