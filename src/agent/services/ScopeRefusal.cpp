/*
 * Decides whether a plan would take files from somewhere other than the open folder, and words the
 * refusal. The command's own words are looked at first, through namedPlace, and the places set in
 * the steps only if those give no reason. Places are compared by canonical path, so one that is
 * already open is never refused. Titles stay in English while the place is being found, and
 * placeTitle turns them into the command's language for the message.
 */
#include "agent/services/ScopeRefusal.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentPlan.h"
#include "agent/planner/StepLists.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/CommandLanguage.h"
#include "agent/services/VoiceCommandPlace.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <algorithm>

namespace tarnwick::Agent {
namespace {

using VoiceCommand::Place;

// Any of these makes a place a possible source, but "on the desktop" can also say where files
// should go. The shorter list below holds those that mean "from", which mark an origin.
const QString kAllPrepositions = QStringLiteral("из|с|со|from|z|ze|ve|in|inside|within|в|во|на|on|v");
const QString kFromPrepositions = QStringLiteral("из|с|со|from|z|ze");

struct Candidate {
    QString title;
    QByteArray folder; // inside the home folder; empty for the home folder
    Place place;
};

struct Translation {
    QString title;
    QString russian;
    QString czech;
};

} // namespace

bool isSameFolder(const QUrl& folder, const std::optional<QByteArray>& path)
{
    // Only the folder is resolved here, so the path must already be canonical. Without a path, as
    // when no folder is open, nothing is the same.
    return path && canonicalPath(nativePath(folder)) == *path;
}

bool mentionsPlace(const QStringList& words, bool fromOnly, const QString& text)
{
    QStringList escaped;
    // \Q and \E make the pattern take each word literally, whatever characters it has.
    for (const QString& word : words)
        escaped.append(QStringLiteral("\\Q%1\\E").arg(word));
    // One other word may stand between the preposition and the place, as in "from my downloads".
    // Nothing is required after the place word, so a longer word beginning with it matches too.
    const IcuRegex pattern(QStringLiteral("(^|\\s)(%1)\\s+(\\S+\\s+)?(%2)")
                               .arg(fromOnly ? kFromPrepositions : kAllPrepositions, escaped.join(u'|')));
    return pattern.matches(text);
}

QString placeTitle(const QString& command, const QString& title)
{
    static const QList<Translation> translations{
        {"the Desktop", "Рабочий стол", "Plocha"},
        {"Downloads", "Загрузки", "Stažené"},
        {"your home folder", "домашняя папка", "domovská složka"},
        {"Documents", "Документы", "Dokumenty"},
    };
    const auto found = std::find_if(translations.cbegin(), translations.cend(),
                                    [&](const Translation& translation) { return translation.title == title; });
    // A title outside the table, such as a typed "~/Work", is shown unchanged. The table is
    // searched by exact English title, so its first column must agree with the titles used in the
    // functions below.
    if (found == translations.cend())
        return title;
    switch (commandLanguage(command, true)) {
    case CommandLanguage::russian:
        return localized(found->russian);
    case CommandLanguage::czech:
        return localized(found->czech);
    case CommandLanguage::english:
        break;
    }
    return localized(title);
}

std::optional<NamedPlace> namedPlace(const QString& text, const Context& context)
{
    const std::optional<QByteArray> current =
        context.current ? std::optional(canonicalPath(nativePath(*context.current))) : std::nullopt;
    const QByteArray home = nativePath(context.home);
    const QList<Candidate> candidates{
        {QStringLiteral("the Desktop"), home + "/Desktop", Place::desktop},
        {QStringLiteral("Downloads"), home + "/Downloads", Place::downloads},
        {QStringLiteral("your home folder"), home, Place::home},
    };
    std::optional<NamedPlace> source;
    for (const Candidate& candidate : candidates) {
        // The open folder is passed over, so naming it does not hide another place named in the
        // same command.
        if (isSameFolder(fileURL(candidate.folder), current))
            continue;
        const QStringList words = VoiceCommand::placeWords().value(candidate.place);
        if (!mentionsAny(words, text))
            continue;
        const bool asSource = mentionsPlace(words, false, text);
        // A "from" place ends the search at once, while a weaker mention is only remembered. In
        // "copy the files on the desktop from downloads", the Desktop is kept aside and Downloads,
        // checked after it, is returned.
        if (mentionsPlace(words, true, text))
            return NamedPlace{candidate.title, asSource, true};
        if (asSource && !source)
            source = NamedPlace{candidate.title, true, false};
    }
    if (source)
        return source;

    // "documents" often just means files, so it counts as the folder only right after a word for
    // folder or a slash. Tested before typed paths, so that "~/documents" gets the title
    // Documents.
    static const IcuRegex documents(QStringLiteral(R"((папк\w*|folder|složk\w*|~/|/)\s*(documents|dokumenty|документы)\b)"));
    if (documents.matches(text) && !isSameFolder(fileURL(home + "/Documents"), current))
        return NamedPlace{QStringLiteral("Documents"), true, true};

    static const IcuRegex typedPath(QStringLiteral(R"((^|\s)(~|/)(\S*))"));
    if (const auto match = typedPath.firstMatch(text)) {
        // The match may begin with the blank before the path, which trimming removes.
        const QString title = match->groups.front().trimmed();
        QByteArray path = nativePath(title);
        if (title.startsWith(u'~'))
            path = home + path.mid(1);
        // Only the first typed path is looked at; when it is the open folder, the answer is none
        // even if another follows.
        if (isSameFolder(fileURL(path), current))
            return std::nullopt;
        return NamedPlace{title, true, true};
    }
    return std::nullopt;
}

namespace {

// The first step that takes its files from a place other than the open
// folder, by the place the rule check left it.
std::optional<QString> placeOfSteps(const Plan& plan, const Context& context)
{
    const std::optional<QByteArray> current =
        context.current ? std::optional(canonicalPath(nativePath(*context.current))) : std::nullopt;
    const QByteArray home = nativePath(context.home);
    for (const Step& step : plan.steps) {
        if (!takesFilesFromPlace(step))
            continue;
        // Any place other than the three listed is treated as the home folder, so steps that work
        // in the open folder have to be passed over by the check above.
        const auto [title, folder] = [&]() -> std::pair<QString, QByteArray> {
            switch (step.place) {
            case Place::desktop: return {QStringLiteral("the Desktop"), home + "/Desktop"};
            case Place::downloads: return {QStringLiteral("Downloads"), home + "/Downloads"};
            case Place::documents: return {QStringLiteral("Documents"), home + "/Documents"};
            default: return {QStringLiteral("your home folder"), home};
            }
        }();
        if (!isSameFolder(fileURL(folder), current))
            return title;
    }
    return std::nullopt;
}

// The place the words name as where files come from, when a step would
// take them there.
std::optional<QString> placeOfWords(const Plan& plan, const QString& command, const Context& context)
{
    const auto place = namedPlace(intentText(command), context);
    // namedPlace can tell a source from a bare mention, and a place without either mark gives no
    // reason to refuse.
    if (!place || !(place->asSource || place->asOrigin))
        return std::nullopt;
    const bool refused = std::any_of(plan.steps.cbegin(), plan.steps.cend(), [&](const Step& step) {
        if (step.source != Source::previous && step.source != Source::match)
            return false;
        // For move and copy, "on the desktop" may be the destination, so only a "from" place is
        // refused. Rename, trash and organize have no such second reading here and are refused for
        // either kind.
        if (step.tool == Tool::move || step.tool == Tool::copy)
            return place->asOrigin;
        return step.tool == Tool::rename || step.tool == Tool::trash || step.tool == Tool::organize;
    });
    if (!refused)
        return std::nullopt;
    return place->title;
}

} // namespace

std::optional<QString> scopeRefusal(const Plan& plan, const QString& command, const Context& context)
{
    std::optional<QString> place = placeOfWords(plan, command, context);
    // The steps can still point elsewhere when the words gave no reason, for example when the
    // plan's place is Downloads but the command names none.
    if (!place)
        place = placeOfSteps(plan, context);
    if (!place)
        return std::nullopt;
    const QString title = placeTitle(command, *place);
    switch (commandLanguage(command, true)) {
    case CommandLanguage::russian:
        return localized(QStringLiteral("Вы называете место «%1», а я работаю только в открытой папке и с выделенным. "
                                        "Откройте его в панели, выделите файлы и повторите команду."))
            .arg(title);
    case CommandLanguage::czech:
        return localized(QStringLiteral("Zmiňujete místo „%1“, ale pracuji jen v otevřené složce a s tím, co je v ní "
                                        "vybráno. Otevřete ho v panelu, vyberte soubory a zopakujte příkaz."))
            .arg(title);
    case CommandLanguage::english:
        break;
    }
    // One arg call fills both places marked %1.
    return localized(QStringLiteral("You mention %1, but I only work in the open folder or on what is selected there. "
                                    "Open %1 in a pane, select the files and ask again."))
        .arg(title);
}

} // namespace tarnwick::Agent
