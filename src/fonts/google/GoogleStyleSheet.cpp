/*
 * Forms the CSS request for a family, reads the faces out of the answer by plain text search, and
 * holds the checks for downloaded bytes, keys and names. A key goes out as a pair of slant and
 * weight and comes back from parseFontFaces in key form, so "700i" is asked for as "1,700" and
 * found again as "700i". Keys are returned as the sheet gives them; isSafeKey is a separate step
 * to take before one becomes part of a path.
 */
#include "fonts/google/GoogleStyleSheet.h"

#include "fonts/google/GoogleFamily.h"


#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::GoogleStyleSheet {

namespace {

// The declaration's value after `name`: up to the first ";" or the end of
// the piece, trimmed. None when the piece does not hold the name.
std::optional<QStringView> declaration(QStringView piece, QLatin1StringView name)
{
    const qsizetype at = piece.indexOf(name);
    if (at < 0)
        return std::nullopt;
    QStringView value = piece.mid(at + name.size());
    const qsizetype end = value.indexOf(u';');
    if (end >= 0)
        value = value.first(end);
    return value.trimmed();
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QList<FontFace> parseFontFaces(const QString& text)
{
    const QList<QStringView> pieces = QStringView(text).split(u"@font-face"_s);
    QList<FontFace> faces;
    // Piece 0 is the text before the first "@font-face", so a sheet without blocks yields no
    // faces. A block that lacks a part is skipped and the rest are still read.
    for (qsizetype index = 1; index < pieces.size(); ++index) {
        const QStringView piece = pieces[index];
        const auto style = declaration(piece, "font-style:"_L1);
        if (!style)
            continue;
        const auto weight = declaration(piece, "font-weight:"_L1);
        if (!weight)
            continue;
        const qsizetype open = piece.indexOf("url("_L1);
        if (open < 0)
            continue;
        const QStringView rest = piece.mid(open + 4);
        const qsizetype close = rest.indexOf(u')');
        if (close < 0)
            continue;
        const QUrl url(rest.first(close).toString(), QUrl::StrictMode);
        if (close == 0 || !url.isValid())
            continue;
        // Any style but "italic" counts as upright. A weight range such as "100 900" stays in the
        // key as it is, and isSafeKey refuses it.
        faces.append({weight->toString() + (*style == u"italic"_s ? u"i"_s : QString()), url});
    }
    return faces;
}

std::optional<QUrl> css2Url(const QUrl& base, const QString& family, const QStringList& keys)
{
    // Only what the service's names use: letters, digits, spaces and a few
    // marks an address carries as they are. "&", "#", "%", "+" or ":" would
    // ask the service for something else than this family.
    const bool formable = !family.isEmpty() && std::all_of(family.begin(), family.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c == u' ' || c == u'-'
            || c == u'_' || c == u'.' || c == u'~';
    });
    if (!formable)
        return std::nullopt;
    QStringList tuples;
    for (const QString& key : keys) {
        const GoogleFamily::VariantInfo info = GoogleFamily::variantInfo(key);
        tuples.append((info.italic ? u"1,"_s : u"0,"_s) + QString::number(info.weight));
    }
    // Text order puts the uprights, "0,", before the italics, "1,". Within each it matches the
    // order of weights as long as they have equally many digits.
    std::sort(tuples.begin(), tuples.end());
    QString name = family;
    name.replace(u' ', u'+');
    QUrl url = base;
    url.setPath(u"/css2"_s);
    url.setQuery(u"family="_s + name + u":ital,wght@"_s + tuples.join(u';'), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool isFontData(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    const QByteArrayView head(bytes.constData(), 4);
    // The first signature needs its length spelled out because it contains zero bytes; as a bare
    // literal it would end at the first of them.
    return head == QByteArrayView("\x00\x01\x00\x00", 4) || head == "OTTO" || head == "true" || head == "ttcf";
}

bool isSafeKey(const QString& key)
{
    const QStringView digits = key.endsWith(u'i') ? QStringView(key).chopped(1) : QStringView(key);
    // A bare "i" fails for want of digits and "1000" for having four. A sign, which variantInfo
    // would accept, is refused too.
    return !digits.isEmpty() && digits.size() <= 3 && std::all_of(digits.begin(), digits.end(), isAsciiDigit);
}

bool isSafeFamilyName(const QString& family)
{
    // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
    // refused.
    return !family.isEmpty() && family != u"."_s && family != u".."_s && !family.contains(u'/')
        && !family.contains(QChar(0)) && family.toUtf8().size() <= 255;
}

} // namespace tarnwick::GoogleStyleSheet
