#include "files/hexdump/HexDump.h"

#include "files/compare/FileDiff.h"
#include "files/compare/ReadableFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::HexDump {
namespace {

constexpr qint64 kFindChunk = 4 * 1024 * 1024;

// Line lengths tried from the longest; the fallback is 16.
constexpr std::array<int, 2> kPreferredLengths{48, 32};

bool isAsciiHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// `digits` (ASCII only) with an optional leading sign, in `base`; none when
// anything else is in it or the value leaves the 64-bit range.
std::optional<qint64> signedNumber(QStringView digits, int base)
{
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.sliced(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(digits.size());
    for (const QChar c : digits) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    unsigned long long magnitude = 0;
    const char* const end = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), end, magnitude, base);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    constexpr auto kMost = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > kMost + 1)
            return std::nullopt;
        return magnitude == kMost + 1 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
    }
    if (magnitude > kMost)
        return std::nullopt;
    return static_cast<qint64>(magnitude);
}

} // namespace

QByteArray read(const QUrl& file, qint64 offset, qint64 count)
{
    ReadableFile readable(file);
    const qint64 from = std::max<qint64>(offset, 0);
    readable.seek(from);
    // Room for what the file holds there, however much was asked for.
    QByteArray bytes(std::clamp<qint64>(readable.size() - from, 0, std::max<qint64>(count, 0)), Qt::Uninitialized);
    bytes.truncate(readable.read(bytes.data(), bytes.size()));
    return bytes;
}

QList<Line> lines(QByteArrayView window, qint64 startingAt, int bytesPerLine)
{
    QList<Line> made;
    if (bytesPerLine < 1)
        return made;
    made.reserve((window.size() + bytesPerLine - 1) / bytesPerLine);
    for (qsizetype index = 0; index < window.size(); index += bytesPerLine) {
        const qsizetype length = std::min<qsizetype>(bytesPerLine, window.size() - index);
        made.append({startingAt + index, window.sliced(index, length).toByteArray()});
    }
    return made;
}

int bytesPerLine(double width, double charWidth, double padding)
{
    for (const int n : kPreferredLengths) {
        // The offset, the hex digits with single spaces, the extra space
        // between groups of eight, the character column.
        const int characters = 8 + (3 * n - 1) + (n / 8 - 1) + n;
        if (width >= characters * charWidth + padding)
            return n;
    }
    return 16;
}

QString hexText(QByteArrayView bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    QString text;
    text.reserve(bytes.size() * 3 + bytes.size() / 8);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text.append(i % 8 == 0 ? u"  "_s : u" "_s);
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text.append(QLatin1Char(kDigits[byte >> 4]));
        text.append(QLatin1Char(kDigits[byte & 0xf]));
    }
    return text;
}

QString charText(QByteArrayView bytes)
{
    return FileDiff::asciiColumn(bytes);
}

std::optional<QByteArray> pattern(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString candidate = QString(text).remove(u"0x"_s).remove(u' ');
    if (!candidate.isEmpty() && candidate.size() % 2 == 0
        && std::all_of(candidate.cbegin(), candidate.cend(), isAsciiHexDigit))
        return QByteArray::fromHex(candidate.toLatin1());
    return text.toUtf8();
}

std::optional<qint64> find(QByteArrayView pattern, const QUrl& file, qint64 from)
{
    if (pattern.isEmpty())
        return std::nullopt;
    ReadableFile readable(file);
    qint64 position = std::max<qint64>(from, 0);
    readable.seek(position);
    // One buffer for the carried bytes and the next chunk after them.
    QByteArray window(pattern.size() - 1 + kFindChunk, Qt::Uninitialized);
    qsizetype carried = 0;
    for (;;) {
        const qint64 got = readable.read(window.data() + carried, kFindChunk);
        if (got == 0)
            return std::nullopt;
        const qsizetype filled = carried + qsizetype(got);
        // glibc's memmem skips through a chunk many times faster than a
        // byte-by-byte search, so the search keeps up with the reads.
        if (const void* at = ::memmem(window.constData(), size_t(filled), pattern.data(), size_t(pattern.size())))
            return position - carried + (static_cast<const char*>(at) - window.constData());
        // Keep what could be the start of an occurrence that ends in the next chunk.
        const qsizetype keep = std::min<qsizetype>(pattern.size() - 1, filled);
        std::memmove(window.data(), window.constData() + filled - keep, size_t(keep));
        carried = keep;
        position += got;
    }
}

std::optional<qint64> offset(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    const QString trimmed = text.mid(begin, end - begin).toLower();
    if (trimmed.startsWith(u"0x"_s))
        return signedNumber(QStringView(trimmed).sliced(2), 16);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const std::optional<qint64> decimal = signedNumber(trimmed, 10))
        return decimal;
    return signedNumber(trimmed, 16);
}

} // namespace tarnwick::HexDump
