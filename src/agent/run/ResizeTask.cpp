/*
 * Runs resizeImage and turns its exceptions into a failed StepResult, catching Error first for its
 * message() and falling back to what() for other standard exceptions.
 */
#include "agent/run/ResizeTask.h"

#include "agent/resize/ResizeCopies.h"
#include "platform/Error.h"

namespace tarnwick::Agent {

StepResult<QUrl> resizeTask(const QUrl& source, const ResizeSpec& spec)
{
    try {
        return StepResult<QUrl>::ok(resizeImage(source, spec));
    } catch (const Error& failure) {
        return StepResult<QUrl>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QUrl>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace tarnwick::Agent
