#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace tarnwick {

// The memory that picture decodes running side by side may hold together.
//
// Contract:
// - `reserve` waits until `bytes` fit beside what the other reservations
//   hold, then holds them until its Reservation ends; a request larger than
//   the whole budget is taken as the whole budget, so it waits for all the
//   others to end and never for ever.
// - Any thread, several at once.
class DecodingBudget {
public:
    class Reservation {
    public:
        Reservation(Reservation&& other) noexcept;
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();

    private:
        friend class DecodingBudget;
        Reservation(DecodingBudget* budget, qint64 bytes) : budget_(budget), bytes_(bytes) {}

        DecodingBudget* budget_;
        qint64 bytes_;
    };

    explicit DecodingBudget(qint64 bytes) : total_(bytes) {}

    Reservation reserve(qint64 bytes);

private:
    void release(qint64 bytes);

    const qint64 total_;
    std::mutex lock_;
    std::condition_variable released_;
    qint64 held_ = 0;
};

} // namespace tarnwick
