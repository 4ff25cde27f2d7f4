/*
 * Reads video requests out of a command: a web link, whether to download and in what quality, how
 * many best parts of what length, and whether to split a video. writtenLink() is the common base
 * of webLink() and blankingWebLink(), so both speak of the same span of text. The yes or no checks
 * try clear wording before vague wording, and a match of bestPartsPattern() rules out splitting.
 */
#include "agent/planner/VideoRequests.h"

#include "agent/planner/PatternTable.h"
#include "agent/planner/ToolIntents.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const IcuRegex& linkPattern()
{
    static const IcuRegex pattern(
        uR"((https?://|www\.|youtu\.be/|(m\.)?youtube\.com/|vimeo\.com/|tiktok\.com/|instagram\.com/)[^\s«»"“”<>]+)"_s,
        true);
    return pattern;
}

// The link as written: the first match less the punctuation at its ends.
struct WrittenLink {
    qsizetype start = 0;
    QString text;
};

// Trims punctuation that belongs to the sentence, so a link in brackets at the end of a sentence
// loses the bracket and the full stop. Trimming at the front moves `start` along, which keeps it
// in step with `text` for blankingWebLink().
std::optional<WrittenLink> writtenLink(const QString& command)
{
    const std::optional<IcuRegex::Match> match = linkPattern().firstMatch(command);
    if (!match)
        return std::nullopt;
    static const QString trimmed = u".,;:!?)»"_s;
    QString text = match->groups.front();
    qsizetype start = match->start;
    while (!text.isEmpty() && trimmed.contains(text.front())) {
        text.remove(0, 1);
        ++start;
    }
    while (!text.isEmpty() && trimmed.contains(text.back()))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    return WrittenLink{start, text};
}

// The lookaheads keep out participles: "скачанный" and "downloaded" describe files that are
// already there and ask for nothing.
const QString downloadVerbs = uR"((скача(?!нн|вш)|скачать|выкача|стяни|download(?!ed)|stáhn|stahn))"_s;

// Gives -1 when the text does not start with a digit or the number does not fit an int; callers
// test for that before using it.
int leadingNumber(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool read = false;
    const int number = text.first(end).toInt(&read);
    return read ? number : -1;
}

} // namespace

const IcuRegex& bestPartsPattern()
{
    static const IcuRegex pattern(
        uR"(лучш\w*\s+(\S+\s+){0,2}(куск|момент|част|фрагмент|отрывк|места|клип)|(самые|самых)\s+(интересн|вирусн|ярк|сильн|цепляющ)\w*\s+(\S+\s+){0,2}(куск|момент|фрагмент|мест|отрывк)|вирусн\w*\s+(куск|момент|клип|нарезк)|хайлайт|нарезк\w*\s+(\S+\s+){0,2}(для\s+)?(рилс|reels|шортс|shorts|тикток|tiktok|соцсет)|по\s+смыслу\s+(\S+\s+)?(нарежь|разрежь|клип)|клип\w*\s+по\s+смыслу|best\s+(parts|moments|bits|clips)|highlights|viral\s+(clips|moments|parts)|clips?\s+for\s+(reels|shorts|tiktok)|nejlepší\s+(část|moment|úsek|pasáž))"_s);
    return pattern;
}

std::optional<QString> webLink(const QString& command)
{
    const std::optional<WrittenLink> link = writtenLink(command);
    if (!link)
        return std::nullopt;
    // Lower case serves just this test, so the returned link keeps its own letter case. A link
    // written without a scheme gets https.
    if (link->text.toLower().startsWith(u"http"_s))
        return link->text;
    return u"https://"_s + link->text;
}

QString blankingWebLink(const QString& command)
{
    const std::optional<WrittenLink> link = writtenLink(command);
    if (!link)
        return command;
    // The whole link shrinks to one space, so the words around it stay apart but positions after
    // it shift. The replacement is made on a copy.
    return QString(command).replace(link->start, link->text.size(), u' ');
}

bool asksToDownloadVideo(const QString& command, bool hasLink)
{
    static const IcuRegex namedVideo(
        downloadVerbs
        + uR"(\w*\s+(\S+\s+){0,4}(видео|ролик|клип|музык|звук|аудио|трек|с\s+(ютуб|youtube|инстаграм|instagram|тикток|tiktok|вимео|vimeo|фейсбук|facebook)|video|clip|audio|song|from\s+(youtube|instagram|tiktok|vimeo|facebook|x\b)|z\s+youtube))"_s);
    static const IcuRegex downloadALink(downloadVerbs + uR"(\w*\s+(\S+\s+)?(ссылк|линк|link|odkaz))"_s);
    static const IcuRegex downloadTheLinkItself(
        downloadVerbs + uR"(\w*\s+(?!(?:по|by|via|from|through|přes|z)\s)(\S+\s+)?(ссылк|линк|link|odkaz))"_s);
    static const IcuRegex downloadVerb(
        uR"((скача(?!нн|вш)|скачать|выкача|стяни|download(?!ed)|stáhn|stahn|сохрани|save\b|ulož))"_s);
    static const IcuRegex fetchVerb(
        uR"((скача(?!нн|вш)|скачать|выкача|стяни|download(?!ed)|stáhn|stahn|загрузи|сохрани|save|get|ulož))"_s);

    // Named media is enough without a link. The exception is a command that also asks to share
    // through a service and has a link right after its download verb or one word later.
    if (namedVideo.matches(command))
        return !(asksToShareViaService(command) && downloadALink.matches(command));
    if (!hasLink)
        return false;
    // "скачай по ссылке" downloads from the link and passes here. "скачай ссылку" names the link
    // itself and goes on to the share check, after which weaker verbs such as "get" are accepted
    // too.
    if (downloadVerb.matches(command) && !downloadTheLinkItself.matches(command))
        return true;
    if (asksToShareViaService(command))
        return false;
    return fetchVerb.matches(command);
}

