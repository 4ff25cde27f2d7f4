#pragma once

#include <QWidget>

class QToolButton;

namespace tarnwick {

class SequencePlayer;
class ThemeText;
class ThemedPicker;

// The transport row under the timeline: loop mode, start, previous frame,
// play/pause, next frame, end, in, out and reset, then the frame number,
// the range of frame numbers, the timecode, the rate and the count of
// missing frames. Every control drives the player, which clamps what it
// is given; nothing is ever disabled. Main thread.
class TransportBar : public QWidget {
    Q_OBJECT
public:
    explicit TransportBar(SequencePlayer& player, QWidget* parent = nullptr);

    // The frame number, "/ first–last", the timecode ("—" at a rate that is
    // zero or no finite number) and "N missing" (empty without a gap).
    static QString frameNumberText(const SequencePlayer& player);
    static QString rangeText(const SequencePlayer& player);
    static QString timecodeText(const SequencePlayer& player);
    static QString missingText(const SequencePlayer& player);
    // The rates offered, each titled "%g fps".
    static const QList<double>& rates();

    QToolButton* button(const QString& symbolOrTitle) const;
    ThemedPicker& loopPicker() const { return *loop_; }
    ThemedPicker& ratePicker() const { return *rate_; }
    const ThemeText& frameNumber() const { return *number_; }
    const ThemeText& range() const { return *range_; }
    const ThemeText& timecode() const { return *timecode_; }
    const ThemeText& missing() const { return *missing_; }

private:
    void refresh();

    SequencePlayer& player_;
    ThemedPicker* loop_;
    ThemedPicker* rate_;
    QToolButton* play_;
    ThemeText* number_;
    ThemeText* range_;
    ThemeText* timecode_;
    ThemeText* missing_;
};

} // namespace tarnwick
