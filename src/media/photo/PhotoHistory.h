#pragma once

#include "media/photo/PhotoEdit.h"

#include <optional>
#include <vector>

namespace tarnwick {

// The photo editor's undo and redo stacks, fed by bursts: changes of the
// edit less than the settle time apart (a slider drag, a stroke, typing)
// make one undo step, which brings back the edit as it was before the
// burst's first change.
//
// Contract:
// - `changed(old)` after every change of the edit: a change that undo,
//   redo or a reset caused (`restoreTo`) is only let pass; any other opens
//   a burst when none is open, recording `old` (the oldest of more than
//   100 steps goes) and emptying the redo stack, and answers true: the
//   caller's settle timer then starts again, and `settle` when it runs out
//   closes the burst.
// - `undo`/`redo` close any open burst and answer the edit to make
//   current, none with an empty stack; the current edit goes on the other
//   stack. When the answer differs from the current edit the coming change
//   counts as a restoration; an equal one causes no change, so nothing is
//   waited for.
// A plain value of the main thread.
class PhotoHistory {
public:
    static constexpr std::size_t kMostSteps = 100;

    bool changed(const PhotoEdit& old);
    void settle() { settling_ = false; }

    std::optional<PhotoEdit> undo(const PhotoEdit& current);
    std::optional<PhotoEdit> redo(const PhotoEdit& current);

    // The edit is about to become `target` without a step (the reset after
    // a save in place): the change that follows, if any, is not recorded.
    void restoreTo(const PhotoEdit& current, const PhotoEdit& target);
    // Forgets both stacks.
    void clear();

    const std::vector<PhotoEdit>& steps() const { return steps_; }      // oldest first
    const std::vector<PhotoEdit>& undone() const { return undone_; }    // most recently undone last
    bool settling() const { return settling_; }
    bool restoring() const { return restoring_; }

private:
    std::optional<PhotoEdit> take(std::vector<PhotoEdit>& from, std::vector<PhotoEdit>& to, const PhotoEdit& current);

    std::vector<PhotoEdit> steps_;
    std::vector<PhotoEdit> undone_;
    bool settling_ = false;
    bool restoring_ = false;
};

} // namespace tarnwick
