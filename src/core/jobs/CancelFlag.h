#pragma once

#include <mutex>

namespace tarnwick {

// The way a long job learns that the user pressed Stop: the user-interface
// side sets it, the worker polls it between steps (between files, between
// chunks, inside copy callbacks). One flag is shared by the job and whoever
// may stop it, so hold it through a std::shared_ptr. Every read and write is
// atomic; nothing is promised about the order of other data, and there is no
// waiting or notification.
class CancelFlag {
public:
    CancelFlag() = default;
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;

    bool isCancelled() const;
    void set(bool value);
    void cancel() { set(true); }
    void reset() { set(false); }

private:
    mutable std::mutex lock;
    bool flag = false;
};

} // namespace tarnwick
