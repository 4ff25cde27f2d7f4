/*
 * Settles what the folders made by createFolders steps are called, by going back to the words of
 * the command. The stages work on the whole plan: they swap in names the command really says,
 * replace a purely numeric guess with the command's range, append a step for subfolders and
 * normalise folder words. capitaliseNewFolders instead handles one step at a time, as a rule of
 * the step pass.
 */
#include "agent/planner/RuleCheckNewFolders.h"

#include "agent/lexicon/FileLexiconLists.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/NameListFilters.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/FolderNames.h"

#include <algorithm>

namespace tarnwick::Agent::RuleCheck {
namespace {

bool makesFolders(const Step& step)
{
    return step.tool == Tool::createFolders;
}

// Whether every name reads as a whole number: the model's own guess at a
// numbered range ("1", "12"), which the command's range replaces.
bool onlyNumbers(const QStringList& names)
{
    return std::all_of(names.begin(), names.end(), [](const QString& name) {
        bool number = false;
        name.toLongLong(&number);
        return number;
    });
}

} // namespace

void newFolderNames(QList<Step>& steps, const Texts& texts)
{
    const auto said = [&](const QString& name) { return nameSaid(name, texts.lower); };
    for (Step& step : steps) {
        if (!makesFolders(step) || step.folders.isEmpty())
            continue;
        // One name that the command says is enough to keep the whole list, unsaid names included.
        if (std::any_of(step.folders.begin(), step.folders.end(), said))
            continue;
        // The step's own match names and newName are the candidates. They are cleared only once
        // one of them has become a folder name; if none survives, the step stays untouched.
        QStringList proposed = plainNames(step.match.names);
        proposed.append(step.newName);
        QStringList kept = VoiceCommand::safeFolderNames(proposed);
        kept.removeIf([&](const QString& name) { return !said(name); });
        if (kept.isEmpty())
            continue;
        step.folders = kept;
        step.match.names.clear();
        step.newName.clear();
    }
}

void numberedFolderRanges(QList<Step>& steps, const Texts& texts)
{
    const std::optional<QStringList> names = FileLexicon::numberedNames(texts.lower);
    if (!names)
        return;
    // Only the first unsourced step takes the range. An empty folder list qualifies too, because
    // all_of holds for an empty range.
    const auto target = std::find_if(steps.begin(), steps.end(), [](const Step& step) {
        return makesFolders(step) && step.source == Source::none && onlyNumbers(step.folders);
    });
    if (target != steps.end())
        target->folders = *names;
}

void foldersInEachNewFolder(QList<Step>& steps, const Texts& texts)
{
    const std::optional<QStringList> names = FileLexicon::subfolderNames(texts.lower);
    if (!names)
        return;
    const bool madeFolders = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
        return makesFolders(step) && step.source == Source::none;
    });
    // A createFolders step with a source already makes folders inside others, so a second nesting
    // step would repeat it.
    const bool nestedAlready = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
        return makesFolders(step) && step.source != Source::none;
    });
    if (!madeFolders || nestedAlready)
        return;
    Step nested(Tool::createFolders);
    nested.source = Source::previous;
    nested.folders = VoiceCommand::safeFolderNames(*names);
    steps.append(nested);
}

void folderNameSlang(QList<Step>& steps, const Texts&)
{
    for (Step& step : steps) {
        if (makesFolders(step))
            std::transform(step.folders.begin(), step.folders.end(), step.folders.begin(), normalizedFolderWord);
    }
}

void capitaliseNewFolders(Step& step, const StepPass&)
{
    if (!makesFolders(step))
        return;
    // Russian names read as proper folder names only with a capital; Latin
    // ones keep the case the user or the model chose ("renders").
    for (QString& name : step.folders) {
        // "отчёты" becomes "Отчёты"; a name that already has a capital anywhere is left alone.
        if (!name.isEmpty() && name == name.toLower() && hasCyrillic(name))
            name.replace(0, 1, name.at(0).toUpper());
    }
    // Compared without case, so an `inside` of "отчёты" still matches the folder just renamed to
    // "Отчёты".
    if (containsIgnoringCase(step.folders, step.inside))
        step.inside.clear();
}

} // namespace tarnwick::Agent::RuleCheck
