/*
 * Turns a list of cues into the complete text of one subtitle file. render() first drops the cues
 * whose times cannot be written, then hands the rest to the writer for the chosen format: one
 * block writer serves SubRip, WebVTT and SBV, and the other formats have their own. The writers
 * get their times from timestamp(), except SAMI, which writes plain millisecond counts. Dropping
 * has to come before writing, so that SubRip numbers run without gaps.
 */
#include "media/subtitles/SubtitleWriters.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

// Beyond this many milliseconds a count no longer fits a 64-bit integer.
constexpr double kMillisecondLimit = 9.2e18;

// The limit is in milliseconds, so the value is scaled before it is compared: times up to about
// 9.2e15 seconds either side of zero pass. NaN and the infinities fail the first test.
bool isWritable(double seconds)
{
    return std::isfinite(seconds) && std::fabs(seconds * 1000) < kMillisecondLimit;
}

// Whole milliseconds, halves away from zero; a time that cannot be written
// counts as zero, so a direct call never reaches an undefined conversion.
long long milliseconds(double seconds)
{
    return isWritable(seconds) ? std::llround(seconds * 1000) : 0;
}

// The ampersand must be replaced first; done later, it would also escape the ampersands that the
// other two replacements put in.
QString escaped(const QString& text)
{
    QString result = text;
    result.replace(u'&', u"&amp;"_s);
    result.replace(u'<', u"&lt;"_s);
    result.replace(u'>', u"&gt;"_s);
    return result;
}

// The time is a bare count, so 1.5 seconds becomes 1500, and a negative time keeps its sign. The
// class name must stay the one the style sheet in sami() defines.
QString samiStart(double seconds)
{
    return u"<SYNC Start="_s + QString::number(milliseconds(seconds)) + u"><P Class=SUBS>"_s;
}

// Each block ends with its own line break and the join adds another, which gives the blank line
// that separates cues. None follows the last block, and an empty list gives an empty string.
QString blocks(const QList<Cue>& cues, Format format, bool numbered, const QString& between)
{
    QStringList made;
    made.reserve(cues.size());
    for (const Cue& cue : cues) {
        // The number comes from the blocks already made, so the first cue gets 1.
        QString block = numbered ? QString::number(made.size() + 1) + u'\n' : QString();
        block += timestamp(cue.start, format) + between + timestamp(cue.end, format) + u'\n' + cue.text + u'\n';
        made.append(std::move(block));
    }
    return made.join(u'\n');
}

// The header opens with a line break because it finishes the title line. Its one style is called
// Default, the name every Dialogue line refers to, and its Events format line fixes the order of
// the fields written below.
QString ass(const QList<Cue>& cues, const QString& title)
{
    static const QString header = u"\nScriptType: v4.00+\n"
                                  "PlayResX: 1920\n"
                                  "PlayResY: 1080\n"
                                  "\n"
                                  "[V4+ Styles]\n"
                                  "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                                  "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                                  "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                                  "Style: Default,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H64000000,0,0,0,0,100,"
                                  "100,0,0,1,2,1,2,60,60,50,1\n"
                                  "\n"
                                  "[Events]\n"
                                  "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"_s;
    QStringList lines;
    lines.reserve(cues.size());
    // The text is the last field, so commas inside it do not split the line. A line break would
    // end the event, hence the two-character \N in its place; the replacement works on a copy
    // because the cue is const.
    for (const Cue& cue : cues)
        lines.append(u"Dialogue: 0,"_s + timestamp(cue.start, Format::ass) + u',' + timestamp(cue.end, Format::ass)
                     + u",Default,,0,0,0,,"_s + QString(cue.text).replace(u'\n', u"\\N"_s));
    return u"[Script Info]\nTitle: "_s + title + header + lines.join(u'\n') + u'\n';
}

// Only the start of a cue is written. A cue takes exactly one line, so its own line breaks become
// spaces: "a", break, "b" starting at 62.5 seconds gives "[01:02.50]a b".
QString lrc(const QList<Cue>& cues, const QString& title)
{
    QStringList lines;
    lines.reserve(cues.size());
    for (const Cue& cue : cues)
        lines.append(u'[' + timestamp(cue.start, Format::lrc) + u']' + QString(cue.text).replace(u'\n', u' '));
    return (title.isEmpty() ? QString() : u"[ti:"_s + title + u"]\n"_s) + lines.join(u'\n') + u'\n';
}

