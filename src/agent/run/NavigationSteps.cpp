/*
 * Makes folders, selects or lists files and opens a folder, as coroutines without a co_await, so a
 * step runs to its end without suspending. The branches read the planned step and preview from
 * RunStep, write lines to the run's report and leave state in run.carried() for later steps.
 * Folder creation leaves lastTool and, when done in one place, lastCreatedFolders, which a
 * following creation step reads to choose its parents. Selecting and listing hand on through
 * leaveInputs instead.
 */
#include "agent/run/NavigationSteps.h"

#include "agent/planner/SizeWording.h"
#include "agent/run/AgentRun.h"
#include "agent/run/RunChecks.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "agent/services/FolderCreation.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString quoted(const QUrl& url) { return u"“"_s + itemName(url) + u"”"_s; }

// PSD and PDF have wording of their own; any other kind is shown by its raw value, which doubles
// as the localization key.
QString matchKindWord(Kind kind)
{
    switch (kind) {
    case Kind::psd: return localized(u"PSD"_s);
    case Kind::pdf: return localized(u"PDF"_s);
    default: return localized(kind.rawValue());
    }
}

// A create_folders step without a source: the planned folders in one place.
void createInPlace(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const std::optional<QUrl>& destination = in.preview.destination;
    // Returns before lastTool is set, so a later step does not take this one for a creation step.
    if (!destination)
        return;
    QStringList names;
    for (const QUrl& folder : in.preview.newFolders)
        names.append(itemName(folder));
    try {
        const CreatedFolders made = createFolders(names, *destination);
        if (made.parentCreated)
            report.journal.append(Entry::createdFolder(*destination));
        report.journal.append(createdFolderEntries(made.created));
        // Counts what is found on disk, not what was reported made: with 3 made and 2 found, the
        // line says 2 folders and a failure line follows, while the journal holds all 3.
        const QList<QUrl> there = existingFolders(made.created);
        report.lines.append(there.size() == 1
                                ? localized(u"Created %1"_s).arg(quoted(there.front()))
                                : localized(u"Created %1"_s).arg(counted(there.size(), u"folder"_s)));
        if (there.size() < made.created.size())
            report.failures.append(localized(u"Some folders didn't appear in %1."_s).arg(quoted(*destination)));
        // Stored unfiltered; createInsideEach passes the list through existingFolders when it
        // reads it.
        run.carried().lastCreatedFolders = made.created;
    } catch (const FolderCreationError& error) {
        report.failures.append(
            localized(u"Couldn't create folders in %1: %2"_s).arg(quoted(*destination), error.message()));
    }
    run.carried().lastTool = Tool::createFolders;
}

// A create_folders step with a source: the step's folders inside each input folder.
void createInsideEach(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    // A creation step hands on no files, so after one in.inputs still holds what an earlier step
    // left; the new folders have to come from lastCreatedFolders.
    const bool afterCreating = in.step.source == Source::previous && run.carried().lastTool == Tool::createFolders;
    const QList<QUrl> parents = existingFolders(afterCreating ? run.carried().lastCreatedFolders : in.inputs);
    qsizetype total = 0;
    for (const QUrl& parent : parents) {
        // Caught per parent, so one that fails gets its line and the remaining parents are still
        // tried.
        try {
            const CreatedFolders made = createFolders(in.step.folders, parent);
            report.journal.append(createdFolderEntries(made.created));
            total += existingFolders(made.created).size();
        } catch (const FolderCreationError& error) {
            report.failures.append(itemName(parent) + u": "_s + error.message());
        }
    }
    // With 2 step folders and 3 parents that all succeed this reads 6 folders inside 3 folders;
    // the second number is the parents tried.
    report.lines.append(localized(u"Created %1 inside %2"_s)
                            .arg(counted(total, u"folder"_s), counted(parents.size(), u"folder"_s)));
    run.carried().lastTool = Tool::createFolders;
}

QCoro::Task<> runCreateFolders(RunStep& in)
{
    if (in.step.source == Source::none)
        createInPlace(in);
    else
        createInsideEach(in);
    co_return;
}

QCoro::Task<> runSelect(RunStep& in)
{
    // The pane can be null; the line and the hand-on do not depend on it.
    if (const RunPane* pane = in.run.pane())
        pane->showFiles(in.inputs);
    in.run.report().lines.append(localized(u"Selected %1"_s).arg(counted(in.inputs.size(), u"item"_s)));
    in.leaveInputs();
    co_return;
}

QCoro::Task<> runShow(RunStep& in)
{
    if (const RunPane* pane = in.run.pane())
        pane->showList(matchSummary(in.step, in.inputs.size()), in.inputs);
    in.run.report().lines.append(localized(u"Showing %1"_s).arg(counted(in.inputs.size(), u"item"_s)));
    in.leaveInputs();
    co_return;
}

QCoro::Task<> runOpen(RunStep& in)
{
    const std::optional<QUrl>& destination = in.preview.destination;
    if (!destination)
        co_return;
    if (const RunPane* pane = in.run.pane())
        pane->openFolder(*destination);
    in.run.report().lines.append(localized(u"Opened %1"_s).arg(quoted(*destination)));
    in.run.carried().lastTool = Tool::open;
}

} // namespace

void addNavigationBranches(StepBranches& table)
{
    table.set(Tool::createFolders, runCreateFolders);
    table.set(Tool::select, runSelect);
    table.set(Tool::show, runShow);
    table.set(Tool::open, runOpen);
}

Journal createdFolderEntries(const QList<QUrl>& folders)
{
    Journal entries;
    for (const QUrl& folder : folders)
        entries.append(Entry::createdFolder(folder));
    return entries;
}

// Each criterion that is set adds one piece: kinds PSD and PDF with names a, b, c give “PSD, PDF ·
// a, b”. The count shows only when no piece was added.
QString matchSummary(const Step& step, qsizetype found)
{
    const Match& match = step.match;
    QStringList pieces;
    if (match.kinds == QList<Kind>{Kind::file}) {
        pieces.append(localized(u"Files"_s));
    } else if (!match.kinds.isEmpty()) {
        QStringList words;
        for (const Kind kind : match.kinds)
            words.append(matchKindWord(kind));
        pieces.append(words.join(u", "_s));
    }
    if (!match.description.isEmpty())
        pieces.append(match.description);
    if (!match.colors.isEmpty())
        pieces.append(match.colors.join(localized(u" and "_s)));
    if (!match.names.isEmpty())
        pieces.append(match.names.mid(0, 2).join(u", "_s));
    if (const std::optional<QString> size = sizeText(match))
        pieces.append(*size);
    if (pieces.isEmpty())
        return localizedNumbers(u"Found: %lld"_s, {found});
    return pieces.join(u" · "_s);
}

} // namespace tarnwick::Agent
