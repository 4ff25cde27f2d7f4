/*
 * Turns a command into plan steps by matching words and patterns. rulesPlan tidies the text,
 * familiesOf lists the tools it names in the order their words stand, stepsOf builds the steps,
 * and checkedPlan corrects them before unnarrowedToSelection runs last. The first step that works
 * on files carries the filter from matchOf; later ones take what the step before handed on. Names
 * are read from the text with its case kept, word lists are searched in the lower-cased text. When
 * a needed detail is missing, stepsOf returns no steps at all, which rulesPlan answers with the
 * decline sentence.
 */
#include "agent/planner/RulesPlanner.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/DirectStep.h"
#include "agent/planner/ExclusionClause.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/PlanParsing.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/ToolIntents.h"
#include "agent/planner/WordMatching.h"
#include "agent/planner/WordRoles.h"
#include "agent/services/CommandLanguage.h"
#include "agent/services/IntentHints.h"
#include "agent/services/IntentPolicy.h"
#include "agent/services/PreviewTargetGuards.h"
#include "agent/services/PronounRules.h"
#include "agent/services/VoiceCommandPlace.h"
#include "core/files/FileKind.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"
#include "platform/text/SplitWords.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A tool the words ask for and where its word stands.
struct Family {
    Tool tool;
    // An index into the intent text, not the full command. Evidence that the intent text does not
    // hold gets the text's length, so that family sorts to the end.
    qsizetype at = 0;
};

// The families the rules build steps for; any other tool the words name is
// left to the model.
const QSet<Tool>& builtFamilies()
{
    // A tool added here also needs its fields filled in stepsOf, because rulesPlan builds steps as
    // soon as all the named families are in this set.
    static const QSet<Tool> tools{Tool::createFolders, Tool::select, Tool::show, Tool::move, Tool::copy,
                                  Tool::rename, Tool::tag, Tool::untag, Tool::trash, Tool::open,
                                  Tool::organize, Tool::extract, Tool::convert, Tool::compress,
                                  Tool::archive, Tool::comment, Tool::resize};
    return tools;
}

// Families that only say which files: before a step that acts they add
// nothing, after one they select what it made.
bool isListing(Tool tool)
{
    return tool == Tool::select || tool == Tool::show;
}

// "tagged", "labelled", "помеченные", "označené" describe files, they ask
// for no tag step.
bool isParticiple(const QString& word)
{
    // Both the ending and the stem must fit: "tagged" is dropped as a description, "tag" has no
    // such ending, and "sorted" has none of the stems, so both of those keep their step.
    static const QStringList endings{u"ged"_s, u"led"_s, u"ed"_s, u"нные"_s, u"нных"_s, u"енн"_s, u"ené"_s, u"ený"_s};
    return std::any_of(endings.begin(), endings.end(), [&](const QString& ending) { return word.endsWith(ending); })
           && (word.startsWith(u"tag"_s) || word.startsWith(u"label"_s) || word.startsWith(u"mark"_s)
               || word.startsWith(u"помеч"_s) || word.startsWith(u"отмеч"_s) || word.startsWith(u"označ"_s));
}

