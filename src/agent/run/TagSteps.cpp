#include "agent/run/MetadataSteps.h"

#include "agent/planner/WordMatching.h"
#include "agent/run/AgentRun.h"
#include "agent/run/FieldRunHelpers.h"
#include "agent/run/RunChecks.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FinderTags.h"
#include "platform/files/NativePath.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Tag names are the same exactly, or as canonically equivalent texts: a
// name typed composed finds the one another program stored decomposed.
bool sameTag(const QString& a, const QString& b) { return a == b || canonicalText(a) == canonicalText(b); }

bool holds(const QStringList& tags, const QString& tag)
{
    return std::any_of(tags.cbegin(), tags.cend(), [&tag](const QString& held) { return sameTag(held, tag); });
}

QString quotedTag(const QString& tag) { return u"“"_s + tag + u"”"_s; }

} // namespace

QCoro::Task<> tagStep(RunStep& in)
{
    Report& report = in.run.report();
    const QString& tag = in.step.tag;
    qsizetype changed = 0;
    for (const QUrl& file : std::as_const(in.inputs)) {
        const QString path = localPath(file);
        QStringList tags = finderTags(path);
        if (holds(tags, tag))
            continue;
        // The tags just read are written back with the new one, not read
        // again (what addFinderTag would do): a third of the step's reads.
        tags.append(tag);
        setFinderTags(tags, path);
        // The write says nothing of itself: a volume without attributes, or
        // a name the stored form cannot keep, shows only on reading back.
        if (!holds(finderTags(path), tag)) {
            report.failures.append(itemName(file) + u": the tag didn't stick."_s);
            continue;
        }
        report.journal.append(Entry::tagged(file, tag, true));
        ++changed;
    }
    report.lines.append(u"Tagged "_s + counted(changed, u"item"_s) + u" "_s + quotedTag(tag));
    in.leaveInputs();
    co_return;
}

QCoro::Task<> untagStep(RunStep& in)
{
    Report& report = in.run.report();
    const QString& tag = in.step.tag;
    qsizetype changed = 0;
    for (const QUrl& file : std::as_const(in.inputs)) {
        const QString path = localPath(file);
        const QStringList tags = finderTags(path);
        if (!holds(tags, tag))
            continue;
        // Each stored form of the name goes, as the comparison found it.
        for (const QString& held : tags) {
            if (sameTag(held, tag))
                removeFinderTag(held, {path});
        }
        // A removal that did not take would otherwise be counted and
        // journalled, and undo would "restore" a tag that never left.
        if (holds(finderTags(path), tag)) {
            report.failures.append(itemName(file) + u": the tag didn't come off."_s);
            continue;
        }
        report.journal.append(Entry::tagged(file, tag, false));
        ++changed;
    }
    report.lines.append(u"Removed "_s + quotedTag(tag) + u" from "_s + counted(changed, u"item"_s));
    in.leaveInputs();
    co_return;
}

QCoro::Task<> autoTagStep(RunStep& in)
{
    Report& report = in.run.report();
    qsizetype tagged = 0;
    QList<QUrl> planned;
    for (const AutoTags& entry : in.preview.autoTags) {
        planned.append(entry.url);
        // Gone since the preview, or a link whose tags would land on its
        // original: passed over without a word.
        if (stepInput({entry.url}, Tool::autoTag).isEmpty())
            continue;
        const QString path = localPath(entry.url);
        const QStringList before = finderTags(path);
        if (!hasNewTag(entry.tags, QSet<QString>(before.cbegin(), before.cend())))
            continue;
        QStringList added;
        for (const QString& tag : entry.tags) {
            if (holds(before, tag) || holds(added, tag))
                continue;
            addFinderTag(tag, {path});
            added.append(tag);
        }
        if (added.isEmpty())
            continue;
        const QStringList after = finderTags(path);
        bool stuck = false;
        bool missed = false;
        for (const QString& tag : std::as_const(added)) {
            if (holds(after, tag)) {
                report.journal.append(Entry::tagged(entry.url, tag, true));
                stuck = true;
            } else {
                missed = true;
            }
        }
        if (missed)
            report.failures.append(itemName(entry.url) + u": the tag didn't stick."_s);
        if (stuck)
            ++tagged;
    }
    report.lines.append(u"Tagged "_s + counted(tagged, u"item"_s) + u" by what they show"_s);
    report.result = planned;
    in.run.carried().previous = planned;
    in.run.carried().lastTool = in.step.tool;
    co_return;
}

} // namespace tarnwick::Agent
