#pragma once

#include <QDateTime>
#include <QTime>
#include <QWidget>

class QTimeEdit;

namespace tarnwick {

class BackgroundIndexer;
class SmallCheck;
class ThemeText;

// The daily pass of the background indexer: a check box "Index every day
// at", the time of day beside it (hours and minutes, editable while the
// schedule is off), with `explains` a dim line saying what the pass does,
// and while the schedule is on and planned the line "Next: " with the day
// and the time of the next pass.
//
// Contract: everything is the indexer's; the editor keeps nothing and
// writes through the indexer's setters, each of which stores the value and
// plans the next pass. The "Next:" line is drawn at 11 points with
// `explains`, 10 without, and follows the indexer's changes. Main thread.
class IndexScheduleEditor : public QWidget {
    Q_OBJECT
public:
    IndexScheduleEditor(BackgroundIndexer& indexer, bool explains, QWidget* parent = nullptr);

    // Minutes after midnight of a time of day, within 0...1439.
    static qint64 minutes(const QTime& time);
    // "Next: tomorrow · 02:00": the day ("today", "tomorrow" or the date)
    // and the short time of `next`, seen from `now`.
    static QString nextLine(const QDateTime& next, const QDateTime& now);

    SmallCheck& toggle() const { return *toggle_; }
    QWidget& picker() const;
    QTime shownTime() const;
    void chooseTime(const QTime& time);
    ThemeText* explanation() const { return explanation_; }
    ThemeText& next() const { return *next_; }

private:
    void render();

    BackgroundIndexer& indexer_;
    SmallCheck* toggle_;
    QTimeEdit* time_;
    ThemeText* explanation_ = nullptr;
    ThemeText* next_;
};

} // namespace tarnwick
