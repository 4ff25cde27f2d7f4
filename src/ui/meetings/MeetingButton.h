#pragma once

#include "remote/google/Meeting.h"
#include "ui/meetings/MeetingsContext.h"

#include <QWidget>

#include <chrono>
#include <optional>

namespace tarnwick {

class AppState;
class JoinPill;
class MeetingBell;
class ThemedPopover;

// The header's meetings control: the Join pill of the featured meeting
// while it can be joined, then the bell with the countdown to it; the bell
// opens the meetings popover below it.
//
// Contract:
// - Evaluated when made, at every change of the centre or of the meeting
//   settings, and every 15 s on the clock counted from when it was made;
//   each evaluation reads the clock. The featured meeting is
//   Meeting::featured of the centre's meetings.
// - The pill shows while the featured meeting is joinable (a link, from
//   300 s before its start until its end) and joins it; it pulses while
//   the centre's alerting key is that meeting's reminder key. Otherwise
//   the bell shows the featured meeting's countdown ("now", "59m", "1h").
// - The bell's tool tip is "Next: <title> at <09:00–09:30>", or "Meetings"
//   with nothing featured. It toggles the popover; the popover closing by
//   itself or through its own close action clears the open state.
// Main thread; the context's objects outlive it.
class MeetingButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 2;
    static constexpr std::chrono::seconds kTick{15};

    // The program's: over the shared centre, opening Settings of `app`.
    explicit MeetingButton(AppState& app, QWidget* parent = nullptr);
    explicit MeetingButton(MeetingsContext context, QWidget* parent = nullptr);

    void evaluate();

    MeetingBell& bell() const { return *bell_; }
    JoinPill& pill() const { return *pill_; }
    bool isShowingList() const { return showList_; }
    void setShowList(bool show);
    ThemedPopover& popover() const { return *popover_; }
    const std::optional<Meeting>& featured() const { return featured_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Room beside and around the pill for its ring at its widest.
    QMargins ringRoom() const;

    MeetingsContext context_;
    JoinPill* pill_;
    MeetingBell* bell_;
    ThemedPopover* popover_;
    bool showList_ = false;
    std::optional<Meeting> featured_;
};

} // namespace tarnwick
