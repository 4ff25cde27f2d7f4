#include "media/scene/SceneRunner.h"

#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace tarnwick::SceneConverter {
namespace {

// Keeps the last kKeptOutput characters once there are more than
// kMostOutput. A text of no more code units than that holds no more
// characters either, so most calls count nothing.
void cut(QString& output)
{
    if (output.size() <= kMostOutput)
        return;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, output);
    qsizetype count = 0;
    while (characters.toNextBoundary() != -1 && count <= kMostOutput)
        ++count;
    if (count <= kMostOutput)
        return;
    characters.toEnd();
    for (qsizetype kept = 0; kept < kKeptOutput; ++kept)
        characters.toPreviousBoundary();
    output = output.sliced(characters.position());
}

} // namespace

bool RunState::append(const QString& text, const std::optional<QString>& marker)
{
    const std::lock_guard lock(lock_);
    const qsizetype before = output_.size();
    output_ += text;
    bool found = false;
    if (marker && !marker->isEmpty() && !found_) {
        // Only the new text and the marker's length before it can hold a
        // marker not seen yet: the search looks there, before a cut could
        // drop the part of a long piece that holds it.
        const qsizetype from = std::max<qsizetype>(0, before - marker->size() + 1);
        found = found_ = output_.indexOf(*marker, from) >= 0;
    }
    cut(output_);
    return found;
}

QString RunState::output() const
{
    const std::lock_guard lock(lock_);
    return output_;
}

bool RunState::markerFound() const
{
    const std::lock_guard lock(lock_);
    return found_;
}

RunResult run(const QUrl& executable, const QStringList& arguments, double timeout,
              const std::optional<QString>& stopOn, const RunControl& control)
{
    RunState state;
    ProcessRunner::TextChunks text;
    RunResult result;
    const QDeadlineTimer deadline(qint64(std::ceil(std::max(0.0, timeout) * 1000)));

    ProcessRunner::Options options;
    options.mergeErrors = true;
    options.stopGroup = true;
    if (control.addressSpace)
        options.limits = ProcessRunner::ResourceLimits{.addressSpace = control.addressSpace};
    options.environment = control.environment;
    options.onStdout = [&](const QByteArray& chunk) { state.append(text.feed(chunk), stopOn); };
    // Asked only while the program runs: a marker that arrived with what
    // was read after it ended stopped nothing.
    options.shouldStop = [&] {
        if (control.cancel && control.cancel->isCancelled())
            result.cancelled = true;
        else if (state.markerFound())
            result.stoppedOnMarker = true;
        else if (deadline.hasExpired())
            result.timedOut = true;
        return result.cancelled || result.stoppedOnMarker || result.timedOut;
    };
    try {
        ProcessRunner::run(localPath(executable), arguments, options);
    } catch (const ProcessRunner::LaunchError& failure) {
        return {.output = failure.message()};
    }
    state.append(text.flush(), std::nullopt);
    result.output = state.output();
    return result;
}

} // namespace tarnwick::SceneConverter
