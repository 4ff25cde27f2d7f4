/*
 * Sets, extends or clears the Finder comments of the input files. For each file it reads the old
 * comment, derives the new one, writes it and reads it back. Files that pass this check are
 * journaled with their old text, become the result and go on to the next step.
 */
#include "agent/run/MetadataSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FinderComment.h"
#include "platform/files/NativePath.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString newComment(const StepOptions& options, const QString& old)
{
    if (options.mode == u"clear"_s)
        return {};
    // With the old comment “a” and the text “b” this gives a, a line feed, then b; an empty old
    // comment adds no leading line feed.
    if (options.mode == u"append"_s)
        return old.isEmpty() ? options.text : old + u'\n' + options.text;
    return options.text;
}

} // namespace

QCoro::Task<> commentStep(RunStep& in)
{
    Report& report = in.run.report();
    const StepOptions& options = in.step.options;
    QList<QUrl> done;
    for (const QUrl& file : std::as_const(in.inputs)) {
        const QString path = localPath(file);
        // Must be read before the write, as the journal entry needs the text being replaced.
        const QString old = readFinderComment(path);
        const QString comment = newComment(options, old);
        writeFinderComment(comment, path);
        // The writer stores the comment trimmed; what reads back is the
        // only sign that it took.
        if (readFinderComment(path) != comment.trimmed()) {
            report.failures.append(itemName(file) + u": the comment didn't stick."_s);
            continue;
        }
        report.journal.append(Entry::commented(file, old));
        done.append(file);
    }
    const QString phrase = counted(done.size(), u"item"_s);
    report.lines.append(options.mode == u"clear"_s ? u"Cleared the comments of "_s + phrase : u"Commented "_s + phrase);
    report.result = done;
    in.run.carried().previous = done;
    in.run.carried().lastTool = in.step.tool;
    // Nothing here is awaited; this statement is what makes the function a coroutine.
    co_return;
}

} // namespace tarnwick::Agent
