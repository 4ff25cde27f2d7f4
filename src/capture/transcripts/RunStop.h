#pragma once

#include <QString>

#include <exception>
#include <memory>

namespace tarnwick {

class CancelFlag;
class RequestCancel;

// How a run of a transcript job (hearing a file, then asking the local
// model) is stopped: the flag the transcriber polls on its own thread, and
// the model request under way. The run owns both, so they outlive its job.
// Main thread.
struct RunStop {
    RunStop();
    ~RunStop();

    std::shared_ptr<CancelFlag> flag;
    std::unique_ptr<RequestCancel> request;

    bool stopped() const;
    void stop();

    // Whether a run's failure is in fact its stop: a cancelled request or
    // the transcriber's cancelled.
    static bool isStop(const std::exception& error);
    // The failure's sentence as the user reads it.
    static QString sentenceOf(const std::exception& error);
};

} // namespace tarnwick
