#include "agent/run/TransferSteps.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/run/AgentRun.h"
#include "agent/run/DestinationFolder.h"
#include "agent/run/RunChecks.h"
#include "agent/run/TransferTask.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/fileops/PlacementChecks.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The inputs the step must leave alone: already in the destination, the
// destination itself, or a folder the destination lies in. Told by the
// places on disk, since a link or another spelling may lead into a folder
// by a path that shares nothing with its own; a link input goes as a link,
// never followed, so only its path counts.
QList<bool> passedOver(const QList<QUrl>& inputs, const QUrl& destination)
{
    const QString folder = pathKey(destination);
    QList<bool> over;
    over.reserve(inputs.size());
    for (const QUrl& input : inputs) {
        const QString key = pathKey(input);
        const QUrl parent = fileURL(parentPath(input));
        const std::optional<EntryStatus> entry = entryStatus(entryPath(input));
        over.append(pathKey(parent) == folder || key == folder || folder.startsWith(key + u'/')
                    || FileOps::isSameLocation(parent, destination)
                    || (entry && entry->isFolder() && FileOps::isSameOrInside(input, destination)));
    }
    return over;
}

QCoro::Task<> runTransfer(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const std::optional<QUrl>& destination = in.preview.destination;
    if (!destination || in.inputs.isEmpty()) {
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    const bool previewedLink = in.preview.destinationLink;
    if (!co_await madeDestination(run, *destination, previewedLink))
        co_return;

    const bool move = in.step.tool == Tool::move;
    const QList<QUrl> inputs = in.inputs;
    const QUrl folder = *destination;
    // Named futures: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto looking = QtConcurrent::run(&workPool(), [=] { return passedOver(inputs, folder); });
    const QList<bool> over = co_await looking;
    const TransferEngine engine = run.engines().get<TransferEngine>();
    const QString total = QString::number(inputs.size());
    QList<QUrl> placed;
    for (qsizetype index = 0; index < inputs.size(); ++index) {
        if (over[index])
            continue;
        if (run.shouldStop())
            break;
        const QUrl source = inputs[index];
        const QString name = displayName(source);
        run.progress((move ? localized(u"Moving %1 of %2: %3"_s) : localized(u"Copying %1 of %2: %3"_s))
                         .arg(QString::number(index + 1), total, name));
        // Looked at again before each item: a destination swapped for a
        // link during the step ends it as one swapped before it began.
        auto transferring = QtConcurrent::run(&workPool(), [=]() -> std::variant<QString, Arrival> {
            if (std::optional<QString> refusal = destinationLinkRefusal(folder, previewedLink))
                return *refusal;
            return transferOne(engine, move, source, folder);
        });
        const std::variant<QString, Arrival> attempt = co_await transferring;
        if (const QString* refusal = std::get_if<QString>(&attempt)) {
            report.failures.append(*refusal);
            break;
        }
        const Arrival& arrival = std::get<Arrival>(attempt);
        if (arrival.failure) {
            report.failures.append(name + u": "_s + *arrival.failure);
        } else if (!arrival.arrived) {
            report.failures.append(
                name + u": "_s + localized(u"didn't arrive in “%1”."_s).arg(displayName(folder)));
        } else {
            report.journal.append(move ? Entry::moved(source, arrival.target) : Entry::copied(arrival.target));
            placed.append(arrival.target);
        }
    }
    report.result = placed;
    run.carried().previous = placed;
    run.carried().lastTool = in.step.tool;
    report.lines.append((move ? localized(u"Moved %1 to “%2”"_s) : localized(u"Copied %1 to “%2”"_s))
                            .arg(counted(placed.size(), u"item"_s), displayName(folder)));
}

} // namespace

void addTransferBranches(StepBranches& table)
{
    table.set(Tool::move, runTransfer);
    table.set(Tool::copy, runTransfer);
}

} // namespace tarnwick::Agent
