#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QProgressBar;

namespace tarnwick {

// A thin progress bar in the current theme's style, for determinate work
// (`fraction`, 0 empty to 1 full) and work of unknown length (`indefinite`).
// Classic and bauhaus show the platform's bar; mono draws a 2-point track
// with a fill (a bar 0.3 of the width crossing it every 1.4 s when
// indefinite); instrument and teenage draw a row of segments (a window of a
// quarter of them crossing every 1.6 s when indefinite).
//
// Contract:
// - It takes every width it is given. Segments: n = max(8, ⌊W / 6⌋), 2
//   points apart; determinate lights those below round(clamp(fraction) × n),
//   halves away from zero.
// - While an indefinite track of a drawn style is on screen, it redraws 30
//   (mono) or 12 (segments) times a second, with its phase from the clock,
//   so every track on screen moves in step; at no other time does a timer
//   run. A theme change redraws it in the new style at once.
// - Main thread.
class ProgressTrack : public QWidget {
    Q_OBJECT
public:
    explicit ProgressTrack(QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    void setFraction(double fraction);
    bool indefinite() const { return indefinite_; }
    void setIndefinite(bool indefinite);

    // The redraw timer runs now.
    bool isAnimating() const { return timer_.isActive(); }

    static int segmentCount(double width);
    // The segments lit for a determinate fraction.
    static int litSegments(double fraction, int count);
    // The lit range [first, end) of an indefinite row at the phase (0…1).
    static std::pair<int, int> indefiniteWindow(int count, double phase);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void updateTimer();
    bool platformStyle() const;
    // Seconds since the epoch, the phase of every track.
    static double now();

    double fraction_ = 0;
    bool indefinite_ = false;
    QTimer timer_;
    QProgressBar* platformBar_;
};

} // namespace tarnwick
