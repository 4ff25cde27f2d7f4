/*
 * Pulls single options for a step out of the wording of a command: a name, a text, a mode, a size
 * or a count. The readers work alone except around fields, where the assignment reader asks the
 * tag reader first, and around quotes, where one helper collects the quoted fragments for both
 * comments and fields. Those that take `typed` keep the spelling of the words they lift out, while
 * those that take `command` settle on a fixed word or number. Where several patterns could fit,
 * their order decides, so moving one can change the result.
 */
#include "agent/planner/OptionExtractors.h"

#include "agent/planner/PatternTable.h"
#include "platform/text/IcuRegex.h"

#include <QList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Strips both ends and leaves the inside alone: with quoteTrim, "«Лето, море»." becomes "Лето,
// море". Text made of such characters alone comes back empty.
QString trimmedOf(QString text, QStringView characters)
{
    qsizetype start = 0;
    while (start < text.size() && characters.contains(text[start]))
        ++start;
    qsizetype end = text.size();
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

const QString quoteTrim = uR"( «»"“”.,;)"_s;
const QString commentTrim = u" .,;"_s;

// The group named `name` of a match, when it took part.
std::optional<QString> namedGroup(const IcuRegex& pattern, const IcuRegex::Match& match, const QString& name)
{
    const std::optional<qsizetype> index = pattern.groupIndex(name);
    if (!index || match.groups[*index].isEmpty())
        return std::nullopt;
    return match.groups[*index];
}

