#include "agent/run/TransferTask.h"

#include "core/fileops/FileCopier.h"

namespace tarnwick::Agent {
namespace {

void noProgress(qint64) {}
bool neverCancelled() { return false; }

} // namespace

std::optional<QString> transferTask(const TransferRequest& request)
{
    try {
        if (request.move)
            FileCopier::move(request.source, request.target, noProgress, neverCancelled);
        else
            FileCopier::copy(request.source, request.target, true, noProgress, neverCancelled);
        return std::nullopt;
    } catch (const Error& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

std::optional<QString> moveTask(const QUrl& source, const QUrl& target)
{
    return transferTask({.move = true, .source = source, .target = target});
}

} // namespace tarnwick::Agent
