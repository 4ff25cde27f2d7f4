/*
 * Stores the new value before emitting, so a listener that calls isOn() already reads it.
 */
#include "core/panes/ObservableFlag.h"

namespace tarnwick {

ObservableFlag::ObservableFlag(bool isOn, QObject* parent) : QObject(parent), isOn_(isOn) {}

void ObservableFlag::setIsOn(bool isOn)
{
    if (isOn == isOn_)
        return;
    isOn_ = isOn;
    Q_EMIT isOnChanged(isOn);
}

} // namespace tarnwick
