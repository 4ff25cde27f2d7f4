#include "agent/planner/ShareDestinationWords.h"

#include "platform/text/IcuRegex.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

struct ServiceWords {
    ShareDestination destination;
    const char16_t* pattern;
};

// In this order: a word two patterns accept is the first one's.
constexpr std::array<ServiceWords, 9> serviceTable{{
    {ShareDestination::reduvada, uR"(úschov\w*|uschov\w*|ушов\w*|ушчов\w*)"},
    {ShareDestination::oneDrive, uR"(onedrive|one\s+drive|ван\s?драйв\w*|sharepoint)"},
    {ShareDestination::googleDrive,
     uR"(google\s*drive|гугл(?![-\s]*(?:таблиц|док|форм|презент|слайд|календар|карт|почт))\w*(?:\s*(?:драйв\w*|диск\w*))?|\bdrive\b|драйв\w*)"},
    {ShareDestination::dropbox, uR"(dropbox|дропбокс\w*)"},
    {ShareDestination::pcloud, uR"(pcloud)"},
    {ShareDestination::mega, uR"(\bmega\b|\bмега\b)"},
    {ShareDestination::box, uR"(\bbox\b|бокс\w*)"},
    {ShareDestination::s3, uR"(\bs3\b)"},
    {ShareDestination::webdav, uR"(webdav)"},
}};

const IcuRegex& destinationPattern()
{
    static const IcuRegex pattern(destinationPatternText());
    return pattern;
}

// Each service's own pattern, anchored, to tell which one a match names.
const std::array<std::unique_ptr<IcuRegex>, 9>& anchoredServices()
{
    static const auto anchored = [] {
        std::array<std::unique_ptr<IcuRegex>, 9> patterns;
        for (std::size_t index = 0; index < serviceTable.size(); ++index)
            patterns[index] = std::make_unique<IcuRegex>(u"^(?:"_s + QString::fromUtf16(serviceTable[index].pattern) + u")$"_s);
        return patterns;
    }();
    return anchored;
}

void appendOnce(QList<ShareDestination>& list, ShareDestination destination)
{
    if (!list.contains(destination))
        list.append(destination);
}

const IcuRegex& serviceFolderPattern()
{
    static const IcuRegex pattern(
        uR"(\b(?:upload|залей|залить|загрузи|выложи|закин|закач|nahraj|put|send|share|отправ|пошли|скинь|кинь|pošli)\w*\b(?:(?!)"
        uR"((ссыл(оч)?к\w*|\bлинк(и|а|у|ом)?\b|\blinks?\b|\bodkaz\w*))"
        uR"()[^,;.!?])*?\b(?:to|into|в|во|на|do|na|v)\s+(?:(?:my|the|our|мою|мой|нашу|наш)\s+)?(?<st>)"_s
        + destinationPatternText() + uR"(\w*)\s+(?<tail>(?:folder|directory)\b))"_s);
    return pattern;
}

} // namespace

const QString& destinationPatternText()
{
    static const QString text = [] {
        QStringList alternatives;
        for (const ServiceWords& service : serviceTable)
            alternatives.append(u"(?:"_s + QString::fromUtf16(service.pattern) + u')');
        return u"(?:"_s + alternatives.join(u'|') + u')';
    }();
    return text;
}

QList<ShareDestination> destinationMatches(const QString& text)
{
    QList<ShareDestination> found;
    for (const IcuRegex::Match& match : destinationPattern().allMatches(text)) {
        for (std::size_t index = 0; index < serviceTable.size(); ++index) {
            if (anchoredServices()[index]->matches(match.groups.front())) {
                appendOnce(found, serviceTable[index].destination);
                break;
            }
        }
    }
    return found;
}

void rejectedDestinations(const IcuRegex& pattern, QString& text, QList<ShareDestination>& rejected)
{
    for (const IcuRegex::Match& match : pattern.allMatches(text))
        rejected.append(destinationMatches(match.groups.front()));
    text = pattern.blankingMatches(text);
}

