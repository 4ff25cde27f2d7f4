/*
 * Decides where steps work and where their results land, by checking the plan against the places
 * and folders the command mentions. The stages look at the plan as a whole: they set the place of
 * a lone destination step, append a move or copy that is lacking, fill in the destination folder
 * and put a download ahead of its sharing. The per-step rules then drop a place or `inside` that
 * the command does not support. Place::current doubles as "no place chosen", so most of the code
 * fills a place in only when it finds that value.
 */
#include "agent/planner/RuleCheckPlaces.h"

#include "agent/planner/ExclusionClause.h"
#include "agent/planner/ExtensionReconciliation.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/KindLists.h"
#include "agent/planner/NameListFilters.h"
#include "agent/planner/PlacesMentioned.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/StepLists.h"
#include "agent/planner/ToolIntents.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/FolderNames.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/TextFolding.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

using VoiceCommand::Place;

// Where files come from ("из загрузок", "from Downloads") is no place they go.
const IcuRegex& originPhrase()
{
    static const IcuRegex pattern(uR"((^|\s)(из|из-под|from|ze|z)\s+\S+)"_s);
    return pattern;
}

// "download this video" names the downloading, not the Downloads folder.
const IcuRegex& downloadVerb()
{
    static const IcuRegex pattern(uR"(\bdownload(ed|ing)?\b)"_s);
    return pattern;
}

const QList<Place>& everyPlace()
{
    static const QList<Place> places(Place::allCases.begin(), Place::allCases.end());
    return places;
}

// For tools other than downloadVideo the word "download" stays in the text and can still be read
// as a place.
QString withoutDownloadVerbs(const QString& text, const Step& step)
{
    return step.tool == Tool::downloadVideo ? downloadVerb().blankingMatches(text) : text;
}

// The span of `text` that is `name` when case and diacritics are ignored,
// as the text writes it.
std::optional<QString> spanAsWritten(const QString& text, const QString& name)
{
    const QString folded = foldedForMatching(name);
    // The window is exactly as long as `name`, so a spelling of another length, such as one with
    // separate combining accents, is not found. A name longer than the text gives none.
    for (qsizetype start = 0; start + name.size() <= text.size(); ++start) {
        const QString span = text.sliced(start, name.size());
        if (foldedForMatching(span) == folded)
            return span;
    }
    return std::nullopt;
}

// The first folder the command puts things into, made a name a folder can
// have; none when the command names none or its name would leave the folder.
std::optional<QString> commandFolder(const Texts& texts)
{
    const QStringList names = folderNames(texts.said);
    if (names.isEmpty())
        return std::nullopt;
    return VoiceCommand::safeFolderName(names.first());
}

bool needsSource(const Step& step)
{
    return step.tool.needsSource();
}

// 1: the converted (or otherwise worked) files go to the folder the
// command names, not the working step's output.
void moveAfterLastWorkingStep(QList<Step>& steps, const Texts& texts, Tool op)
{
    // An organize step counts as placing files too, so no move or copy is added after it.
    const bool placesFiles = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
        return step.tool == Tool::move || step.tool == Tool::copy || step.tool == Tool::organize;
    });
    if (placesFiles || steps.isEmpty())
        return;
    // Only the last step is considered, because the appended step takes its files from the one
    // before it. Trashed files are not to be placed anywhere.
    Step& last = steps.last();
    if (!needsSource(last) || last.tool == Tool::trash)
        return;
    // An `inside` on the working step wins over the folder phrase of the command. It is handed to
    // the new step and cleared here, so only one step carries the folder. For a lone convert step
    // with an `inside` of "Web", the plan becomes convert, then move or copy into "Web".
    const std::optional<QString> destination =
        last.inside.isEmpty() ? commandFolder(texts) : VoiceCommand::safeFolderName(last.inside);
    if (!destination)
        return;
    last.inside.clear();
    Step placing(op);
    placing.source = Source::previous;
    placing.inside = *destination;
    steps.append(placing);
}

// 2: "create the folder PDF and move all PDFs into it".
void moveIntoNewFolder(QList<Step>& steps, const Texts& texts, Tool op)
{
    if (std::any_of(steps.begin(), steps.end(), needsSource))
        return;
    // With several new folders there is no telling which one the files belong in.
    const std::optional<qsizetype> creation = lastFolderCreationIndex(steps);
    if (!creation || steps.at(*creation).folders.size() != 1)
        return;
    const Step& folderStep = steps.at(*creation);
    const std::optional<QString> folder = VoiceCommand::safeFolderName(folderStep.folders.first());
    if (!folder)
        return;
    // Folder phrases go first, so that the name of the new folder is not mistaken for the files to
    // move.
    const QString text = removingFolderPhrases(texts.plain);
    Match match = reconcilingExtensions(Match{}, text, true);
    // Kinds are only a fallback for when the extensions gave no names.
    if (match.names.isEmpty())
        match.kinds = withoutFolders(kindWords(text));
    // Without names or kinds nothing says which files are meant, and an empty match must not reach
    // a move.
    if (match.names.isEmpty() && match.kinds.isEmpty())
        return;
    Step placing(op);
    placing.source = Source::match;
    placing.match = match;
    // Taking the place of the creating step makes `inside` point at the folder that step makes.
    placing.place = folderStep.place;
    placing.inside = *folder;
    steps.append(placing);
}

} // namespace