QList<Family> familiesOf(const QString& command, const QString& intent)
{
    QList<Family> found;
    // An affix word counts as a rename by itself, so "add prefix draft_" needs no rename verb. The
    // look-behind keeps the word from being found in the middle of a longer one.
    static const IcuRegex affix(uR"((?<![\p{L}])(prefix|suffix|префикс|суффикс|předpon|přípon)\w*)"_s);
    if (const auto affixed = affix.firstMatch(intent))
        found.append({Tool::rename, affixed->start});
    for (const IntentHints::Hint& hint : IntentHints::read(command).hints) {
        if ((hint.tool == Tool::tag || hint.tool == Tool::select) && isParticiple(hint.evidence))
            continue;
        // Hints are read from the whole command but placed by the intent text, the same text the
        // affix and trash positions come from, so that the sort below compares like with like.
        const qsizetype at = intent.indexOf(hint.evidence);
        found.append({hint.tool, at < 0 ? intent.size() : at});
    }
    const IntentPolicy::Verdict verdict = IntentPolicy::verdict(intent);
    // An ambiguous verdict adds the trash family just as an allowed one does; with the other kinds
    // no trash step comes from here.
    if (verdict.kind == IntentPolicy::Verdict::Kind::allowed || verdict.kind == IntentPolicy::Verdict::Kind::ambiguous) {
        const qsizetype at = intent.indexOf(verdict.evidence);
        found.append({Tool::trash, at < 0 ? intent.size() : at});
    }
    // A zip is an archive, smaller files a compression, whatever the other
    // word says.
    const auto drop = [&](Tool tool) {
        found.removeIf([&](const Family& family) { return family.tool == tool; });
    };
    // Both flags are taken before anything is dropped. The last check below relies on that: a
    // command that already named either tool gets no second compress family.
    const bool holdsArchive = std::any_of(found.begin(), found.end(), [](const Family& f) { return f.tool == Tool::archive; });
    const bool holdsCompress = std::any_of(found.begin(), found.end(), [](const Family& f) { return f.tool == Tool::compress; });
    if (holdsArchive && holdsCompress)
        drop(asksForArchive(intent) ? Tool::compress : Tool::archive);
    if (!holdsCompress && !holdsArchive && asksToCompress(intent))
        found.append({Tool::compress, intent.size()});
    // The sort must be stable: families at the same place, such as those put at the text's end,
    // keep the order they were found in.
    std::stable_sort(found.begin(), found.end(), [](const Family& a, const Family& b) { return a.at < b.at; });
    return found;
}

// The command with a mistyped leading English verb ("mov", "cpoy",
// "delet") written right: one letter more, less, other or swapped.
QString withVerbSpelledOut(const QString& said)
{
    static const QStringList verbs{u"move"_s, u"copy"_s, u"delete"_s, u"trash"_s, u"rename"_s, u"select"_s,
                                   u"find"_s, u"open"_s, u"sort"_s, u"extract"_s, u"unzip"_s, u"compress"_s,
                                   u"convert"_s, u"resize"_s, u"organize"_s};
    static const QSet<QString> openers{u"pls"_s, u"please"_s, u"plz"_s};
    // Just the first word after the polite openers is looked at. Later words may be file or folder
    // names, which must stay as typed.
    const QStringList words = said.split(u' ', Qt::SkipEmptyParts);
    qsizetype at = 0;
    while (at < words.size() && openers.contains(words[at].toLower()))
        ++at;
    if (at >= words.size())
        return said;
    const QString word = words[at].toLower();
    // Words under three letters are too close to too many verbs to correct, and a verb that is
    // already right returns the text untouched.
    if (word.size() < 3 || verbs.contains(word))
        return said;
    const auto near = [&](const QString& verb) {
        if (std::abs(verb.size() - word.size()) > 1)
            return false;
        // Skips the letters both words share at the front, so a single slip has to sit at the
        // first difference and the rest has to agree.
        qsizetype start = 0;
        while (start < std::min(verb.size(), word.size()) && verb[start] == word[start])
            ++start;
        const QStringView a = QStringView(verb).mid(start);
        const QStringView b = QStringView(word).mid(start);
        // Same length means one letter is wrong or two neighbours are swapped. "cpoy" against
        // "copy" leaves "poy" and "opy" after the shared "c"; the first two letters are crossed
        // and "y" is equal, so it fits.
        if (a.size() == b.size())
            return a.mid(1) == b.mid(1) || (a.size() >= 2 && a[0] == b[1] && a[1] == b[0] && a.mid(2) == b.mid(2));
        // One letter is missing or extra: skipping one letter of the longer rest must give the
        // shorter one. "delet" against "delete" leaves nothing and "e", and "e" without its first
        // letter is nothing too.
        return a.size() > b.size() ? a.mid(1) == b : b.mid(1) == a;
    };
    // The first verb in list order that fits is taken, so the order of the list settles a word
    // that is near two verbs.
    const auto found = std::find_if(verbs.begin(), verbs.end(), near);
    if (found == verbs.end())
        return said;
    QStringList spelled = words;
    spelled[at] = *found;
    return spelled.join(u' ');
}