ShareChoice shareDestinations(const QString& command)
{
    static const IcuRegex inABox(
        uR"((?<![\p{L}\p{N}])(?:(?:in|into)\s+(?:a|an|the)|an?)\s+box\b(?!\s+(?:folder|directory)\b))"_s);
    // A file name and a folder phrase are read from where their run of
    // characters starts (or where the match before ended, so each finds what
    // it found before), and a drive's name holds at most what a name can:
    // tried from every character of a long word, each read the word to its
    // end, and the search ran out of its time limit with nothing set aside.
    static const IcuRegex fileNames(uR"((?:(?<!\S)|\G)\S+\.[\p{L}\p{N}]{2,5}\b)"_s);
    static const IcuRegex folderPhrases(
        uR"((?:папк\w*|каталог\w*|folder|složk\w*)\s+(?:(?:google|гугл|one|ван)\s*(?:drive|драйв\w*|диск\w*)|\S+)|(?:(?<!\S)|\G)(?:\S+\s+){1,2}(?:folder|directory)\b|(?<![\p{L}\p{N}])(?!(?:google|one|my|the|a|an|our|your|to|on|in|into|onto|via|through|from|and|or|but|also|plus|than|with|without|use|using|no|not|never|ani|ne|nebo|na|do|přes|pres|z|ze|v|ve|po|k|pro|и|или|не|ни|нет|в|во|на|по|из|с|со|через|для|for|at|that|this|these|those|other|another)\b)[\p{L}\p{N}_\-]{1,255}\s+drive\b)"_s);
    static const IcuRegex asSource(
        uR"((?<![\p{L}\p{N}])(?:с|со|из|from|z|ze)\s+(?:(?!(?:через|в|во|на|по|via|through|to|on|into|přes|do|na|v)\s|помощью\s)\S+\s+)?)"_s
        + destinationPatternText());
    static const IcuRegex refused(
        uR"((?:(?<![\p{L}])(?:не|ne|not|nikoli|never|nikdy|никогда|без|bez|кроме|kromě|krom|except(?:\s+for)?|excluding|without|avoid|no)|apart\s+from|(?:not|never)\s+(?:using|use|send|upload|share|put)\w*(?:\s+(?:it|them|this|these|that))?|do\s+not\s+(?:use|send|share|upload|put)\w*(?:\s+(?:it|them|this|these|that))?|не\s+(?:используй|юзай|отправляй|заливай|загружай|кидай|шли)\w*|nepoužívej|neposílej|вместо|místo|instead\s+of|rather\s+than|other\s+than|anything\s+but|don['’]?t\s+(?:use|send|share|upload|put)\w*(?:\s+(?:it|them|this|these|that))?|do\s+not\s+use)\s+(?:(?:(?:через|в|во|на|по|via|through|to|on|into|přes|do|na|v)|(?:наш\w*|мо[йяеёю]\w*|сво[йяеёю]\w*|my|our|the|naš\w*|můj|moje|mou|svou|надо|нужн\w*))\s+){0,2})"_s
        + destinationPatternText());
    static const IcuRegex notWanted(
        destinationPatternText()
        + uR"(\w*\s+(?:не\s+(?:надо|нуж\w*)\b|(?:no|ne|nechci)(?=\s*$|\s*[,;.!?])))"_s);

    QString text = inABox.blankingMatches(command);
    // The service stays, its folder word goes: "into my Dropbox folder
    // Clients" names Dropbox, not a folder phrase.
    const QList<IcuRegex::Match> serviceFolders = serviceFolderPattern().allMatches(text);
    const qsizetype tailGroup = serviceFolderPattern().groupIndex(u"tail"_s).value_or(-1);
    if (tailGroup >= 0) {
        for (auto match = serviceFolders.crbegin(); match != serviceFolders.crend(); ++match) {
            // The match ends with the service word, blanks and the folder
            // word, and the service word holds no blank.
            const QString& whole = match->groups.front();
            qsizetype serviceEnd = whole.size() - match->groups[tailGroup].size();
            while (serviceEnd > 0 && whole[serviceEnd - 1].isSpace())
                --serviceEnd;
            text.remove(match->start + serviceEnd, whole.size() - serviceEnd);
        }
    }
    text = fileNames.blankingMatches(text);
    text = folderPhrases.blankingMatches(text);
    text = asSource.blankingMatches(text);

    QList<ShareDestination> refusedList;
    rejectedDestinations(refused, text, refusedList);
    rejectedDestinations(notWanted, text, refusedList);

    ShareChoice choice;
    choice.chosen = destinationMatches(text);
    for (ShareDestination destination : refusedList) {
        if (!choice.chosen.contains(destination))
            appendOnce(choice.rejected, destination);
    }
    return choice;
}

} // namespace tarnwick::Agent