void placeWordForDestination(QList<Step>& steps, const Texts& texts)
{
    std::optional<qsizetype> only;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        if (!hasDestinationTool(steps, index))
            continue;
        // A second destination step makes the place word ambiguous, so neither step gets it.
        if (only)
            return;
        only = index;
    }
    if (!only || steps.at(*only).place != Place::current)
        return;
    Step& step = steps[*only];
    // "from downloads to desktop" keeps only "to desktop", so the origin does not count as a
    // second place.
    QString text = withoutDownloadVerbs(originPhrase().blankingMatches(texts.lower), step);
    // "в папку Other" names a folder called Other, not the other pane.
    for (const QString& folder : folderNames(texts.lower))
        text = blankingWholeWord(text, folder);
    // Exactly one place must remain; with none or several the step stays at the current place.
    const QList<Place> named = placesMentioned(text, everyPlace());
    if (named.size() == 1)
        step.place = named.first();
}

void moveAfterWorkingStep(QList<Step>& steps, const Texts& texts)
{
    const bool copyWord = mentionsAny(copyWords(), texts.lower);
    // Equal answers mean the command has both kinds of word or neither, and then the operation is
    // unclear.
    if (copyWord == mentionsAny(moveWords(), texts.lower))
        return;
    const Tool op = copyWord ? Tool::copy : Tool::move;
    // At most one step is added: the first call appends only after a step that needs a source, and
    // such a step makes the second call return.
    moveAfterLastWorkingStep(steps, texts, op);
    moveIntoNewFolder(steps, texts, op);
}

void destinationFolderPhrase(QList<Step>& steps, const Texts& texts)
{
    const std::optional<QString> folder = commandFolder(texts);
    if (!folder)
        return;
    for (Step& step : steps) {
        // A folder or place already set on the step takes precedence over the phrase.
        if ((step.tool != Tool::move && step.tool != Tool::copy) || !step.inside.isEmpty()
            || step.place != Place::current)
            continue;
        step.inside = *folder;
        // A description that is just the folder's name tells where the files go, not which files
        // to take.
        if (step.match.description.toLower() == folder->toLower())
            step.match.description.clear();
    }
}

void downloadBeforeShare(QList<Step>& steps, const Texts& texts)
{
    const std::optional<qsizetype> download = firstStep(steps, {Tool::downloadVideo});
    if (!download)
        return;
    qsizetype at = *download;
    const std::optional<qsizetype> share = firstStep(steps, {Tool::share, Tool::copyLink});
    // With the share at 0 and the download at 2, the download moves to 0 and the share shifts to
    // 1. `at` follows the download, so the loop below starts right after it.
    if (share && *share < at) {
        steps.move(at, *share);
        at = *share;
    }
    // "share the selected files" shares those, not the download.
    if (mentionsSelection(texts.lower))
        return;
    for (qsizetype index = at + 1; index < steps.size(); ++index) {
        Step& step = steps[index];
        if (step.tool != Tool::share && step.tool != Tool::copyLink)
            continue;
        // The shared item is now the result of the step before, so an old match would describe the
        // wrong files.
        step.source = Source::previous;
        step.match = Match{};
    }
}

void insideNamedByCommand(Step& step, const StepPass& pass)
{
    if (step.inside.isEmpty())
        return;
    const QString& lower = pass.texts.lower;
    const std::optional<QString> safe = VoiceCommand::safeFolderName(step.inside);
    // A name that cannot be made a folder name, or that the command never says, is dropped instead
    // of repaired.
    if (!safe || !nameSaid(*safe, lower)) {
        step.inside.clear();
        return;
    }
    step.inside = *safe;
    const std::optional<QString> written = spanAsWritten(pass.texts.said, step.inside);
    // The user's spelling is taken only if it has a capital: "Invoices" in the command replaces
    // "invoices", while an all-lower-case spelling leaves the step's own capitals in place.
    if (written && *written != written->toLower())
        step.inside = *written;
}

void placeWithPlaceWord(Step& step, const StepPass& pass)
{
    if (step.place == Place::current)
        return;
    const QString text = withoutDownloadVerbs(pass.texts.plain, step);
    // stepRules runs this before possessedPlace, which can then give a place to a step reset here.
    if (!mentionsAny(VoiceCommand::placeWords().value(step.place), text))
        step.place = Place::current;
}

void possessedPlace(Step& step, const StepPass& pass)
{
    // Group 3 is the noun after the possessive and an optional filler: "my whole desktop" gives
    // "desktop". The lookbehind keeps "my" from matching at the end of a longer word.
    static const IcuRegex possessed(
        uR"((?<![\p{L}])(my|мо[июеяй]\w*|moj\w*|mé|mých|mym)\s+(whole\s+|entire\s+|own\s+|весь\s+|всю\s+|celou\s+|celé\s+)?(\p{L}+))"_s);
    if (step.place != Place::current || !step.inside.isEmpty())
        return;
    for (const IcuRegex::Match& found : possessed.allMatches(pass.texts.unquoted)) {
        const QString& word = found.groups.at(3);
        for (const Place place : {Place::desktop, Place::downloads, Place::home}) {
            if (!startsWithAny(VoiceCommand::placeWords().value(place), word))
                continue;
            // The place is tried on a copy, because takesFilesFromPlace has to judge the step as
            // it would be with that place.
            Step placed = step;
            placed.place = place;
            if (takesFilesFromPlace(placed))
                step.place = place;
            // The first noun that names one of these places ends the search, even if the step did
            // not take the place.
            return;
        }
    }
}

void insideThatIsPlaceName(Step& step, const StepPass&)
{
    if (step.inside.isEmpty() || step.inside.contains(u' ') || step.place == Place::current
        || step.place == Place::lastDestination)
        return;
    // With the place set to the desktop, an `inside` of "Desktop" would ask for a folder of that
    // name within it.
    if (startsWithAny(VoiceCommand::placeWords().value(step.place), step.inside.toLower()))
        step.inside.clear();
}

} // namespace tarnwick::Agent::RuleCheck
