#pragma once

#include "capture/recorder/RecorderArea.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace tarnwick {

class Clock;
class RecordingDot;
class ScreenRecorder;
class ThemeText;

// The recorder panel's window, 340 × 64 and borderless; it follows the
// recorder it was made for and never takes the keyboard from what is being
// recorded. By the recorder's phase: in the countdown the seconds left,
// "Recording starts…" over the area and Cancel; while recording the
// pulsing dot, the time over the area, the microphone button (only when the
// microphone is recorded), pause or resume, and Stop; while saving a
// spinner and "Saving…"; otherwise an empty strip. The area is the one the
// recording was asked for. The time is read on the clock every half second.
// Corners 10 (instrument style), 4 (teenage) or 6. Main thread.
class RecorderPanelView : public QWidget {
    Q_OBJECT
public:
    RecorderPanelView(ScreenRecorder& recorder, RecorderArea area, std::shared_ptr<Clock> clock);

    // Whole minutes (no hours), a colon and two-digit seconds of the
    // truncated seconds, and " · Paused" while paused: "1:05 · Paused",
    // "60:02".
    static QString elapsedText(double seconds, bool paused);

    QWidget* cancelButton() const { return cancel_; }
    QWidget* micButton() const { return mic_; }
    QWidget* pauseButton() const { return pause_; }
    QWidget* stopButton() const { return stop_; }
    RecordingDot* dot() const { return dot_; }
    // The texts shown now: the countdown's number, the first line of the
    // column (or "Saving…"), and the area's.
    QString countdownText() const;
    QString headText() const;
    QString areaText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void tick();

    ScreenRecorder& recorder_;
    RecorderArea area_;
    std::shared_ptr<Clock> clock_;
    QTimer ticks_;
    ThemeText* countdown_ = nullptr;
    RecordingDot* dot_ = nullptr;
    QWidget* spinner_ = nullptr;
    ThemeText* starts_ = nullptr;
    ThemeText* elapsed_ = nullptr;
    ThemeText* saving_ = nullptr;
    ThemeText* areaLabel_ = nullptr;
    QWidget* cancel_ = nullptr;
    QWidget* mic_ = nullptr;
    QWidget* pause_ = nullptr;
    QWidget* stop_ = nullptr;
};

} // namespace tarnwick
