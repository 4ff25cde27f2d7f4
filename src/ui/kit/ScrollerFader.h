#pragma once

#include "platform/time/Clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAbstractScrollArea;
class QStyle;
class QTimer;

namespace tarnwick {

// Overlay scroll bars everywhere, kept drawn while the user scrolls and for
// 2.2 seconds after the last scroll, without any view taking part.
//
// Contract:
// - `install` (the first call only) gives the application a style whose
//   scroll bars are transient (SH_ScrollBar_Transient), watches every wheel
//   event in it (passing each on untouched) and the value of every scroll
//   bar that gets polished. A later call does nothing. A fader that is
//   destroyed gives the application back the style it found.
// - A wheel over a widget touches the scroll area that is it or holds it; a
//   scroll bar's new value touches its area. A touched area is "active"
//   (its kActiveProperty is true), which draws its bars fully, until a tick
//   finds its last touch 2.2 seconds old or more, or the area gone.
// - One timer, ticking every 0.5 seconds, runs only while an area is
//   active; areas are held weakly.
// - The bars are drawn again only when their area's state changes: a
//   transient bar lies over the viewport, so drawing it draws the rows
//   beneath its strip. Once keys or the wheel stop, the list repaints once
//   more, under the bars only, when the hold ends (2.2 to 2.7 s later).
// Main thread.
class ScrollerFader : public QObject {
    Q_OBJECT
public:
    static constexpr auto kTick = std::chrono::milliseconds(500);
    static constexpr auto kHold = std::chrono::milliseconds(2200);
    static constexpr const char* kActiveProperty = "scrollerActive";

    static ScrollerFader& shared();

    explicit ScrollerFader(std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~ScrollerFader() override;

    void install();
    bool isInstalled() const { return installed_; }

    void touch(QAbstractScrollArea& area);
    void tick();

    bool isTicking() const;
    qsizetype activeCount() const { return entries_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchBar(QObject& bar);
    static void setActive(QAbstractScrollArea& area, bool active);

    std::shared_ptr<Clock> clock_;
    bool installed_ = false;
    QString baseStyle_;
    QPointer<QStyle> style_;
    QTimer* timer_;
    QHash<QAbstractScrollArea*, std::pair<QPointer<QAbstractScrollArea>, Clock::Duration>> entries_;
};

} // namespace tarnwick
