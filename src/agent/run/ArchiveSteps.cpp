/*
 * Carries out the steps that pack files into an archive and unpack archives into folders. Both
 * branches are coroutines that push disk work to the worker pool and await one task at a time, so
 * the report is written only between tasks. A change enters the journal only after the disk shows
 * it really happened. What a step produced is then handed on to the steps after it, and problems
 * become failure lines.
 */
#include "agent/run/ArchiveSteps.h"

#include "actions/archives/ArchiveCreation.h"
#include "actions/archives/Extraction.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/run/AgentRun.h"
#include "agent/run/DestinationFolder.h"
#include "agent/run/RunChecks.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

// The archive goes into the folder that holds `first`: for "/a/b/c.txt" that is "/a/b". Thrown
// errors come back as a failed result, so the caller needs no handler for them.
StepResult<QUrl> archiveTask(const QList<QUrl>& inputs, ArchiveFormat format, const QUrl& first)
{
    try {
        return StepResult<QUrl>::ok(Archive::create(inputs, format, fileURL(parentPath(first))));
    } catch (const Error& failure) {
        return StepResult<QUrl>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QUrl>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

// The returned text is the failure; an empty optional means the extraction succeeded.
std::optional<QString> extractTask(const QUrl& archive, const QUrl& folder)
{
    try {
        Archive::extract(archive, folder);
        return std::nullopt;
    } catch (const Error& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

namespace {

// Anything, a dangling link too, at the URL's entry: a folder flag ("/")
// neither follows a final link nor hides a file.
bool isThere(const QUrl& url) { return entryStatus(entryPath(url)).has_value(); }

struct Packing {
    StepResult<QUrl> made;
    bool there = false; // something is at the archive's path
};

QCoro::Task<> runArchive(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    if (in.inputs.isEmpty()) {
        // An empty list, unlike no list, makes a later step with a `previous` source take nothing
        // instead of falling back to its own targets. The last tool and the result stay those of
        // an earlier step.
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    // A format that is not recognized falls back to zip.
    const ArchiveFormat format = ArchiveFormat::fromRawValue(in.step.options.format).value_or(ArchiveFormat::zip);
    const qsizetype count = in.inputs.size();
    run.progress(localized(u"Packing %1 into %2…"_s).arg(counted(count, u"item"_s), format.label()));
    // A named future: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto packing = QtConcurrent::run(&workPool(), [engine = run.engines().get<ArchiveEngine>(), inputs = in.inputs, format] {
        // The lambda owns copies of the engine and inputs, so the pool thread does not touch the
        // run. front() needs a non-empty list, which the early return above ensures.
        Packing packed{engine.create(inputs, format, inputs.front())};
        // A failed result has no value, so the short circuit skips the lookup. Looking here also
        // keeps the disk access off the main thread.
        packed.there = packed.made.value() && isThere(*packed.made.value());
        return packed;
    });
    const Packing packed = co_await packing;
    // Set before the outcome is known, so a failed packing still counts as the last tool.
    run.carried().lastTool = Tool::archive;
    if (const QString* failure = packed.made.failure()) {
        report.failures.append(*failure);
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    // The engine reported success but nothing is at the path. Without this check the journal would
    // list an item that does not exist.
    if (!packed.there) {
        report.failures.append(localized(u"The archive didn't appear."_s));
        run.carried().previous = QList<QUrl>{};
        co_return;
    }
    const QUrl archive = *packed.made.value();
    report.journal.append(Entry::copied(archive));
    report.result = {archive};
    run.carried().previous = QList<QUrl>{archive};
    report.lines.append(localized(u"Packed %1 into “%2”"_s).arg(counted(count, u"item"_s), displayName(archive)));
}

// Where one archive unpacks: its planned folder, or the first free
// numbered name beside it; none when the archive is gone.
struct UnpackPlace {
    std::optional<QUrl> folder;
    std::optional<QString> failure; // no free name
};

// Runs just before each extraction, so it sees folders made earlier in the same step. If two
// archives both plan "photos", the first fills it and the second finds the name taken and gets a
// numbered one. A file or dangling link at the name counts as taken too.
UnpackPlace unpackPlace(const Unpack& unpack)
{
    if (!isThere(unpack.archive))
        return {};
    // Entry equality tells a URL with a trailing slash from one without, so the form chosen here
    // is the one the journal will hold.
    const QUrl folder = withDirectoryFlag(unpack.folder, false);
    if (!isThere(folder))
        return {folder, {}};
    try {
        return {FileOps::numberedURL(folder, false), {}};
    } catch (const Error& failure) {
        return {{}, failure.message()};
    }
}

struct Unpacked {
    std::optional<QString> failure; // the engine's message
    bool filled = false;            // a folder with at least one entry is there
};

// A folder that is missing or cannot be listed counts as having no entries.
bool hasEntries(const QUrl& folder)
{
    if (!isExistingFolder(folder))
        return false;
    const DirectoryContents contents = directoryContents(localPath(folder));
    return contents.error == 0 && !contents.names.isEmpty();
}

QCoro::Task<> runExtract(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    // Without its destination the step ends here, before the result, the handed-on list or the
    // last tool is set below.
    if (in.preview.destination
        && !co_await madeDestination(run, *in.preview.destination, in.preview.destinationLink))
        co_return;
    const ArchiveEngine engine = run.engines().get<ArchiveEngine>();
    // The work comes from the preview's own archive and folder pairs, not from `in.inputs`. The
    // total therefore includes archives that have since gone.
    const QList<Unpack> unpacks = in.preview.unpacks;
    const QString total = QString::number(unpacks.size());
    QList<QUrl> extracted;
    for (qsizetype index = 0; index < unpacks.size(); ++index) {
        // Leaving the loop instead of returning lets the code below still record and hand on what
        // was extracted so far.
        if (run.shouldStop())
            break;
        const Unpack unpack = unpacks[index];
        // Named futures: g++ 12 frees a temporary inside a co_await
        // expression while the coroutine still waits on it.
        auto placing = QtConcurrent::run(&workPool(), [unpack] { return unpackPlace(unpack); });
        const UnpackPlace place = co_await placing;
        const QString name = displayName(unpack.archive);
        if (place.failure) {
            report.failures.append(name + u": "_s + *place.failure);
            continue;
        }
        if (!place.folder)
            continue; // gone since the preview: it keeps its number all the same
        // With three archives planned and the second gone, the card shows "1 of 3" and then "3 of
        // 3".
        run.progress(localized(u"Extracting %1 of %2: %3"_s).arg(QString::number(index + 1), total, name));
        auto unpacking = QtConcurrent::run(&workPool(), [engine, archive = unpack.archive, folder = *place.folder] {
            Unpacked unpacked{engine.extract(archive, folder)};
            // The folder is inspected only when the engine reported no failure; an engine that
            // succeeds but leaves nothing behind is caught here.
            unpacked.filled = !unpacked.failure && hasEntries(folder);
            return unpacked;
        });
        const Unpacked unpacked = co_await unpacking;
        if (unpacked.failure) {
            report.failures.append(name + u": "_s + *unpacked.failure);
        } else if (unpacked.filled) {
            // Recorded archive by archive, so a stop before the next one keeps the finished
            // folders in the journal.
            report.journal.append(Entry::copied(*place.folder));
            extracted.append(*place.folder);
        } else {
            report.failures.append(name + localized(u": nothing came out of it."_s));
        }
    }
    // Written even when nothing was extracted: the result becomes empty here, whereas a failed
    // packing leaves the earlier result standing.
    report.result = extracted;
    run.carried().previous = extracted;
    run.carried().lastTool = Tool::extract;
    // Counts successes only: three planned with one failure gives a count of two.
    report.lines.append(localized(u"Extracted %1"_s).arg(counted(extracted.size(), u"archive"_s)));
}

} // namespace

// AgentRun::run looks branches up by the step's tool and awaits them with a RunStep, so both
// functions must keep that shape.
void addArchiveBranches(StepBranches& table)
{
    table.set(Tool::archive, runArchive);
    table.set(Tool::extract, runExtract);
}

} // namespace tarnwick::Agent
