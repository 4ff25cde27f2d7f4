/*
 * Joins a polled flag and a model request into one stop, and sorts a run's failure by its dynamic
 * type into a stop or a sentence to show.
 */
#include "capture/transcripts/RunStop.h"

#include "capture/transcripts/LongTranscriber.h"
#include "core/jobs/CancelFlag.h"
#include "platform/network/RequestCancel.h"

namespace tarnwick {

RunStop::RunStop() : flag(std::make_shared<CancelFlag>()), request(std::make_unique<RequestCancel>()) {}

// Defined here because the header only declares RequestCancel, and unique_ptr needs the full type
// to delete it.
RunStop::~RunStop() = default;

bool RunStop::stopped() const { return flag->isCancelled() || request->isCancelled(); }

void RunStop::stop()
{
    flag->cancel();
    request->cancel();
}

bool RunStop::isStop(const std::exception& error)
{
    if (dynamic_cast<const RequestCancelled*>(&error))
        return true;
    const auto* failure = dynamic_cast<const LongTranscriber::Failure*>(&error);
    return failure && failure->kind() == LongTranscriber::Failure::Case::cancelled;
}

QString RunStop::sentenceOf(const std::exception& error)
{
    // Other exceptions have only what(), which is read as UTF-8.
    if (const auto* failure = dynamic_cast<const Error*>(&error))
        return failure->message();
    return QString::fromUtf8(error.what());
}

} // namespace tarnwick