// The number a size phrase holds: digits, points and commas, a comma read
// as a point.
std::optional<double> phraseNumber(const QString& phrase)
{
    // Digits are gathered from the whole phrase, so it may hold just one number: "до 2,5 мб" gives
    // "2.5", but two numbers would run together.
    QString number;
    for (QChar character : phrase) {
        if (character.isDigit() || character == u'.' || character == u',')
            number.append(character == u',' ? u'.' : character);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

QStringList quotedTexts(const QString& text)
{
    static const IcuRegex quoted(uR"re(«([^»]+)»|"([^"]+)"|“([^”]+)”|„([^“”]+)[“”])re"_s);
    QStringList texts;
    for (const IcuRegex::Match& match : quoted.allMatches(text)) {
        // Each quote style has its own group, which needs at least one character, so the non-empty
        // group is the one that matched. The search skips group 0 because that still has the
        // quotation marks.
        const auto group = std::find_if(match.groups.begin() + 1, match.groups.end(),
                                        [](const QString& part) { return !part.isEmpty(); });
        if (group != match.groups.end())
            texts.append(*group);
    }
    return texts;
}

std::optional<LinkFolder> linkFolder(const QString& typed)
{
    // The bare name `b` is matched lazily, one to three words, and ends where punctuation, the end
    // of the text or a joining word follows: "link to folder Summer Photos and open it" gives
    // "Summer Photos". The second pattern serves the order in "link to the Photos folder".
    static const IcuRegex folderNamedAfter(
        uR"((ссыл(оч)?к\w*|\bлинк(и|а|у|ом)?\b|\blinks?\b|\bodkaz\w*)\s+(?:на|к|ke|k|na|для|pro|to|for|of)\s+(?:(?:эту|мою|нашу|свою|this|my|our|the)\s+)?(?:папк\w*|каталог\w*|директори\w*|složk\w*|folder|directory)\s+(?:(?:под\s+названием|с\s+названием|called|named|s\s+názvem)\s+)?(?:[«"“„'‘](?<q>[^»"”“'’]+)[»"”“'’]|(?<b>[\p{L}\p{N}_\-]+(?:\s+[\p{L}\p{N}_\-]+){0,2}?)(?=\s*$|\s*[,.;!?]|\s+(?:и|а|потом|чтобы|для|в|на|and|then|please|пожалуйста|prosím|pak|so|in|into|for)\b)))"_s,
        true);
    static const IcuRegex nameBeforeFolder(
        uR"((ссыл(оч)?к\w*|\bлинк(и|а|у|ом)?\b|\blinks?\b|\bodkaz\w*)\s+(?:to|for|of)\s+(?:the\s+|my\s+|our\s+)?(?:[«"“„'‘](?<q>[^»"”“'’]+)[»"”“'’]|(?<b>[\p{L}\p{N}_\-]+(?:\s+[\p{L}\p{N}_\-]+){0,2}?))\s+(?:folder|directory)\b)"_s,
        true);
    static const QStringList stopWords{
        u"с"_s,    u"со"_s,    u"для"_s,   u"в"_s,     u"на"_s,     u"из"_s,    u"of"_s,     u"with"_s,
        u"for"_s,  u"from"_s,  u"in"_s,    u"s"_s,     u"se"_s,     u"pro"_s,   u"z"_s,      u"и"_s,
        u"где"_s,  u"and"_s,   u"this"_s,  u"that"_s,  u"current"_s, u"selected"_s, u"open"_s, u"other"_s,
        u"opposite"_s, u"same"_s, u"my"_s, u"our"_s,   u"the"_s,    u"above"_s, u"below"_s,  u"parent"_s,
        u"nad"_s,  u"pod"_s,   u"výše"_s,  u"vyse"_s,  u"выше"_s,   u"ниже"_s,  u"родительскую"_s,
        u"родительская"_s, u"эту"_s, u"эта"_s, u"эти"_s, u"этой"_s, u"текущую"_s, u"открытую"_s,
        u"выделенную"_s, u"соседнюю"_s, u"druhou"_s, u"tuto"_s, u"aktuální"_s};

    for (const IcuRegex* pattern : {&folderNamedAfter, &nameBeforeFolder}) {
        const std::optional<IcuRegex::Match> match = pattern->firstMatch(typed);
        if (!match)
            continue;
        // A quoted name skips the stop words, so a folder that is really called "Open" can be
        // linked by quoting it. The flag records that the name was quoted.
        if (const std::optional<QString> quoted = namedGroup(*pattern, *match, u"q"_s))
            return LinkFolder{quoted->trimmed(), true};
        const std::optional<QString> bare = namedGroup(*pattern, *match, u"b"_s);
        if (!bare)
            continue;
        const QString name = bare->trimmed();
        const QStringList words = name.toLower().split(u' ', Qt::SkipEmptyParts);
        // Only the first word is checked: "Photos of Prague" is a name, while "above" or "this"
        // ends the whole search with none, since the folder is described and not named.
        if (words.isEmpty() || stopWords.contains(words.front()))
            return std::nullopt;
        return LinkFolder{name, false};
    }
    return std::nullopt;
}

// A quoted text wins, then the text after a colon or dash, then the text after the comment word.
// The colon form keeps everything to the end, so "comment: ready for print" gives "ready for
// print"; without the colon, "for" starts the part that is cut off and the result is "ready".
QString commentText(const QString& typed)
{
    static const IcuRegex afterColon(
        uR"((?:комментари\w*|коммент\w*|примечани\w*|comment|poznámk\w*|komentář\w*)\s*[:—–-]\s*(.+)$)"_s, true);
    static const IcuRegex afterWord(
        uR"((?:комментари\w*|коммент\w*|примечани\w*|comment|poznámk\w*|komentář\w*)\s+(.+?)(?:\s+(?:к|ко|для|на|to|for|on|k|ke|pro)\s+.*)?$)"_s,
        true);
    const QStringList quoted = quotedTexts(typed);
    if (!quoted.isEmpty())
        return quoted.front().trimmed();
    for (const IcuRegex* pattern : {&afterColon, &afterWord}) {
        if (const std::optional<IcuRegex::Match> match = pattern->firstMatch(typed)) {
            const QString text = trimmedOf(match->groups[1], commentTrim);
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

QString commentMode(const QString& command)
{
    // Clearing needs the comment word within three words of the verb, because "remove" or "delete"
    // alone fits much else. It heads the list below, so a command that removes one comment and
    // adds another is read as clearing.
    static const IcuRegex clear(
        uR"((убери|удали|сотри|очисти|clear|remove|delete|erase|smaž|odstraň)\w*\s+(\S+\s+){0,3}(коммент|примечан|comment|poznám|komentář))"_s);
    static const IcuRegex replace(uR"(замени|перепиши|replace|change|set\s+the\s+comment|nahraď|změň)"_s);
    static const IcuRegex append(uR"(добав|допиш|append|add|přidej|připiš)"_s);
    return firstMatchingWord(command, {{clear, u"clear"_s}, {replace, u"set"_s}, {append, u"append"_s}},
                             u"set"_s);
}

// Reads a tag phrase as a field and its value, trying the phrases in turn until one gives a real
// value. In "tag them and mark tag Red" the first value is the pronoun "them" and is passed over;
// the second gives Tag = Red.
std::optional<FieldValue> tagAssignment(const QString& typed)
{
    static const IcuRegex tagPhrase(
        uR"((?<![\p{L}])(тег(?:ом|а|и)?|метк(?:а|ой|у|ой)|ярлык(?:ом|а)?|tag|label|štítk?(?:em|ek)?)\s+[«"“]?(.+?)[»"”]?\s*(?=$|[,;.!]|\s[-—–]\s|\s+и\s+(?:пометь|отметь|поставь|присвой|назначь|проставь)|\s+(?:and|a)\s+(?:mark|tag|set|označ)|\s+(?:для|у|всем|всех|на|к|for|on|to|pro|u)\s))"_s,
        true);
    static const IcuRegex afterDeterminer(uR"((?:^|\s)(?:так|эт|тот|тем|same|this|that|the|it|tím|tento)\w*$)"_s);
    static const IcuRegex pronoun(uR"(^(?:им|ими|it|them)$)"_s, true);

    for (const IcuRegex::Match& match : tagPhrase.allMatches(typed)) {
        // A determiner before the noun refers to a tag known from elsewhere, as in "the same tag",
        // so what follows is not taken as a new value.
        const QString before = typed.left(match.start).trimmed().toLower();
        if (afterDeterminer.matches(before))
            continue;
        const QString value = trimmedOf(match.groups[2], quoteTrim);
        if (value.isEmpty() || pronoun.matches(value))
            continue;
        const QString word = match.groups[1].toLower();
        QString field = u"Tag"_s;
        if (word.startsWith(u"тег"))
            field = u"Тег"_s;
        else if (word.startsWith(u"метк"))
            field = u"Метка"_s;
        else if (word.startsWith(u"ярлык"))
            field = u"Ярлык"_s;
        else if (word.startsWith(u"label"))
            field = u"Label"_s;
        else if (word.startsWith(u"štít"))
            field = u"Štítek"_s;
        return FieldValue{field, value};
    }
    return std::nullopt;
}

std::optional<QString> fieldName(const QString& typed)
{
    static const IcuRegex named(
        uR"((?:пол(?:е|я|ю|ем|ей)|столб(?:ец|ца)|колонк\w*|fields?|columns?|pole|sloupec)\s+(?:с\s+названием\s+|named\s+|called\s+)?[«"“]?([^«»"“”=:,;]+?)[»"”]?(?=\s+(?:и|с|со|в|где|with|and|containing|s|se|a)\s|\s*[=:,;—–-]|$))"_s,
        true);
    // Rejects a match that starts with a joining word: "field with text X" names no field, yet the
    // pattern above would capture "with text X".
    static const IcuRegex smallWord(uR"(^(?:и|с|со|в|где|with|and|a|s|se)(?:\s|$))"_s, true);
    const std::optional<IcuRegex::Match> match = named.firstMatch(typed);
    if (!match)
        return std::nullopt;
    const QString name = trimmedOf(match->groups[1], quoteTrim);
    if (name.isEmpty() || smallWord.matches(name))
        return std::nullopt;
    return name;
}

std::optional<FieldValue> fieldAssignment(const QString& typed)
{
    static const IcuRegex fillIt(
        uR"((?:пол(?:е|я|ю|ем)|fields?|pole)\s+[«"“]?([\p{L}\p{N} _\-]+?)[»"”]?\s+(?:и|and|a)\s+(?:заполни|впиши|поставь|fill|set|vyplň)\w*\s+(?:его|её|ее|им|it|ho|je)?\s*(?:значением\s+|with\s+|to\s+)?[«"“]([^«»"“”]+)[»"”])"_s,
        true);
    static const IcuRegex fieldValue(
        uR"((?:пол(?:е|я|ю|ем|ей)|столб(?:ец|ца)|колонк\w*|fields?|columns?|pole|sloupec)\s+(?:с\s+названием\s+|named\s+|called\s+)?[«"“]?([^«»"“”=:]+?)[»"”]?\s*(?:(?:=|:|—|–|-|значением|значение|value|to|hodnotu|hodnota|на)\s*(.*))?$)"_s,
        true);
    static const IcuRegex valueTail(uR"(\s+(у|для|всем|всех|ко|к|for|on|of|to\s+all|u|pro|ve)\s+.*$)"_s, true);
    static const IcuRegex nameTail(uR"(\s+(у|для|всем|for|on|u|pro)\s+.*$)"_s, true);

    // Tag wording goes first, and a field named in the same command replaces the tag's own:
    // "column Status: tag Done" gives Status = Done, while "tag Done" alone gives Tag = Done.
    if (const std::optional<FieldValue> tag = tagAssignment(typed))
        return FieldValue{fieldName(typed).value_or(tag->field), tag->value};
    // Handles wording that names the field and then refers back to it: "field Status and fill it
    // with «Done»" gives Status = Done. The value has to be quoted here.
    if (const std::optional<IcuRegex::Match> match = fillIt.firstMatch(typed))
        return FieldValue{match->groups[1].trimmed(), match->groups[2].trimmed()};

    const std::optional<IcuRegex::Match> match = fieldValue.firstMatch(typed);
    if (!match)
        return std::nullopt;
    const QStringList quoted = quotedTexts(typed);
    QString name = match->groups[1].trimmed();
    QString value = match->groups[2];
    // Two quoted texts are the name and the value, in that order. A single one is the value if it
    // lies in the value part. Otherwise the value is cut where its object begins, so "field Status
    // to Done for all files" leaves "Done".
    if (quoted.size() >= 2) {
        name = quoted[0];
        value = quoted[1];
    } else if (quoted.size() == 1 && !value.isEmpty() && value.contains(quoted.front())) {
        value = quoted.front();
    } else if (const std::optional<IcuRegex::Match> tail = valueTail.firstMatch(value)) {
        value.truncate(tail->start);
    }
    // With no value in the wording the name group runs to the end of the text, so "field Status
    // for all files" is cut back to "Status" and returned with an empty value. An empty name gives
    // none.
    if (const std::optional<IcuRegex::Match> tail = nameTail.firstMatch(name))
        name.truncate(tail->start);
    name = trimmedOf(name, quoteTrim);
    if (name.isEmpty())
        return std::nullopt;
    return FieldValue{name, trimmedOf(value, quoteTrim)};
}

SizeTarget sizeTarget(const QString& command)
{
    // How the number n is read: "до 30%" is downTo and gives 0.3, "на 30%" is by and gives 0.7, "в
    // 4 раза" is times and gives 0.25. In the table below the Latin "na" is downTo and the
    // Cyrillic "на" is by, though they look alike.
    enum class Reading { megabytes, kilobytes, downTo, by, times };
    struct Rule {
        IcuRegex pattern;
        Reading reading;
    };
    // Tried in this order: a byte limit wins over a ratio.
    static const Rule rules[] = {
        {IcuRegex(uR"(до\s*\d+([.,]\d+)?\s*(мб|mb|мегабайт))"_s), Reading::megabytes},
        {IcuRegex(uR"((under|below|to)\s*\d+([.,]\d+)?\s*mb)"_s), Reading::megabytes},
        {IcuRegex(uR"(до\s*\d+\s*(кб|kb|килобайт))"_s), Reading::kilobytes},
        {IcuRegex(uR"((under|below|to)\s*\d+\s*kb)"_s), Reading::kilobytes},
        {IcuRegex(uR"(до\s*\d{1,2}\s*%)"_s), Reading::downTo},
        {IcuRegex(uR"(to\s*\d{1,2}\s*%)"_s), Reading::downTo},
        {IcuRegex(uR"(na\s*\d{1,2}\s*%)"_s), Reading::downTo},
        {IcuRegex(uR"(на\s*\d{1,2}\s*%)"_s), Reading::by},
        {IcuRegex(uR"(by\s*\d{1,2}\s*%)"_s), Reading::by},
        {IcuRegex(uR"(o\s*\d{1,2}\s*%)"_s), Reading::by},
        {IcuRegex(uR"(в\s*\d{1,2}\s*раз)"_s), Reading::times},
        {IcuRegex(uR"(\d{1,2}\s*(x|times)\s*(smaller|lighter))"_s), Reading::times},
        {IcuRegex(uR"(\d{1,2}\s*krát)"_s), Reading::times},
    };
    static const IcuRegex half(uR"(вдвое|в\s+два\s+раза|half|twice\s+as\s+small)"_s);
    static const IcuRegex third(uR"(втрое|в\s+три\s+раза)"_s);

    // Keeps the ratio between 0.05 and 0.95: "by 97%" comes to 0.03 and is raised to 0.05.
    const auto ratio = [](double value) { return SizeTarget{0, std::clamp(value, 0.05, 0.95)}; };
    // Order matters among the percentages too: "to 30%" contains "o 30%", so the downTo rules have
    // to come before the by rules, or it would give 0.7.
    for (const Rule& rule : rules) {
        const std::optional<IcuRegex::Match> match = rule.pattern.firstMatch(command);
        if (!match)
            continue;
        const std::optional<double> n = phraseNumber(match->groups.front());
        if (!n)
            continue;
        switch (rule.reading) {
        case Reading::megabytes:
        case Reading::kilobytes: {
            // Units are decimal, so "до 2,5 мб" is 2500000 bytes. 0x1p63 is the first double
            // beyond qint64, and the strict comparison keeps the cast below defined.
            const double total = std::round(*n * (rule.reading == Reading::megabytes ? 1e6 : 1e3));
            // A limit past 64 bits is no limit anyone means: it decides nothing.
            if (total < 0x1p63)
                return SizeTarget{qint64(total), 0.5};
            break;
        }
        case Reading::downTo:
            return ratio(*n / 100);
        case Reading::by:
            return ratio(1 - *n / 100);
        case Reading::times:
            // A factor such as 1 asks for no reduction. The break leaves only the switch, so later
            // rules and the wordings for half and a third still get their turn.
            if (*n >= 1.5)
                return ratio(1 / *n);
            break;
        }
    }
    if (half.matches(command))
        return SizeTarget{0, 0.5};
    if (third.matches(command))
        return SizeTarget{0, 0.33};
    return {};
}

QString archiveFormat(const QString& command)
{
    static const IcuRegex sevenZip(uR"(7z|7-?zip|севен)"_s);
    static const IcuRegex tgz(uR"(tar\.gz|tgz)"_s);
    static const IcuRegex tbz2(uR"(tar\.bz2|tbz)"_s);
    static const IcuRegex txz(uR"(tar\.xz|txz)"_s);
    static const IcuRegex tar(uR"(\btar\b)"_s);
    // The compressed tars stand before plain tar because "tar.gz" also fits \btar\b. A command
    // that names none of these formats gets zip.
    return firstMatchingWord(command,
                             {{sevenZip, u"sevenZip"_s}, {tgz, u"tgz"_s}, {tbz2, u"tbz2"_s}, {txz, u"txz"_s},
                              {tar, u"tar"_s}},
                             u"zip"_s);
}

QString checksumAlgorithm(const QString& command)
{
    static const IcuRegex md5(uR"(md5)"_s);
    static const IcuRegex sha512(uR"(sha-?\s?512)"_s);
    static const IcuRegex sha384(uR"(sha-?\s?384)"_s);
    static const IcuRegex sha224(uR"(sha-?\s?224)"_s);
    static const IcuRegex sha1(uR"(sha-?\s?1\b)"_s);
    return firstMatchingWord(command,
                             {{md5, u"md5"_s}, {sha512, u"sha512"_s}, {sha384, u"sha384"_s},
                              {sha224, u"sha224"_s}, {sha1, u"sha1"_s}},
                             u"sha256"_s);
}

// Zero answers both wording about every shot and a command without a count, so callers cannot tell
// the two apart.
int shotCount(const QString& command)
{
    static const IcuRegex everyShot(
        uR"((кажд\w*|все\w*|всех)\s+(шот|план|сцен|склейк)|(every|each|all)\s+(shot|cut|scene)|(každ\w*|všech\w*)\s+(záběr|střih|scén))"_s);
    static const IcuRegex countFirst(
        uR"((\d{1,3})\s*(кадр|картин|шт|штук|снимк|frames?|images?|pictures?|shots?|snímk|obrázk))"_s);
    static const IcuRegex countAfter(uR"((кадр\w*|frames?|snímk\w*)\s*[:\-—]?\s*(\d{1,3}))"_s);
    if (everyShot.matches(command))
        return 0;
    for (const IcuRegex* pattern : {&countFirst, &countAfter}) {
        const std::optional<IcuRegex::Match> match = pattern->firstMatch(command);
        if (!match)
            continue;
        QString digits;
        for (QChar character : match->groups.front()) {
            if (character.isDigit())
                digits.append(character);
        }
        bool ok = false;
        const int count = digits.toInt(&ok);
        // Holds the count within 2 to 60: "1 frame" gives 2 and "200 frames" gives 60.
        if (ok)
            return std::clamp(count, 2, 60);
    }
    return 0;
}

} // namespace tarnwick::Agent
