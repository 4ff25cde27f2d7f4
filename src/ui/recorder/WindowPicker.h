#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {

struct WindowListEntry;
class WindowPickerView;

// Lets the user pick, with one click, the window a window recording
// captures. The desktop's window list is read once when picking begins
// (WindowList, X11), then one overlay per screen (WindowPickerView) dims the
// screens, cuts the window under the pointer out of the dim with an orange
// outline and its title, and the picked window, or nothing, goes to one
// completion. Where the desktop has no X11 window list (a Wayland session,
// whose portal picks the window itself) nothing is ever offered.
//
// Contract:
// - `begin` while picking runs does nothing (its completion is never
//   called). Otherwise it gathers the candidates before any overlay is up,
//   puts up the overlays, gives the first the keyboard and hovers the window
//   under the pointer. The cursor is left as it is.
// - `finish(true)` hands over the hovered candidate as gathered at the
//   start (a window moved since keeps its first frame), `finish(false)`
//   and a click where no candidate lies hand over nothing; either takes the
//   overlays down first and calls the completion once. `finish` when idle
//   does nothing.
// - Escape and a right click end with nothing.
// Main thread only.
class WindowPicker {
public:
    // A window that may be picked. Its id is the X11 window's; its frame is
    // in desktop coordinates (top-left origin), frame of the window manager
    // included.
    struct Candidate {
        std::uint32_t id = 0;
        QRect frame;
        QString title;

        friend bool operator==(const Candidate&, const Candidate&) = default;
    };
    using Picked = Candidate;
    using Completion = std::function<void(const std::optional<Picked>&)>;

    static WindowPicker& shared();

    void begin(Completion completion);
    void finish(bool pick);
    // Hovers the front-most candidate whose frame holds the point (desktop
    // coordinates), redrawing the overlays only when that changes.
    void updateHover(const QPoint& point);

    // The desktop's windows that may be picked, front-most first.
    static std::vector<Candidate> gatherCandidates();
    // One listed window as a candidate, or none: windows of this process
    // (`ownPid`), windows other than ordinary application windows, windows
    // at opacity 0.05 or less and windows under 60 × 40 are never offered.
    // The title is the application's, then " — " and the window's name when
    // it has one of its own; "Window" when neither is known.
    static std::optional<Candidate> candidate(const WindowListEntry& entry, std::uint32_t ownPid);

    const std::vector<QPointer<WindowPickerView>>& windows() const { return windows_; }
    bool isPicking() const { return !windows_.empty(); }
    const std::vector<Candidate>& candidates() const { return candidates_; }
    const std::optional<Candidate>& hovered() const { return hovered_; }

private:
    WindowPicker() = default;

    std::vector<QPointer<WindowPickerView>> windows_;
    Completion completion_;
    std::vector<Candidate> candidates_;
    std::optional<Candidate> hovered_;
};

} // namespace tarnwick
