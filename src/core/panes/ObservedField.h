#pragma once

#include <QObject>

#include <utility>

namespace tarnwick {

// The write of an observable field: stores the value and emits `changed` of
// `owner` only when it differs from the stored one (a NaN always differs).
// Answers whether it changed, for follow-up work that depends on it.
template <typename Owner, typename Field, typename Value>
bool storeObserved(Owner* owner, Field& field, Value&& value, void (Owner::*changed)())
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    Q_EMIT(owner->*changed)();
    return true;
}

} // namespace tarnwick
