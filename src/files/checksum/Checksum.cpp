/*
 * Parses and writes the lines of checksum lists and matches digest lengths to algorithms. A list
 * is split at its line breaks and each line is tried as a tagged line, then as a digest with a
 * name, then as a bare digest. Digests from all three shapes go through the same normalisation, so
 * they can be compared as text. Writing a line applies the escapes that parsing takes back, so the
 * two must change together.
 */
#include "files/checksum/Checksum.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarnwick::Checksum {

QString Algorithm::title() const
{
    switch (value_) {
    case md2: return QStringLiteral("MD2");
    case md4: return QStringLiteral("MD4");
    case md5: return QStringLiteral("MD5");
    case sha1: return QStringLiteral("SHA-1");
    case sha224: return QStringLiteral("SHA-224");
    case sha256: return QStringLiteral("SHA-256");
    case sha384: return QStringLiteral("SHA-384");
    case sha512: return QStringLiteral("SHA-512");
    }
    Q_UNREACHABLE();
}

// Four bits make one digit, so SHA-256 has 256 / 4 = 64. The MD algorithms share 32, which is why
// algorithms(32) answers three candidates.
int Algorithm::hexLength() const
{
    switch (value_) {
    case md2:
    case md4:
    case md5: return 32;
    case sha1: return 40;
    case sha224: return 56;
    case sha256: return 64;
    case sha384: return 96;
    case sha512: return 128;
    }
    Q_UNREACHABLE();
}

bool Algorithm::isWeak() const
{
    return value_ == md2 || value_ == md4 || value_ == md5 || value_ == sha1;
}

namespace {

// Full-width digits and letters count too: they are what a digest pasted
// from some East Asian input methods arrives as.
bool isHexDigit(QChar c)
{
    // Only lower-case letters match, so callers lower-case the text first; toLower() does that for
    // full-width letters too.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'\uFF10' && u <= u'\uFF19')
           || (u >= u'\uFF41' && u <= u'\uFF46');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The name of a line that began with a backslash, as sha256sum writes a
// name holding a backslash or a line break: "\\" is a backslash, "\n" a
// line feed, "\r" a carriage return.
QString unescapedName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype index = 0; index < name.size(); ++index) {
        // Past the end this is a null character, which matches no escape, so a lone backslash at
        // the end is kept as it stands.
        const QChar next = index + 1 < name.size() ? name[index + 1] : QChar();
        if (name[index] != u'\\' || (next != u'\\' && next != u'n' && next != u'r')) {
            out.append(name[index]);
            continue;
        }
        out.append(next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\'));
        // Skips the second character of the pair, so it can't start another escape. In the name
        // a\\nb the two backslashes become one and the n stays a letter; replacing the escapes one
        // kind after another could turn it into a line feed.
        ++index;
    }
    return out;
}

} // namespace

// The length is not checked here; algorithms() tells whether it fits a known digest.
QString normalizedHex(const QString& text)
{
    QString out;
    for (const QChar c : text.toLower())
        if (isHexDigit(c))
            out.append(c);
    return out;
}

std::vector<Algorithm> algorithms(int hexLength)
{
    std::vector<Algorithm> out;
    for (const auto value : Algorithm::allCases)
        if (Algorithm(value).hexLength() == hexLength)
            out.emplace_back(value);
    return out;
}

std::optional<ListEntry> parseLine(const QString& raw)
{
    QString line = raw;
    // Lets the search for a space below also find a tab between digest and name.
    line.replace(u'\t', u' ');
    line = trimBlanks(line);
    // The mark stands before the digest, so it has to come off before any of the shapes can be
    // recognised.
    const bool escaped = line.startsWith(u'\\');
    if (escaped)
        line.remove(0, 1);
    const auto named = [escaped](const QString& name) { return escaped ? unescapedName(name) : name; };
    if (line.isEmpty())
        return std::nullopt;

    // The name may itself hold parentheses or " = ", so the outermost marks are taken: the last "
    // = ", the first "(" and the last ")" before the equals sign. "MD5 (a (1) = b) = 0f…" gives
    // the name "a (1) = b".
    const qsizetype equals = line.lastIndexOf(u" = ");
    const qsizetype open = line.indexOf(u'(');
    const qsizetype close = equals < 0 ? -1 : line.lastIndexOf(u')', equals);
    if (equals >= 0 && open >= 0 && close >= 0 && open < close) {
        const QString hash = normalizedHex(line.mid(equals + 3));
        if (hash.isEmpty())
            return std::nullopt;
        return ListEntry{hash, named(line.mid(open + 1, close - open - 1))};
    }

    const qsizetype space = line.indexOf(u' ');
    if (space >= 0) {
        const QString first = line.left(space);
        const QString second = trimBlanks(line.mid(space + 1));
        const QString lowered = first.toLower();
        // The minimum of 8 digits keeps a short word such as "add" from being taken for a digest.
        const bool firstIsHex = first.size() >= 8
                                && std::all_of(lowered.cbegin(), lowered.cend(), [](QChar c) { return isHexDigit(c); });
        const QString secondLowered = second.toLower();
        // Tells a name from the rest of a digest written in groups. In "d41d8cd9 8f00b204 e9800998
        // ecf8427e" only digits and spaces follow the first group, so the line falls through and
        // is joined into 32 digits below.
        const bool secondNamesSomething = std::any_of(secondLowered.cbegin(), secondLowered.cend(),
                                                      [](QChar c) { return !isHexDigit(c) && c != u' '; });
        if (firstIsHex && secondNamesSomething) {
            QString name = second;
            // sha256sum puts an asterisk before the name for binary mode; it is not part of the
            // name. Only one is removed.
            if (name.startsWith(u'*'))
                name.remove(0, 1);
            return ListEntry{normalizedHex(first), named(name)};
        }
    }

    const QString hash = normalizedHex(line);
    if (hash.isEmpty())
        return std::nullopt;
    return ListEntry{hash, std::nullopt};
}

QString listLine(const QString& hash, const QString& name)
{
    if (!name.contains(u'\\') && !name.contains(u'\n') && !name.contains(u'\r'))
        return hash + QStringLiteral("  ") + name;
    QString escaped = name;
    // Backslashes must be doubled first, or those added for the line breaks would be doubled as
    // well.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
    return u'\\' + hash + QStringLiteral("  ") + escaped;
}

std::vector<ListEntry> parseList(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    std::vector<ListEntry> out;
    // Lines without a digest are dropped, so a position in the result is not a line number of the
    // text.
    for (const QString& line : text.split(lineBreak, Qt::SkipEmptyParts))
        if (auto entry = parseLine(line))
            out.push_back(std::move(*entry));
    return out;
}

} // namespace tarnwick::Checksum
