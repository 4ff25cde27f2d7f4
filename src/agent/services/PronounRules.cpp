/*
 * Corrects a parsed plan where the command's pronouns tell more than the steps do, and decides
 * when to ask which files are meant. resolvingPronouns pads the lower-cased command with blanks
 * and passes a copy of the plan through three rules: the destination for "there", the selection in
 * place of an unjustified search, and the previous result for "them". missingFilesQuestion covers
 * the opposite case, with neither a selection nor a previous result to point at. The word lists
 * are in Russian, English and Czech and are compared in lower case.
 */
#include "agent/services/PronounRules.h"

#include "agent/formats/FormatTargets.h"
#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentPlan.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/ColourWords.h"
#include "agent/services/CommandLanguage.h"
#include "platform/text/SplitWords.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>

namespace tarnwick::Agent {
namespace {

using VoiceCommand::Place;

// The blanks mark word boundaries, so "there" inside a longer word does not count. They are why
// resolvingPronouns pads the command: without that, a phrase at its very start or end would be
// missed.
const QStringList kTherePhrases{" туда ", " туда,", " туда.", " там ", " there ", " there.", " tam ", " tam."};
const QStringList kThemPhrases{" их ", " им ", " них ", " them ", " those ", " je ", " ně "};
const QSet<QString> kAllWords{"все", "всё", "всех", "all", "every", "everything", "všechny", "všechno", "vše"};
// Wider than kAllWords by the words for "whole" ("весь", "celý"). These keep the question from
// being asked but do not stop the selection from replacing a search.
const QSet<QString> kQuestionAllWords{"все", "всё", "всех", "весь", "всю", "all", "every", "everything",
                                      "všechny", "všechno", "vše", "celou", "celý"};
const QSet<QString> kPointerWords{"это", "эти", "этот", "эту", "этого", "этих", "их", "них", "им", "выделенное",
                                  "выделенные", "it", "this", "these", "those", "them", "selected", "tyto",
                                  "tento", "tuto", "toto", "označené", "vybrané"};

bool isActing(Tool tool)
{
    return tool.needsSource();
}

bool isProcessing(Tool tool)
{
    // These tools are left out so that useTheSelection does not touch their searches; it replaces
    // the match only for the remaining tools that need a source, such as convert.
    static const QList<Tool::Value> others{Tool::select, Tool::show, Tool::move, Tool::copy,
                                           Tool::rename, Tool::trash, Tool::organize, Tool::extract};
    return isActing(tool) && !others.contains(tool);
}

// A mask of one extension, "*.png": its extension, else nothing.
std::optional<QString> loneExtension(const QString& name)
{
    // "*.png" gives "png" and "*.tar.gz" gives "tar.gz"; "*.p*" has a second star and gives
    // nothing.
    if (!name.startsWith(u"*.") || name.mid(2).contains(u'*'))
        return std::nullopt;
    return name.mid(2).toLower();
}

// Whether the command names the match's entry itself: its extension, the
// name, or a long name without its short extension ("holiday-photos").
bool isNamed(const QString& name, const QString& padded, const QSet<QString>& extensions)
{
    QString t = name.toLower();
    const auto trimmed = [](QChar character) { return QStringView(u"*?. ").contains(character); };
    // Wildcards, dots and blanks are cut from both ends, so "*.png" becomes "png" and "*report*"
    // becomes "report".
    while (!t.isEmpty() && trimmed(t.front()))
        t.remove(0, 1);
    while (!t.isEmpty() && trimmed(t.back()))
        t.chop(1);
    // A plain extension mask is settled by the extensions found in the command alone. The text
    // search below could find the same letters inside some other word.
    if (loneExtension(name))
        return extensions.contains(t);
    // A name of one or two characters would turn up inside unrelated words, so at least three are
    // needed.
    if (t.size() >= 3 && padded.contains(t))
        return true;
    const qsizetype dot = t.lastIndexOf(u'.');
    // "holiday-photos.zip" has its last dot at 14 and a tail of 4 characters, so "holiday-photos"
    // in the command is enough. The stem needs at least 6 characters, and the tail at most 6 with
    // its dot.
    return !t.contains(u'*') && dot >= 6 && t.size() - dot <= 6 && padded.contains(t.left(dot));
}

// Whether nothing but names, kinds and subfolders narrows the match, and
// its description and text only repeat words of the selected names.
bool onlyNamesTheSelection(const Match& match, const QStringList& selectedNames)
{
    // An empty description or text passes without wordsOccur, which returns false when there are
    // no words to compare.
    return (match.description.isEmpty() || wordsOccur(match.description, selectedNames))
        && (match.text.isEmpty() || wordsOccur(match.text, selectedNames)) && match.modified == Age::any
        && !match.olderThanDays && match.version == Version::any && !match.emptyOnly && match.excludeNames.isEmpty()
        && match.excludeKinds.isEmpty() && !match.excludeSelection && match.colors.isEmpty() && !match.sizeMin
        && !match.sizeMax;
}

void sendThere(QList<Step>& steps, const QString& padded, const Context& context)
{
    const bool hasThere = mentionsAny(kTherePhrases, padded);
    const bool hasCreate = std::any_of(steps.cbegin(), steps.cend(),
                                       [](const Step& step) { return step.tool == Tool::createFolders; });
    for (Step& step : steps) {
        if (step.tool != Tool::move && step.tool != Tool::copy)
            continue;
        // A plan that also creates folders is left alone, as "there" may be the new folder. So is
        // a step that already names a folder or has a place other than the open folder.
        if (hasThere && !hasCreate && step.place == Place::current && step.inside.isEmpty())
            step.place = Place::lastDestination;
        // Comes after the rule above so that it also catches the place just set there. Without
        // another pane the step keeps lastDestination.
        if (step.place == Place::lastDestination && !context.lastDestination && context.other)
            step.place = Place::otherPane;
    }
}

void useTheSelection(QList<Step>& steps, const QString& padded, const Context& context)
{
    // A word such as "all" asks for more than the selected files, so the search stays.
    if (context.selection.isEmpty() || mentionsAll(padded))
        return;
    // Only the first step that needs files is considered. If it is a move, say, a later convert is
    // not looked at.
    const auto acting = std::find_if(steps.begin(), steps.end(), [](const Step& step) { return isActing(step.tool); });
    if (acting == steps.end() || !isProcessing(acting->tool) || acting->source != Source::match)
        return;
    // For convert, the format to convert to must not count as one the search names, or a search
    // made up from it would look justified.
    const QSet<QString> extensions =
        FileLexicon::extensions(acting->tool == Tool::convert ? removingTargetFormat(padded) : padded);
    const bool named = std::any_of(acting->match.names.cbegin(), acting->match.names.cend(),
                                   [&](const QString& name) { return isNamed(name, padded, extensions); });
    // The names are lower-cased, transliterated and without their last extension, the form
    // wordsOccur can compare with, since it tries each word both as written and transliterated.
    QStringList selectedNames;
    for (const QUrl& url : context.selection)
        selectedNames.append(FileLexicon::transliterated(QFileInfo(localPath(url)).completeBaseName().toLower()));
    if (named || !onlyNamesTheSelection(acting->match, selectedNames))
        return;
    // The match is cleared along with the change of source, so no condition of the replaced search
    // stays on the step.
    acting->source = Source::selection;
    acting->match = Match();
}

void useThePreviousResult(QList<Step>& steps, const QString& padded, const Context& context)
{
    if (!mentionsAny(kThemPhrases, padded) || context.lastResult.isEmpty() || steps.isEmpty())
        return;
    Step& first = steps.front();
    // Only the first step can take its files from the previous command. A search with conditions
    // of its own is kept, even when the command says "them".
    if (isActing(first.tool) && first.source != Source::selection
        && (first.source == Source::previous || first.match.isEmpty())) {
        first.source = Source::previous;
        first.match = Match();
    }
}

// Whether the match is one extension the model made up: the command names
// no such extension.
bool isInventedExtension(const Match& match, const QString& lowered)
{
    if (match.names.size() != 1 || !match.kinds.isEmpty() || !match.description.isEmpty() || !match.text.isEmpty()
        || match.modified != Age::any || match.olderThanDays || match.emptyOnly || match.version != Version::any
        || match.sizeMin || match.sizeMax)
        return false;
    const auto extension = loneExtension(match.names.front());
    // For "rename these" a lone "*.pdf" counts as invented. "pdf" as a word of the command, or
    // among the extensions the lexicon finds in it, justifies the search.
    return extension && !splitWords(lowered).contains(*extension) && !FileLexicon::extensions(lowered).contains(*extension);
}

// The command without the phrases whose pointer words point at no files:
// "this week", "in this folder", "make a folder", "по их …".
QString withoutPlacePhrases(const QString& lowered)
{
    static const std::array<IcuRegex, 5> patterns{
        IcuRegex(QStringLiteral(R"((за|на|в|до)\s+(эт\w+|прошл\w+|последн\w+)\s+(недел\w*|месяц\w*|год\w*|дн\w*)|\bthis\s+(week|month|year|morning)|\b(tento|tohoto|této)\s+(týd\w*|měsíc\w*|rok\w*))")),
        IcuRegex(QStringLiteral(R"(\b(в|во|из|из-под|внутри|внутрь|to|into|in|inside|from|do|ze|z|v|ve|uvnitř)\s+((эту|этой|этом|новую|новой|каждую|каждой|одну|одной|отдельную|общую|a|the|this|new|each|one|single|separate|novou|každé|jednu|této|téhle|tuto|tuhle|tomto|týhle)\s+){0,2}(папк\w*|folder\w*|složk\w*|slozk\w*|каталог\w*)(\s+((с|со|под|названием|named|called|s)\s+){0,2}[\p{L}\p{N}_\-]+)?)"), true),
        IcuRegex(QStringLiteral(R"(\b(in|into|to|from|inside)\s+(the\s+|a\s+)?[\p{L}\p{N}_\-]+\s+folder\b)"), true),
        IcuRegex(QStringLiteral(R"(\b(созда\w*|сдела\w*|заведи|make|create|vytvoř\w*|udělej)\s+(\S+\s+)?(папк\w*|folder\w*|složk\w*|slozk\w*|каталог\w*)(\s+\S+)?)"), true),
        IcuRegex(QStringLiteral(R"(\b(по|в|из|для|с|со|от|к|на)\s+(их|них|этих|этого)\b)")),
    };
    // Each pattern works on what the one before it left: "rename these in this folder" loses "in
    // this folder" and keeps "these". A blank takes the place of each phrase so that the words
    // around it do not run together.
    QString cleaned = lowered;
    for (const IcuRegex& pattern : patterns)
        cleaned = pattern.replaceAll(cleaned, QStringLiteral(" "));
    return cleaned;
}

} // namespace

bool mentionsAll(const QString& text)
{
    const QStringList tokens = splitWords(text);
    // Whole words are compared, so "small" does not count as "all".
    return std::any_of(tokens.cbegin(), tokens.cend(), [](const QString& token) { return kAllWords.contains(token); });
}

bool wordsOccur(const QString& text, const QStringList& names)
{
    QStringList kept = splitWords(text.toLower());
    kept.removeIf([](const QString& token) { return token.size() < 2; });
    // all_of would be true for an empty list, and a text without usable words would then seem to
    // occur in the names.
    if (kept.isEmpty())
        return false;
    return std::all_of(kept.cbegin(), kept.cend(), [&](const QString& token) {
        const QString latin = FileLexicon::transliterated(token);
        // A word may sit anywhere inside a name: "photo" occurs in "photos-2024". The names must
        // come in lower case, since only the text is lowered here.
        return std::any_of(names.cbegin(), names.cend(),
                           [&](const QString& name) { return name.contains(token) || name.contains(latin); });
    });
}

Plan resolvingPronouns(const Plan& plan, const QString& command, const Context& context)
{
    const QString padded = u' ' + command.toLower() + u' ';
    Plan resolved = plan;
    sendThere(resolved.steps, padded, context);
    // Runs before useThePreviousResult, which skips a step that already takes the selection. With
    // files selected, "them" can therefore mean those rather than the previous result.
    useTheSelection(resolved.steps, padded, context);
    useThePreviousResult(resolved.steps, padded, context);
    return resolved;
}

std::optional<QString> missingFilesQuestion(const QList<Step>& steps, const QString& command, const Context& context)
{
    if (!context.selection.isEmpty() || !context.lastResult.isEmpty())
        return std::nullopt;
    const auto actingCount = std::count_if(steps.cbegin(), steps.cend(), [](const Step& step) { return isActing(step.tool); });
    const auto acting = std::find_if(steps.cbegin(), steps.cend(), [](const Step& step) { return isActing(step.tool); });
    if (acting == steps.cend() || !acting->options.linkFolder.isEmpty() || acting->source == Source::none)
        return std::nullopt;
    const QString lowered = command.toLower();
    // A search raises the question only if it is the plan's one step that needs files and is empty
    // or invented. Steps that already point at the selection or the previous result pass whatever
    // their number.
    if (acting->source == Source::match
        && (actingCount != 1 || !(acting->match.isEmpty() || isInventedExtension(acting->match, lowered))))
        return std::nullopt;
    // Place phrases go first, or the "this" of "in this folder" would count as pointing at files.
    const QStringList letters = letterWords(withoutPlacePhrases(lowered));
    const QSet<QString> found(letters.cbegin(), letters.cend());
    // "compress these" leads to the question; "compress everything in this folder" does not,
    // because of "everything".
    if (found.intersects(kQuestionAllWords) || !found.intersects(kPointerWords))
        return std::nullopt;
    switch (commandLanguage(command)) {
    case CommandLanguage::russian:
        return localized(QStringLiteral("Ничего не выделено, и прошлой команды не было — какие файлы?"));
    case CommandLanguage::czech:
        return localized(QStringLiteral("Nic není vybráno a předchozí příkaz nebyl — které soubory?"));
    case CommandLanguage::english:
        break;
    }
    return localized(QStringLiteral("Nothing is selected and there's no previous command — which files?"));
}

} // namespace tarnwick::Agent