// The command with plural extensions said singular ("the pdfs", "zips",
// "mp3s"), as the extension words are read.
QString withSingularExtensions(const QString& said)
{
    // The stem is two to five characters long and may not follow a letter, a digit or a dot, so
    // the ending of a file name such as "old.pdfs" is left alone.
    static const IcuRegex plural(uR"((?<![\p{L}\p{N}.])(\p{L}[\p{L}\p{N}]{1,4})s(?![\p{L}\p{N}]))"_s);
    QString text = said;
    const QList<IcuRegex::Match> found = plural.allMatches(said);
    // Goes from the last match to the first: the starts were measured in the unchanged text, and
    // removing a letter shifts only what comes after it.
    for (auto match = found.crbegin(); match != found.crend(); ++match) {
        const QString singular = match->groups.at(1).toLower();
        // The "s" goes only if the stem is a known extension and the word with its "s" is not, so
        // an extension that itself ends in "s" keeps it.
        if (FileKind::fromExtension(singular) != FileKind::file && FileKind::fromExtension(singular + u's') == FileKind::file)
            text.remove(match->start + match->groups.first().size() - 1, 1);
    }
    return text;
}

// The folder an open step names: the word or quoted span after the verb,
// past "the" and a folder word.
std::optional<QString> openedName(const QString& said)
{
    static const IcuRegex opened(
        uR"((?:open|открой|otevři|otevri)\s+(?:the\s+|my\s+)?(?:folder\s+|папку\s+|složku\s+|slozku\s+)?(?:[«"“„']([^»"”“']+)[»"”“']|([\p{L}\p{N}_\-]+)))"_s,
        true);
    const std::optional<IcuRegex::Match> found = opened.firstMatch(said);
    if (!found)
        return std::nullopt;
    // A quoted span may hold blanks; an unquoted name ends at the first character that is not a
    // letter, digit, underscore or hyphen. A quoted span of blanks trims to nothing and counts as
    // no name.
    const QString name = found->groups.at(1).isEmpty() ? found->groups.at(2) : found->groups.at(1).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

// The first name after a destination preposition, as the text writes it:
// a quoted span or one word. A place word ("to Documents") is the place
// rule's, not a folder's name: `place` says so.
struct Destination {
    QString name;
    std::optional<VoiceCommand::Place> place;
};

// Looks at the matches in turn, since the first may be no name: in "copy to each into Backup" the
// word "each" is skipped and "Backup" is returned.
std::optional<Destination> destinationOf(const QString& said)
{
    static const IcuRegex destination(
        uR"((?<![\p{L}\p{N}])(?:into|to|inside|в|во|внутрь|do|ve)\s+(?:the\s+|a\s+|my\s+|folder\s+|папк\w*\s+|složk\w*\s+|slozk\w*\s+)?(?:[«"“„']([^»"”“']+)[»"”“']|([\p{L}\p{N}_\-]+)))"_s,
        true);
    static const QSet<QString> skipped{u"the"_s, u"a"_s, u"it"_s, u"them"_s, u"folder"_s, u"folders"_s, u"one"_s,
                                       u"each"_s, u"its"_s, u"their"_s};
    for (const IcuRegex::Match& found : destination.allMatches(said)) {
        const QString name = found.groups.at(1).isEmpty() ? found.groups.at(2) : found.groups.at(1).trimmed();
        const QString lower = name.toLower();
        // "into Archive" names a folder; "to images" a kind.
        if (name.isEmpty() || skipped.contains(lower) || (!kindWords(lower).isEmpty() && name == lower))
            continue;
        std::optional<VoiceCommand::Place> place;
        // The loop does not stop at a hit, so when several places fit, the last in the map's order
        // stands. The words for lastDestination set no place.
        for (auto [each, words] : VoiceCommand::placeWords().asKeyValueRange())
            if (startsWithAny(words, lower) && each != VoiceCommand::Place::lastDestination)
                place = each;
        return Destination{name, place};
    }
    return std::nullopt;
}

