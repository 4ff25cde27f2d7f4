/*
 * Guards one boolean with a mutex, so that setting and polling it never race.
 */
#include "core/jobs/CancelFlag.h"

namespace tarnwick {

bool CancelFlag::isCancelled() const
{
    const std::lock_guard guard(lock);
    return flag;
}

void CancelFlag::set(bool value)
{
    const std::lock_guard guard(lock);
    flag = value;
}

} // namespace tarnwick
