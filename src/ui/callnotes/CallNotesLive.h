#pragma once

#include <QWidget>

#include <chrono>

class QTimer;

namespace tarnwick {

class CallRecorder;
class DeckHeroNumber;
class EasedValue;
class ThemeText;

// One side's sound level: its label in a 36-point column, then a 6-point
// capsule across the rest (the text colour at 8 %) with the level's share
// of it from the start, never under 4 points, in the side's colour. A new
// level is reached linearly over 0.1 s, at once where the desktop asks
// for less motion. Main thread.
class CallNotesLevelRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLabelWidth = 36;
    static constexpr double kBarHeight = 6;
    static constexpr double kLeastFill = 4;

    CallNotesLevelRow(const QString& label, QColor colour, QWidget* parent = nullptr);
    static constexpr std::chrono::milliseconds kMove{100};

    void setLevel(double level, bool animated = true);
    // The level asked for last; the bar may still be on its way there.
    double level() const { return level_; }
    const ThemeText& label() const { return *label_; }
    // The coloured part, in the row's coordinates.
    QRectF filled() const;
    QRectF track() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* label_;
    QColor colour_;
    double level_ = 0;
    EasedValue* shown_;
};

// The Record card while the recorder records: a red dot and the time since
// it started (0:00 before it has a start time, h:mm:ss from an hour on),
// refreshed every second, at the largest hero size that fits; then "Me"
// and "Call" level rows for the sides being recorded. Main thread.
class CallNotesLive : public QWidget {
    Q_OBJECT
public:
    CallNotesLive(CallRecorder& recorder, bool mic, bool system, QWidget* parent = nullptr);

    const DeckHeroNumber& elapsed() const { return *elapsed_; }
    CallNotesLevelRow* micRow() const { return mic_; }
    CallNotesLevelRow* systemRow() const { return system_; }
    // The elapsed time at `now` as the display writes it.
    QString elapsedText(const QDateTime& now) const;

private:
    void tick();
    void followLevels();

    CallRecorder& recorder_;
    DeckHeroNumber* elapsed_;
    CallNotesLevelRow* mic_ = nullptr;
    CallNotesLevelRow* system_ = nullptr;
    QTimer* timer_;
};

} // namespace tarnwick