// The names a new-folder command gives: after the folder word and an
// optional "named", split at commas and "and".
QStringList newFolderNames(const QString& said)
{
    static const IcuRegex named(
        uR"((?:folders?|папк\w*|папок|složk\w*|slozk\w*)\s+(?:named\s+|called\s+|с\s+названием\s+|под\s+названием\s+|с\s+именем\s+|s\s+názvem\s+|jménem\s+|pojmenovan\w*\s+)?(.+)$)"_s,
        true);
    // The joining words need blanks on both sides, so "Brandon" is not split at its "and".
    // "Clients, Invoices and Taxes" gives three names.
    static const IcuRegex separators(uR"(\s*,\s*|\s+(?:and|и|a)\s+)"_s, true);
    static const QString quotes = u"«»\"“”„'"_s;
    const std::optional<IcuRegex::Match> found = named.firstMatch(said);
    if (!found)
        return {};
    QStringList names;
    // A line break can stand for the separators because rulesPlan has simplified the text, which
    // leaves no line breaks of its own.
    for (QString name : separators.replaceAll(found->groups.at(1), u"\n"_s).split(u'\n')) {
        name = name.trimmed();
        while (!name.isEmpty() && (quotes.contains(name.front()) || name.front().isSpace()))
            name.remove(0, 1);
        while (!name.isEmpty() && (quotes.contains(name.back()) || name.back() == u'.' || name.back().isSpace()))
            name.chop(1);
        // A closing place phrase says where the folder goes and is no part of its name: "Invoices
        // here" gives "Invoices".
        static const IcuRegex placeTail(uR"(\s+(?:here|тут|здесь|zde|tady|on the desktop|на рабочем столе)$)"_s, true);
        name = placeTail.replaceAll(name, QString()).trimmed();
        // Repeats are found by exact comparison, so "Work" and "work" count as two names.
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

// The new name a rename asks for, with "{n}" where numbers go and
// "{name}" where the old name stays.
std::optional<QString> newNameOf(const QString& said, const QString& lower, bool several)
{
    static const IcuRegex prefix(uR"((?:prefix|префикс\w*|předponu|predponu)\s+[«"“„']?([^»"”“'\s]+))"_s, true);
    static const IcuRegex suffix(uR"((?:suffix|суффикс\w*|příponu|priponu)\s+[«"“„']?([^»"”“'\s]+))"_s, true);
    // The affix patterns come before the rename pattern and end the search. "prefix draft_" gives
    // "draft_{name}" and "suffix _old" gives "{name}_old"; the affix ends at the first blank or
    // quote mark.
    if (const auto found = prefix.firstMatch(said))
        return found->groups.at(1) + u"{name}"_s;
    if (const auto found = suffix.firstMatch(said))
        return u"{name}"_s + found->groups.at(1);
    static const IcuRegex target(
        uR"((?:rename|переименуй|назови|přejmenuj|prejmenuj)\w*\b.*?\s(?:to|as|into|в|на|как|na|jako)\s+[«"“„']?([^»"”“']+?)[»"”“']?\s*$)"_s,
        true);
    const std::optional<IcuRegex::Match> found = target.firstMatch(said);
    if (!found)
        return std::nullopt;
    QString name = found->groups.at(1).trimmed();
    static const IcuRegex numberWords(
        uR"(\s*(?:,\s*)?(?:with\s+numbers|numbered|in\s+order|one\s+by\s+one|по\s+порядку|с\s+номерами|s\s+čísly|očíslovan\w*|popořadě)\s*)"_s,
        true);
    name = numberWords.replaceAll(name, QString()).trimmed();
    // Longest run first. Replacing "##" before "###" would leave "{n}#" and then two numbers in
    // one name. "Trip ##" becomes "Trip {n}".
    name.replace(u"###"_s, u"{n}"_s).replace(u"##"_s, u"{n}"_s).replace(u'#', u"{n}"_s);
    // A closing 1, 01 or 001 after a blank is read as the start of a count, so "Trip 01" becomes
    // "Trip {n}".
    static const IcuRegex numberRun(uR"(\s(1|01|001)$)"_s);
    name = numberRun.replaceAll(name, u" {n}"_s);
    if (name.isEmpty())
        return std::nullopt;
    const bool numbered = name.contains(u"{n}"_s) || name.contains(u"{name}"_s);
    static const QStringList numbering{u"number"_s, u"нумер"_s, u"номер"_s, u"čísl"_s, u"cisl"_s};
    // Files in one folder cannot share a name, so a plain name for several gets a number. The
    // number words were cut from the name above, hence the search in the whole text: "Trip
    // numbered" ends as "Trip {n}" even for a single file.
    if (!numbered && (several || mentionsAny(numbering, lower)))
        name += u" {n}"_s;
    return name;
}