// The paragraphs come indented and escaped from ttmlParagraph(), so they are only joined here.
QString ttml(const QList<Cue>& cues)
{
    QStringList lines;
    lines.reserve(cues.size());
    for (const Cue& cue : cues)
        lines.append(ttmlParagraph(cue));
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tt xmlns=\"http://www.w3.org/ns/ttml\" xml:lang=\"\">\n"
           "  <body>\n"
           "    <div>\n"_s
           + lines.join(u'\n') + u"\n    </div>\n  </body>\n</tt>\n"_s;
}

// A SAMI text stays on screen until the next SYNC, so the end of a cue has to be written as a SYNC
// of its own that shows a blank.
QString sami(const QList<Cue>& cues, const QString& title)
{
    QString text = u"<SAMI>\n<HEAD>\n<TITLE>"_s + escaped(title)
                   + u"</TITLE>\n"
                     "<STYLE TYPE=\"text/css\"><!--\n"
                     "P { font-family: Arial; text-align: center; }\n"
                     ".SUBS { Name: Subtitles; lang: und; }\n"
                     "--></STYLE>\n"
                     "</HEAD>\n"
                     "<BODY>\n"_s;
    for (qsizetype index = 0; index < cues.size(); ++index) {
        const Cue& cue = cues[index];
        // Escaping comes before the line breaks are turned into tags, or those tags would be
        // escaped as well. A cue ending at 2.0 is cleared at 2000 when the next starts at 2.5, but
        // not when it starts at 2.0 or 1.8, where a later blank would wipe the new text. The last
        // cue is always cleared.
        text += samiStart(cue.start) + escaped(cue.text).replace(u'\n', u"<br>"_s) + u'\n';
        // Cues that touch or overlap need no clearing between them.
        if (index + 1 == cues.size() || cues[index + 1].start - cue.end > 0.001)
            text += samiStart(cue.end) + u"&nbsp;\n"_s;
    }
    return text + u"</BODY>\n</SAMI>\n"_s;
}

} // namespace

QString render(const QList<Cue>& cues, Format format, const QString& title)
{
    QList<Cue> writable = cues;
    // Both times must be writable, even for LRC, which writes only the start.
    writable.removeIf([](const Cue& cue) { return !isWritable(cue.start) || !isWritable(cue.end); });
    switch (format) {
    case Format::srt: return blocks(writable, format, true, u" --> "_s);
    case Format::vtt: return u"WEBVTT\n\n"_s + blocks(writable, format, false, u" --> "_s);
    case Format::sbv: return blocks(writable, format, false, u","_s);
    case Format::ass: return ass(writable, title);
    case Format::lrc: return lrc(writable, title);
    case Format::ttml: return ttml(writable);
    case Format::sami: return sami(writable, title);
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

QString timestamp(double seconds, Format format)
{
    // NaN is not above zero, so it becomes zero here, and for SAMI milliseconds() does the same.
    const long long ms = format == Format::sami || seconds > 0 ? milliseconds(seconds) : 0;
    const long long h = ms / 3'600'000;
    // For 3723.4567 seconds ms is 3723457: h is 1, m is 62 - 60 = 2, s is 3723 - 60 * 62 = 3, f is
    // 457, cs is 45 and allMinutes is 62. Rounding happens once, on the whole count, so no field
    // can round up to 60 or 1000.
    const long long m = ms / 60'000 - 60 * h;
    const long long s = ms / 1000 - 60 * (ms / 60'000);
    const long long f = ms % 1000;
    const long long cs = f / 10;
    const long long allMinutes = ms / 60'000;
    // Room for the widest count of hours a 64-bit millisecond count holds.
    char buffer[64];
    switch (format) {
    case Format::srt: std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld,%03lld", h, m, s, f); break;
    case Format::vtt:
    case Format::ttml:
    case Format::sami: std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%03lld", h, m, s, f); break;
    case Format::sbv: std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld.%03lld", h, m, s, f); break;
    case Format::ass: std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld.%02lld", h, m, s, cs); break;
    case Format::lrc: std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%02lld", allMinutes, s, cs); break;
    }
    return QString::fromLatin1(buffer);
}

QString ttmlParagraph(const Cue& cue)
{
    return u"      <p begin=\""_s + timestamp(cue.start, Format::ttml) + u"\" end=\""_s + timestamp(cue.end, Format::ttml)
           + u"\">"_s + escaped(cue.text).replace(u'\n', u"<br/>"_s) + u"</p>"_s;
}

} // namespace tarnwick::SubtitleConvert
