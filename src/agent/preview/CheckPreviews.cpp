/*
 * Settles what a check step checks against and which files it takes. Both coroutines match the
 * name the user gave against the tools' profiles or brand guides, write the match into the
 * preview's copy of the step, and end in checkEnd, which words the summary from what they left
 * there. A preflight whose name matches nothing returns early instead, so it gets no summary and
 * leaves the run's check flag alone. `stage` is held by reference across the suspension and has to
 * outlive the task.
 */
#include "agent/preview/CheckPreviews.h"

#include "agent/planner/PlatformProfiles.h"
#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/services/Counted.h"
#include "agent/services/NameMatching.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The most profile names the problem of an unknown profile lists.
constexpr qsizetype kListedProfiles = 8;

// What every check step that goes ahead ends with: the availability
// problem, the summary, and the failing files handed on.
HandedOn checkEnd(ToolStage& stage)
{
    Preview& preview = stage.preview;
    // Asked by a cast: an operator would look into the report type, which
    // only the checker's own code completes.
    const bool checks = static_cast<bool>(stage.context.tools.checker);
    // A problem found earlier, such as an unclear brand guide, is kept; the missing checker is
    // reported only when there is nothing else to say.
    if (!checks && !preview.problem)
        preview.problem = localized(u"Checks aren't available here."_s);
    // The name is read from the preview's step, which the callers may have rewritten, but the tool
    // from the step as planned. A preflight turned into a brand check has its guide in `against`,
    // so the first branch words it.
    QString against;
    if (!preview.step.against.isEmpty())
        against = localized(u" against “%1”"_s).arg(preview.step.against);
    else if (stage.step.tool == Tool::preflight)
        against = localized(u" (profile by file type)"_s);
    preview.summary = localized(u"Check %1%2%3"_s)
                          .arg(counted(preview.targets.size(), u"item"_s), stage.step.sourcePhrase(), against);
    // The failing files aren't known before the check has run, so the list handed on is empty and
    // the flag beside it says that a check comes first.
    stage.run.checkFailures = true;
    return {{}, true};
}

} // namespace

QCoro::Task<HandedOn> previewPreflight(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const Tools& tools = stage.context.tools;
    // The worker reads the targets through `stage`, so they are replaced only after the await.
    auto split = QtConcurrent::run(&workPool(), [&stage] {
        return partitionURLs(stage.preview.targets,
                             [&stage](const QUrl& file) { return stage.context.isCheckableFile(file); });
    });
    const Partition checkable = co_await split;
    preview.targets = checkable.taken;
    preview.skipped.append(fileNames(checkable.skipped));

    const QString& requested = stage.step.against;
    if (requested.isEmpty())
        co_return checkEnd(stage);
    // Profiles are tried before brand guides, so a name found in both lists means the profile.
    if (const std::optional<QString> profile = profileName(requested, tools.profiles)) {
        preview.step.against = *profile;
        co_return checkEnd(stage);
    }
    // Two or more matching guides don't decide anything and end in the problem below, just as none
    // does.
    if (const QStringList guides = matchingNames(requested, tools.brands); guides.size() == 1) {
        // A brand guide checks every file, whatever its kind.
        preview.step.tool = Tool::brandCheck;
        preview.step.against = guides.first();
        // The files turned away come back after the ones kept, so the order can change: a.mov,
        // b.txt, c.mov becomes a.mov, c.mov, b.txt. Their names then have to leave `skipped`, or
        // they would be listed as both checked and skipped.
        preview.targets.append(checkable.skipped);
        removeNames(checkable.skipped, preview.skipped);
        co_return checkEnd(stage);
    }
    // The smaller of the two counts keeps first() within the list: 3 profiles are all named, of 12
    // the first 8.
    preview.problem = localized(u"There's no check profile “%1”. Profiles: %2."_s)
                          .arg(requested, tools.profiles.first(qMin(kListedProfiles, tools.profiles.size()))
                                              .join(u", "_s));
    co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};
}

QCoro::Task<HandedOn> previewBrandCheck(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const QStringList& brands = stage.context.tools.brands;
    const QString& requested = stage.step.against;
    // Without a name every guide is a candidate, so a single guide is taken without asking.
    const QStringList candidates = requested.isEmpty() ? brands : matchingNames(requested, brands);
    // No guides at all is tested before no match, because the candidates are empty in both cases
    // and the second message would list nothing.
    if (candidates.size() == 1)
        preview.step.against = candidates.first();
    else if (brands.isEmpty())
        preview.problem = localized(u"There's no brand guide yet — add one in Brand Guardian (Tools menu)."_s);
    else if (candidates.isEmpty())
        preview.problem =
            localized(u"There's no brand guide “%1”. You have: %2."_s).arg(requested, brands.join(u", "_s));
    else
        preview.problem = localized(u"Which brand guide? You have: %1."_s).arg(candidates.join(u", "_s));
    co_return checkEnd(stage);
}

} // namespace tarnwick::Agent
