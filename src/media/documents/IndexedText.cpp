/*
 * Makes plain text from the bytes or XML of a document and cuts it to a length counted in grapheme
 * clusters. The decoding and tag-removing functions come first, cleaned after them.
 */
#include "media/documents/IndexedText.h"

#include "platform/text/IcuRegex.h"

#include <QStringDecoder>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace tarnwick::IndexedText {
namespace {

std::optional<QString> utf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

const IcuRegex& tags()
{
    static const IcuRegex pattern(u"<[^>]+>"_s);
    return pattern;
}

} // namespace

qint64 characterCount(const QString& text)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    // The finder starts at 0 and answers -1 past the end: "abc" gives 3, an empty text 0.
    while (clusters.toNextBoundary() > 0)
        ++count;
    return count;
}

QString cleaned(QString text, qint64 maxChars)
{
    static const IcuRegex blanks(u"[ \\t]+"_s);
    static const IcuRegex blankLines(u"\\n{3,}"_s);
    text.remove(QChar(u'\0'));
    text = blankLines.replaceAll(blanks.replaceAll(text, u" "_s), u"\n\n"_s).trimmed();
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qint64 kept = 0; kept < maxChars; ++kept) {
        if (clusters.toNextBoundary() < 0)
            return text;
    }
    // The position is a cluster's end in UTF-16 units, so no accent is parted from its letter.
    // With maxChars 2, "e", a combining accent, "x" and "y" are cut after three units.
    return text.left(clusters.position());
}

QString plainTextFromXML(const QString& xml)
{
    static const IcuRegex ends(u"</a:p>|</w:p>|</si>|</text:p>|</text:h>|<a:br/>"_s);
    QString text = tags().replaceAll(ends.replaceAll(xml, u"\n"_s), QString());
    // Entities must wait until the tags are gone: read earlier, "&lt;b&gt;" would turn into a tag
    // and be deleted.
    text.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&apos;"_s, u"'"_s)
        .replace(u"&amp;"_s, u"&"_s);
    return text;
}

QString htmlText(QByteArrayView bytes)
{
    const std::optional<QString> text = utf8(bytes);
    return text ? tags().replaceAll(*text, u" "_s) : QString();
}

QString plainText(QByteArrayView bytes)
{
    if (std::optional<QString> text = utf8(bytes))
        return *text;
    return QString::fromLatin1(bytes.data(), bytes.size());
}

} // namespace tarnwick::IndexedText