// The tag a tag step gives that is no colour: "tag them as Work".
QString tagWordOf(const QString& said)
{
    static const IcuRegex named(uR"((?:tag|label|mark)\w*\s.*?\b(?:as|with)\s+[«"“„']?([\p{L}\p{N}_\-]+))"_s, true);
    static const IcuRegex russian(uR"((?:тегом|меткой|тег|метку)\s+[«"“„']?([\p{L}\p{N}_\-]+))"_s, true);
    static const IcuRegex czech(uR"((?:štítkem|štítek|stitkem)\s+[«"“„']?([\p{L}\p{N}_\-]+))"_s, true);
    // The patterns are tried in this order and the first match wins. An empty result means no tag
    // word was found.
    for (const IcuRegex* pattern : {&named, &russian, &czech})
        if (const auto found = pattern->firstMatch(said))
            return found->groups.at(1);
    return {};
}

// A comment's text: the quoted span, else what follows a colon.
QString commentTextOf(const QString& said)
{
    static const IcuRegex quoted(uR"([«"“„']([^»"”“']+)[»"”“'])"_s);
    if (const auto found = quoted.firstMatch(said))
        return found->groups.at(1).trimmed();
    // The text starts after the first colon, so later ones stay in it: "comment: call at 10:30"
    // gives "call at 10:30".
    const qsizetype colon = said.indexOf(u':');
    return colon < 0 ? QString() : said.mid(colon + 1).trimmed();
}

// The date the command's words name for when files changed.
Age modifiedOf(const QString& lower)
{
    static const struct {
        Age age;
        QStringList words;
    } table[] = {
        {Age::today, {u"today"_s, u"сегодн"_s, u"dnes"_s}},
        {Age::week, {u"this week"_s, u"last week"_s, u"past week"_s, u"недел"_s, u"týden"_s, u"týdn"_s, u"tydn"_s}},
        {Age::month, {u"this month"_s, u"last month"_s, u"past month"_s, u"месяц"_s, u"měsíc"_s, u"mesic"_s}},
        {Age::year, {u"this year"_s, u"last year"_s, u"past year"_s, u"этом году"_s, u"за год"_s, u"letos"_s}},
    };
    // Rows are tried from the shortest span to the longest, so a command that holds both "today"
    // and "this month" is read as today. No hit sets no date limit.
    for (const auto& row : table)
        if (mentionsAny(row.words, lower))
            return row.age;
    return Age::any;
}

// Words that ask for what pictures show or what documents are about: the
// rules cannot look, a model can.
bool asksForContent(const QString& lower)
{
    // The Russian "с" counts unless a word for extension follows: "фото с собакой" asks what a
    // picture shows, "фото с расширением jpg" asks for a file type.
    static const IcuRegex content(
        uR"((photos?|pictures?|images?|pics|shots|videos?|фото\w*|картин\w*|снимк\w*|изображен\w*|fotk\w*|fotografi\w*|obrázk\w*|obrazk\w*)[\s,]+(of|with|showing|where|на\s+которых|где|с\s+(?!расширени)\p{L}{4,}|se\s+\p{L}{3,}|kde|na\s+kterých)\b|\b(about|про|o\s+\p{L}{4,}\w*)\b)"_s);
    return content.matches(lower);
}

// "that contain X", "containing the word X": words inside documents.
QString documentTextOf(const QString& said)
{
    // The words looked for must be quoted; without quotes the result is empty and the filter sets
    // no document text.
    static const IcuRegex containing(
        uR"((?:that\s+contains?|containing|which\s+contains?|mentioning|with\s+the\s+(?:word|text))\s+(?:the\s+(?:word|text)\s+)?[«"“„']([^»"”“']+)[»"”“'])"_s,
        true);
    const auto found = containing.firstMatch(said);
    return found ? found->groups.at(1).trimmed() : QString();
}

// The filter the command's words set, before the rule check adds sizes,
// dates in days, colours, tags and exclusions of its own.
Match matchOf(const QString& said, const QString& lower, const std::optional<QString>& destination)
{
    Match match;
    // Kinds are read from a copy of the command from which the names are blanked. Otherwise "move
    // the notes into Images" would take "images" from the folder's name and filter for pictures.
    QString kindText = withoutMisreadKindWords(lower, said);
    if (destination)
        kindText.replace(destination->toLower(), u" "_s);
    for (const QString& name : fileNames(said))
        kindText.replace(name.toLower(), u" "_s);
    kindText = removingSubfolderWords(removingFolderPhrases(kindText));
    const std::optional<Exclusion> exclusion = exclusionClause(lower);
    // From the exclusion word on, the kinds are those to leave out; read as wanted ones they would
    // bring the excluded files in.
    if (const std::optional<QString> word = firstMentioned(exceptWords(), kindText))
        kindText = kindText.left(kindText.indexOf(*word));
    match.kinds = kindWords(kindText);
    // A name that is also the destination says where files go, so it must not narrow which files
    // are taken.
    for (const QString& name : fileNames(said))
        if (!destination || name != *destination)
            match.names.append(name);
    // A prefix becomes a pattern with a star at its end. The rename branch in stepsOf takes that
    // star as a sign that several files may fit.
    for (const QString& prefix : namePrefixes(said))
        match.names.append(prefix + u'*');
    match.names += nameFilters(said);
    match.text = documentTextOf(said);
    match.modified = modifiedOf(lower);
    match.subfolders = mentionsAny(subfolderWords(), lower);
    return match;
}

// Defined by what it leaves out, so a new tool counts as changing files until it is excluded here.
// stepsOf uses it to skip a listing step that a change follows.
bool changesFiles(Tool tool)
{
    return !isListing(tool) && tool != Tool::open && tool != Tool::createFolders;
}

// The steps of the families, the first with the command's filter and each
// later one on what the one before handed on.
QList<Step> stepsOf(const QList<Family>& families, const QString& said, const QString& lower)
{
    const std::optional<Destination> named = destinationOf(said);
    // The name is handed over even when it is a place, so that its word is not read as a kind. The
    // destination below stays empty for a place, which goes into the step's place field instead.
    const Match match = matchOf(said, lower, named ? std::optional(named->name) : std::nullopt);
    const std::optional<QString> destination =
        named && !named->place ? std::optional(named->name) : std::nullopt;
    QList<Step> steps;
    bool acted = false;
    for (qsizetype index = 0; index < families.size(); ++index) {
        const Tool tool = families[index].tool;
        // In "find the pdfs and move them" the find step is skipped and the move carries the
        // filter. In "move the pdfs and show them" the show step stays and works on what was
        // moved.
        const bool actsLater = std::any_of(families.begin() + index + 1, families.end(),
                                           [](const Family& family) { return changesFiles(family.tool); });
        if (isListing(tool) && actsLater && !acted)
            continue;
        Step step(tool);
        if (tool == Tool::createFolders) {
            step.source = Source::none;
            step.folders = newFolderNames(said);
            // Returning an empty list gives up the steps already built as well, so a command is
            // not carried out in part. A missing new name or comment text below does the same.
            if (step.folders.isEmpty())
                return {};
            steps.append(step);
            // Leaves the acted flag alone: new folders hand on no files, so the next step still
            // gets the command's filter.
            continue;
        }
        if (tool == Tool::open) {
            step.source = Source::none;
            // The name after the open verb comes first, then the destination. With neither, this
            // step is left out and the others stay.
            step.inside = openedName(said).value_or(destination.value_or(QString()));
            if (!step.inside.isEmpty())
                steps.append(step);
            continue;
        }
        if (acted) {
            step.source = Source::previous;
        } else {
            step.source = Source::match;
            step.match = match;
        }
        if (tool == Tool::move || tool == Tool::copy || tool == Tool::extract) {
            step.inside = destination.value_or(QString());
            if (named && named->place)
                step.place = *named->place;
        }
        // Without a kind or a name, extract would be aimed at files of all kinds, so it is limited
        // to archives. A later extract works on the previous result and needs no such limit.
        if (tool == Tool::extract && step.source == Source::match && step.match.kinds.isEmpty()
            && step.match.names.isEmpty())
            step.match.kinds = {Kind::archive};
        if (tool == Tool::rename) {
            // Just one case counts as a single file: the command's own filter with exactly one
            // name and no star. All else may reach several files and so gets numbers.
            const bool several = step.source != Source::match || step.match.names.size() != 1
                                 || step.match.names.front().contains(u'*');
            const std::optional<QString> name = newNameOf(said, lower, several);
            if (!name)
                return {};
            step.newName = *name;
        }
        if (tool == Tool::tag || tool == Tool::untag)
            step.tag = tagWordOf(said);
        if (tool == Tool::comment) {
            step.options.text = commentTextOf(said);
            if (step.options.text.isEmpty())
                return {};
        }
        steps.append(step);
        // Set after a listing step too, so in "select" followed by "show" the second works on the
        // first one's files.
        acted = acted || changesFiles(tool) || isListing(tool);
    }
    return steps;
}

// A step whose words narrowed nothing down acts on the selected items,
// unless the command says "all" or sorts the whole folder.
void unnarrowedToSelection(Plan& plan, bool all)
{
    for (Step& step : plan.steps) {
        // With an empty filter a bare "delete" would reach the whole folder, so it is turned to
        // the selection and its filter cleared. Steps fed by the previous one are not touched.
        if (step.source == Source::match && step.tool.needsSource() && step.tool != Tool::organize
            && isBroad(step.match) && !all) {
            step.source = Source::selection;
            step.match = Match();
        }
    }
}

} // namespace

