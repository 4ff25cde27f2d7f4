/*
 * Keeps whole edits on two stacks and moves them across on undo and redo, with one flag for an
 * open burst and one for a change to let pass.
 */
#include "media/photo/PhotoHistory.h"

namespace tarnwick {

bool PhotoHistory::changed(const PhotoEdit& old)
{
    if (restoring_) {
        restoring_ = false;
        return false;
    }
    // Later changes of a burst skip this, so the step keeps the edit from before the first.
    if (!settling_) {
        steps_.push_back(old);
        if (steps_.size() > kMostSteps)
            steps_.erase(steps_.begin(), steps_.end() - kMostSteps);
        undone_.clear();
    }
    settling_ = true;
    return true;
}

std::optional<PhotoEdit> PhotoHistory::undo(const PhotoEdit& current)
{
    return take(steps_, undone_, current);
}

std::optional<PhotoEdit> PhotoHistory::redo(const PhotoEdit& current)
{
    return take(undone_, steps_, current);
}

void PhotoHistory::restoreTo(const PhotoEdit& current, const PhotoEdit& target)
{
    restoring_ = !(target == current);
}

void PhotoHistory::clear()
{
    steps_.clear();
    undone_.clear();
}

std::optional<PhotoEdit> PhotoHistory::take(std::vector<PhotoEdit>& from, std::vector<PhotoEdit>& to,
                                             const PhotoEdit& current)
{
    if (from.empty())
        return std::nullopt;
    PhotoEdit taken = std::move(from.back());
    from.pop_back();
    to.push_back(current);
    settling_ = false;
    // Left set for an equal edit, the flag would swallow the next real change.
    restoring_ = !(taken == current);
    return taken;
}

} // namespace tarnwick
