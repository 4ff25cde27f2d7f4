/*
 * Compares each new value with the stored one and stores it before the signal goes out, so a slot
 * that reads the state back finds the new value.
 */
#include "ui/menus/MenuLevelState.h"

namespace tarnwick {

void MenuLevelState::setHighlighted(const std::optional<QUuid>& id)
{
    if (highlighted_ == id)
        return;
    highlighted_ = id;
    Q_EMIT highlightedChanged();
}

void MenuLevelState::setTagHover(const std::optional<int>& target)
{
    if (tagHover_ == target)
        return;
    tagHover_ = target;
    Q_EMIT tagHoverChanged();
}

void MenuLevelState::setRowFrames(const QHash<QUuid, QRectF>& frames)
{
    if (rowFrames_ == frames)
        return;
    rowFrames_ = frames;
    Q_EMIT rowFramesChanged();
}

} // namespace tarnwick
