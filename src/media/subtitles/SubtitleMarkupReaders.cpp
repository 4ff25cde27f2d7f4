/*
 * Reads the two tag-based formats, TTML and SAMI, with regular expressions rather than a markup
 * parser, so text that isn't well formed can still give cues. Both readers match their elements,
 * clean the body through markupText and hand the result to addCue. TTML paragraphs carry their own
 * end or length, while SAMI entries are collected first, because a cue's end is the start of the
 * entry after it.
 */
#include "media/subtitles/SubtitleReaders.h"

#include "media/subtitles/SubtitleReading.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

const IcuRegex& lineBreakTags()
{
    static const IcuRegex breaks(u"<br\\s*/?>"_s, true);
    return breaks;
}

const IcuRegex& tags()
{
    static const IcuRegex tags(u"<[^>]+>"_s);
    return tags;
}

// Markup text with <br> as a line break, every other tag gone and the named
// entities decoded.
QString markupText(QStringView content)
{
    QString text = content.toString();
    if (text.contains(u'<')) {
        // Break tags go first: the general tag pattern matches them too and would join the lines
        // they part.
        text = lineBreakTags().replaceAll(text, u"\n"_s);
        text = tags().replaceAll(text, QString());
    }
    // Entities come last, so "&lt;i&gt;" stays in the text as "<i>" instead of being removed as a
    // tag.
    return decodeEntities(std::move(text));
}

std::optional<QString> attribute(const IcuRegex& named, const QString& attributes)
{
    const std::optional<IcuRegex::Match> match = named.firstMatch(attributes);
    if (!match)
        return std::nullopt;
    return match->groups[1];
}

IcuRegex attributePattern(const QString& name)
{
    // The name goes in front unchanged, as a pattern of its own.
    return IcuRegex(name + u"\\s*=\\s*\"([^\"]*)\""_s);
}

} // namespace

std::optional<QString> attribute(const QString& name, const QString& attributes)
{
    return attribute(attributePattern(name), attributes);
}

QString decodeEntities(QString text)
{
    if (!text.contains(u'&'))
        return text;
    text.replace(u"&lt;"_s, u"<"_s);
    text.replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s);
    text.replace(u"&apos;"_s, u"'"_s);
    text.replace(u"&nbsp;"_s, QString(QChar(0x00A0)));
    text.replace(u"&amp;"_s, u"&"_s);
    return text;
}

QList<Cue> readTTML(const QString& text)
{
    static const IcuRegex begin = attributePattern(u"begin"_s);
    static const IcuRegex end = attributePattern(u"end"_s);
    static const IcuRegex duration = attributePattern(u"dur"_s);
    // The shortest body, its dot taking line breaks too: a nested
    // paragraph ends the outer one.
    static const IcuRegex paragraph(u"(?s)<p\\b([^>]*)>(.*?)</p>"_s, true);
    QList<Cue> read;
    for (const IcuRegex::Match& match : paragraph.allMatches(text)) {
        const QString& attributes = match.groups[1];
        const std::optional<double> start = parseTTMLTime(attribute(begin, attributes));
        if (!start)
            continue;
        double finish = 0;
        // An "end" that can't be read counts as missing, so "dur" is tried next: begin="2s"
        // dur="1.5s" gives a cue from 2 to 3.5.
        if (const std::optional<double> given = parseTTMLTime(attribute(end, attributes)))
            finish = *given;
        else if (const std::optional<double> lasting = parseTTMLTime(attribute(duration, attributes)))
            finish = *start + *lasting;
        else
            finish = *start + 3;
        addCue(read, *start, finish, markupText(match.groups[2]));
    }
    return read;
}

std::optional<SamiEntry> samiEntry(QStringView milliseconds, QStringView content)
{
    const std::optional<double> count = number(milliseconds);
    if (!count || !isReadableTime(*count / 1000))
        return std::nullopt;
    QString text = markupText(content);
    // A SYNC holding just "&nbsp;" ends up with empty text here, which readSAMI takes as clearing
    // the screen; no-break spaces inside a line become plain ones.
    text.replace(QChar(0x00A0), u' ');
    return SamiEntry{*count / 1000, text.trimmed()};
}

QList<Cue> readSAMI(const QString& text)
{
    // The lookahead stops in front of the next SYNC without consuming it, so that one can start
    // the next match; no closing tag is needed.
    static const IcuRegex sync(u"(?s)<sync[^>]*start\\s*=\\s*\"?(\\d+)\"?[^>]*>(.*?)(?=<sync|</body|$)"_s, true);
    QList<SamiEntry> entries;
    for (const IcuRegex::Match& match : sync.allMatches(text))
        if (std::optional<SamiEntry> entry = samiEntry(match.groups[1], match.groups[2]))
            entries.append(std::move(*entry));
    QList<Cue> read;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        // An empty entry gives no cue but stays in the list for its time: "Hi" at 1000 and
        // "&nbsp;" at 3000 give one cue, from 1 to 3 seconds.
        if (entries[index].text.isEmpty())
            continue;
        // The next entry ends this one even when empty: the SYNC that clears.
        const double end = index + 1 < entries.size() ? entries[index + 1].seconds : entries[index].seconds + 4;
        addCue(read, entries[index].seconds, end, entries[index].text);
    }
    return read;
}

} // namespace tarnwick::SubtitleConvert