QString rulesPlannerName()
{
    return localized(u"Planned by Tarnwick's rules"_s);
}

QString rulesDeclineSentence(const QString& command)
{
    switch (commandLanguage(command, true)) {
    case CommandLanguage::russian:
        return localized(u"Без модели я не могу уверенно понять эту команду. Поможет локальный сервер модели: "
                         "запустите «ollama serve» или «llama-server -m модель.gguf --port 8080» и укажите его адрес "
                         "в Настройках ▸ ИИ-агент."_s);
    case CommandLanguage::czech:
        return localized(u"Bez modelu tomuto příkazu s jistotou nerozumím. Pomůže místní server modelu: spusťte "
                         "„ollama serve“ nebo „llama-server -m model.gguf --port 8080“ a zadejte jeho adresu "
                         "v Nastavení ▸ AI agent."_s);
    // The switch has no default label, so a compiler that warns about unhandled enumerators points
    // here when a language is added.
    case CommandLanguage::english:
        break;
    }
    return localized(u"Tarnwick's rules can't read this command with confidence. A local model server would help: "
                     "start “ollama serve” or “llama-server -m model.gguf --port 8080” and enter its address "
                     "in Settings ▸ AI Agent."_s);
}

Parsed rulesPlan(const QString& command)
{
    // Blanks are simplified first because the verb check splits at single blanks. Case is kept
    // here, since folder, tag and file names are cut from this text.
    const QString said = withSingularExtensions(withVerbSpelledOut(canonicalText(command).simplified()));
    const QString lower = said.toLower();
    const QString intent = intentText(said);
    const Unsupported declined{rulesDeclineSentence(command)};
    // Quoted names are blanked first, so a folder called "about us" does not make the command look
    // like a question about content.
    if (asksForContent(quotedNamePattern().blankingMatches(lower)))
        return declined;

    QList<Family> families = familiesOf(said, intent);
    // One family the rules do not build empties the whole step list, even if others could be
    // built; checkedPlan then gets the words alone.
    const bool unknownFamily = std::any_of(families.begin(), families.end(),
                                           [](const Family& family) { return !builtFamilies().contains(family.tool); });
    QList<Step> steps;
    if (!unknownFamily)
        steps = stepsOf(families, said, lower);
    // The families were clear but a detail was missing, so the command is declined before the
    // checks could make something else of it.
    if (!unknownFamily && !families.isEmpty() && steps.isEmpty())
        return declined;

    // With no step of its own the rules keep what the checks make of the
    // words alone (a duplicates search, a download, a tool window).
    Parsed parsed = checkedPlan(steps, said);
    // A refusal by the checks is replaced with the rules' own sentence; a question passes through
    // unchanged.
    if (std::holds_alternative<Unsupported>(parsed))
        return declined;
    // Runs after the checks, so a size or date they added to a filter already counts as narrowing.
    if (Plan* plan = std::get_if<Plan>(&parsed))
        unnarrowedToSelection(*plan, mentionsAll(lower));
    return parsed;
}

} // namespace tarnwick::Agent