QString downloadQuality(const QString& command)
{
    static const IcuRegex soundOnly(
        uR"(только\s+(звук|аудио|музык)|без\s+видео|аудиодорожк|\bаудио\b|\bmp3\b|\bm4a\b|audio\s+only|only\s+(the\s+)?(audio|sound)|just\s+the\s+(audio|sound)|jen\s+zvuk|(скача|download|stáhn)\w*\s+(\S+\s+)?(звук|музык|трек|audio|music|song|hudb|písničk))"_s);
    static const IcuRegex fullHD(uR"(\b1080)"_s);
    static const IcuRegex hd(uR"(\b720)"_s);
    return firstMatchingWord(command, {{soundOnly, u"audio"_s}, {fullHD, u"p1080"_s}, {hd, u"p720"_s}},
                             u"best"_s);
}

BestPartsRequest bestPartsRequest(const QString& command)
{
    static const IcuRegex count(
        uR"(\b(\d{1,2})\s+(\S+\s+)?(лучш|куск|клип|момент|фрагмент|отрывк|best|clips|moments|highlights|parts|nejlepší))"_s);
    static const IcuRegex seconds(uR"((\d{1,3})\s*(сек|с\b|s\b|sec|seconds|vteřin|sekund))"_s);
    static const IcuRegex minutes(uR"((\d{1,2})\s*(мин|min|minut))"_s);
    static const IcuRegex aMinute(uR"(до\s+минуты|не\s+длиннее\s+минуты|up\s+to\s+a\s+minute|under\s+a\s+minute)"_s);

    BestPartsRequest request;
    if (const std::optional<IcuRegex::Match> match = count.firstMatch(command)) {
        const int number = leadingNumber(match->groups.front());
        // "50 clips" gives 20 and "0 clips" gives 1; without a match the request keeps its default
        // count.
        if (number >= 0)
            request.count = std::clamp(number, 1, 20);
    }
    // Seconds are looked for before minutes, and wording without digits comes last: "2 min" gives
    // 120 and "under a minute" gives 60.
    if (const std::optional<IcuRegex::Match> match = seconds.firstMatch(command);
        match && leadingNumber(match->groups.front()) >= 0)
        request.seconds = leadingNumber(match->groups.front());
    else if (const std::optional<IcuRegex::Match> match = minutes.firstMatch(command);
             match && leadingNumber(match->groups.front()) >= 0)
        request.seconds = leadingNumber(match->groups.front()) * 60.0;
    else if (aMinute.matches(command))
        request.seconds = 60;
    return request;
}

bool asksToSplitVideo(const QString& command)
{
    static const IcuRegex shots(
        uR"((разреж|нарежь|нареж|раздели|разбей|порежь|поруби|распили)\w*\s+(\S+\s+){0,4}(на\s+|по\s+)(план|шот|сцен|склейк)|split\s+(\S+\s+){0,4}(into\s+|by\s+)(shots|scenes|cuts)|cut\s+(\S+\s+){0,4}into\s+(shots|scenes)|split\s+video|(rozděl|rozstříhej|nastříhej)\w*\s+(\S+\s+){0,3}(na\s+)?(záběr|scén))"_s);
    static const IcuRegex videoWord(uR"(видео|ролик|клип|video|clip|\.mov|\.mp4)"_s);
    static const IcuRegex pieces(
        uR"((разреж|нарежь|нареж|раздели|разбей|порежь)\w*\s+(\S+\s+){0,4}на\s+(куск|част|клип)|split\s+(\S+\s+){0,4}into\s+(clips|parts|pieces))"_s);
    // Best parts are also asked for with cutting verbs such as "нарежь", so they have to be ruled
    // out before the patterns below.
    if (bestPartsPattern().matches(command))
        return false;
    if (shots.matches(command))
        return true;
    // Cutting by shots or scenes implies a video, but "split the file into parts" does not, so
    // pieces need a video word as well.
    if (!videoWord.matches(command))
        return false;
    return pieces.matches(command);
}

} // namespace tarnwick::Agent
