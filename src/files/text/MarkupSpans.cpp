#include "files/text/MarkupSpans.h"

#include "platform/text/WordBoundary.h"

namespace tarnwick::MarkupSpans {
namespace {

// Searches of a text that remember where one found nothing: every later
// search from there finds nothing either, so a mark that never closes
// costs one pass over the text, not one a "<".
class Finder {
public:
    explicit Finder(QStringView text) : text_(text) {}

    qsizetype find(QStringView needle, qsizetype from, qsizetype& none) const
    {
        if (from >= none)
            return -1;
        const qsizetype found = text_.indexOf(needle, from);
        if (found < 0)
            none = std::min(none, from);
        return found;
    }

private:
    QStringView text_;
};

// The code point at `at` and the units it takes.
char32_t pointAt(QStringView text, qsizetype at, qsizetype& units)
{
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(first, text[at + 1]);
    }
    units = 1;
    return first.unicode();
}

// The end of the run of name characters ("\w", ":", ".", "-") from `at`.
qsizetype nameEnd(QStringView text, qsizetype at)
{
    while (at < text.size()) {
        qsizetype units = 1;
        const char32_t c = pointAt(text, at, units);
        if (!(c == ':' || c == '.' || c == '-' || isWordCharacter(c)))
            break;
        at += units;
    }
    return at;
}

qsizetype spacesEnd(QStringView text, qsizetype at)
{
    while (at < text.size()) {
        qsizetype units = 1;
        if (!isSpaceCharacter(pointAt(text, at, units)))
            break;
        at += units;
    }
    return at;
}

// The spans inside one tag, `tag` its text from "<" to ">".
void appendTagSpans(QStringView tag, qsizetype offset, QList<SyntaxSpan>& spans)
{
    const qsizetype size = tag.size();
    const qsizetype mark = size > 1 && (tag[1] == u'/' || tag[1] == u'!' || tag[1] == u'?') ? 2 : 1;
    const qsizetype name = nameEnd(tag, mark);
    spans.append({offset, name, SyntaxToken::tag});
    qsizetype at = name;
    while (at < size) {
        const qsizetype wordEnd = nameEnd(tag, at);
        if (wordEnd > at) {
            // A name is an attribute only with "=" after it (spaces around);
            // no shorter piece of it is one either.
            qsizetype next = spacesEnd(tag, wordEnd);
            if (next < size && tag[next] == u'=') {
                next = spacesEnd(tag, next + 1);
                spans.append({offset + at, wordEnd - at, SyntaxToken::attribute});
                if (next < size && (tag[next] == u'"' || tag[next] == u'\'')) {
                    const qsizetype close = tag.indexOf(tag[next], next + 1);
                    if (close >= 0) {
                        spans.append({offset + next, close + 1 - next, SyntaxToken::string});
                        next = close + 1;
                    }
                }
                at = next;
            } else {
                at = wordEnd;
            }
            continue;
        }
        // The closing mark: "/", then any "?", then the last ">".
        qsizetype close = at;
        if (tag[close] == u'/')
            ++close;
        while (close < size && tag[close] == u'?')
            ++close;
        if (close == size - 1 && tag[close] == u'>') {
            spans.append({offset + at, size - at, SyntaxToken::tag});
            return;
        }
        ++at;
    }
}

// The end of the tag that opens at `open`, past its ">"; -1 when none does.
qsizetype tagEnd(QStringView text, qsizetype open, const Finder& finder, qsizetype& noDouble, qsizetype& noSingle)
{
    const qsizetype size = text.size();
    qsizetype at = open + 1;
    if (at < size && (text[at] == u'/' || text[at] == u'!' || text[at] == u'?'))
        ++at;
    if (at >= size)
        return -1;
    const char16_t first = text[at].unicode();
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z') || first == u'_'))
        return -1;
    for (++at; at < size; ++at) {
        const char16_t unit = text[at].unicode();
        if (unit == u'>')
            return at + 1;
        if (unit == u'"' || unit == u'\'') {
            const qsizetype close =
                finder.find(text.sliced(at, 1), at + 1, unit == u'"' ? noDouble : noSingle);
            if (close < 0)
                return -1;
            at = close;
        }
    }
    return -1;
}

} // namespace

void append(QStringView text, qsizetype offset, QList<SyntaxSpan>& spans)
{
    const Finder finder(text);
    qsizetype noCommentEnd = text.size() + 1, noSectionEnd = text.size() + 1;
    qsizetype noDouble = text.size() + 1, noSingle = text.size() + 1;
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        const QStringView rest = text.sliced(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = finder.find(u"-->", at + 4, noCommentEnd);
            if (close >= 0) {
                spans.append({offset + at, close + 3 - at, SyntaxToken::comment});
                at = close + 3;
                continue;
            }
        }
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype close = finder.find(u"]]>", at + 9, noSectionEnd);
            if (close >= 0) {
                spans.append({offset + at, close + 3 - at, SyntaxToken::string});
                at = close + 3;
                continue;
            }
        }
        const qsizetype end = tagEnd(text, at, finder, noDouble, noSingle);
        if (end < 0) {
            ++at;
            continue;
        }
        appendTagSpans(text.sliced(at, end - at), offset + at, spans);
        at = end;
    }
}

} // namespace tarnwick::MarkupSpans
