/*
 * Keeps a locked count of the bytes held, which each Reservation lowers again when destroyed.
 */
#include "platform/thumbnails/DecodingBudget.h"

#include <algorithm>
#include <utility>

namespace tarnwick {

// The emptied source releases nothing, so the bytes are given back once.
DecodingBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_)
{
}

DecodingBudget::Reservation::~Reservation()
{
    if (budget_)
        budget_->release(bytes_);
}

DecodingBudget::Reservation DecodingBudget::reserve(qint64 bytes)
{
    bytes = std::clamp<qint64>(bytes, 0, total_);
    std::unique_lock guard(lock_);
    released_.wait(guard, [&] { return held_ + bytes <= total_; });
    held_ += bytes;
    return Reservation(this, bytes);
}

void DecodingBudget::release(qint64 bytes)
{
    {
        std::lock_guard guard(lock_);
        held_ -= bytes;
    }
    // Waiters want different amounts, so all are woken: a single one might still not fit.
    released_.notify_all();
}

} // namespace tarnwick
