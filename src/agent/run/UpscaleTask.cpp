/*
 * Runs one picture through the upscaler on the calling thread and wraps the outcome, so that a
 * thrown error comes back as a failed result with its text.
 */
#include "agent/run/UpscaleTask.h"

#include "media/upscale/UpscaleFile.h"
#include "platform/Error.h"

namespace tarnwick::Agent {

StepResult<QUrl> upscaleTask(const QUrl& picture, int factor, Upscaler::Mode mode, const std::optional<QUrl>& folder,
                             const Upscaler::Backend& backend)
{
    try {
        const Upscaler::FileOrder order{picture, factor, mode, Upscaler::Denoise::medium, folder};
        // The two lambdas drop the progress and always answer that nothing was cancelled.
        return StepResult<QUrl>::ok(Upscaler::upscaleFile(order, [](double) {}, [] { return false; }, backend));
    } catch (const Error& failure) {
        return StepResult<QUrl>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QUrl>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace tarnwick::Agent
