/*
 * Builds one disk image from a step's inputs: the coroutine puts together a request, the run's
 * engine makes the image on the work pool, and the outcome comes back as a StepResult that is
 * written to the report and to what the next step is handed.
 */
#include "agent/run/DiskImageSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/StepResult.h"
#include "core/files/FolderPaths.h"
#include "platform/Error.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<> runDiskImage(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    if (in.inputs.isEmpty()) {
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    const QUrl first = in.inputs.first();
    const QUrl folder = fileURL(parentPath(first));
    // With several inputs whose first is /Trip/a.png, folder is /Trip and the image is named Trip.
    const QString name = in.inputs.size() == 1 ? nameWithoutExtension(first) : lastPathComponent(folder);
    run.progress(localized(u"Making “%1”…"_s).arg(name + u".iso"_s));
    const DiskImageEngine engine = run.engines().get<DiskImageEngine>();
    const DiskImage::Request request{in.inputs, name, folder};
    // Named future: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto making = QtConcurrent::run(&workPool(), [=] {
        // The Error is turned into a value on the pool thread, so the coroutine handles failure as
        // data and needs no catch around its co_await.
        try {
            return StepResult<QUrl>::ok(engine.make(request));
        } catch (const Error& failure) {
            return StepResult<QUrl>::failed(failure.message());
        }
    });
    const StepResult<QUrl> result = co_await making;
    // Emptied before the outcome is looked at, so both failure exits below hand on nothing; only
    // success puts the image in its place.
    run.carried().previous = QList<QUrl>{};
    run.carried().lastTool = in.step.tool;
    if (const QString* failure = result.failure()) {
        report.failures.append(*failure);
        co_return;
    }
    const QUrl image = *result.value();
    // The engine's answer is checked on disk first, so the journal and the result name no image
    // that isn't there.
    if (!entryStatus(nativePath(image))) {
        report.failures.append(localized(u"The disk image didn't appear."_s));
        co_return;
    }
    report.journal.append(Entry::copied(image));
    report.result = {image};
    run.carried().previous = QList<QUrl>{image};
    report.lines.append(localized(u"Made the disk image “%1”"_s).arg(displayName(image)));
}

} // namespace

void addDiskImageBranches(StepBranches& table) { table.set(Tool::diskImage, runDiskImage); }

} // namespace tarnwick::Agent
