#include "files/hexdump/HexDump.h"

#include "files/compare/FileDiff.h"
#include "files/compare/ReadableFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace tarnwick::HexDump {
namespace {

constexpr qint64 kFindChunk = 4 * 1024 * 1024;
// The windows read and searched at once.
constexpr unsigned kFindWorkers = 4;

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

// The first occurrence of `needle` in `size` bytes at `data`. With SSE2 it
// compares the needle's first and last byte with 64 starting places at a
// time and looks closer only where both match, so a search keeps up with
// reading the file from memory.
const char* search(const char* data, qsizetype size, QByteArrayView needle)
{
    const qsizetype length = needle.size();
    if (length > size)
        return nullptr;
    if (length == 1)
        return static_cast<const char*>(std::memchr(data, needle[0], size_t(size)));
    qsizetype at = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[length - 1]);
    const auto candidates = [&](qsizetype block) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block + length - 1));
        return _mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last));
    };
    constexpr qsizetype kStride = 64;
    for (; at + kStride + length - 1 <= size; at += kStride) {
        const __m128i blocks[4] = {candidates(at), candidates(at + 16), candidates(at + 32), candidates(at + 48)};
        const __m128i any = _mm_or_si128(_mm_or_si128(blocks[0], blocks[1]), _mm_or_si128(blocks[2], blocks[3]));
        if (_mm_movemask_epi8(any) == 0)
            continue;
        for (int index = 0; index < 4; ++index) {
            for (unsigned mask = unsigned(_mm_movemask_epi8(blocks[index])); mask != 0; mask &= mask - 1) {
                const char* place = data + at + index * 16 + std::countr_zero(mask);
                if (std::memcmp(place + 1, needle.data() + 1, size_t(length - 2)) == 0)
                    return place;
            }
        }
    }
#endif
    return static_cast<const char*>(::memmem(data + at, size_t(size - at), needle.data(), size_t(length)));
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
    const ReadableFile readable(file);
    const qint64 start = std::max<qint64>(from, 0);
    // Each window is read with the bytes where an occurrence starting in it
    // would end, so no occurrence falls between two windows.
    const qint64 reach = kFindChunk + pattern.size() - 1;
    constexpr qint64 kNone = std::numeric_limits<qint64>::max();
    std::atomic<qint64> next = 0;      // the window taken next
    std::atomic<qint64> last = kNone;  // the window that reached the end
    std::atomic<qint64> found = kNone; // the first occurrence so far
    std::mutex failing;
    qint64 failedAt = kNone;
    std::exception_ptr failure;
    const auto lower = [](std::atomic<qint64>& value, qint64 candidate) {
        for (qint64 held = value.load(); candidate < held && !value.compare_exchange_weak(held, candidate);) {
        }
    };
    // A few windows are read and searched at once, so the reading of one
    // overlaps the search of another; windows are taken in order and none
    // past the first occurrence found, so every window before it is searched.
    const auto work = [&] {
        QByteArray buffer(reach, Qt::Uninitialized);
        for (;;) {
            const qint64 window = next.fetch_add(1);
            const qint64 offset = start + window * kFindChunk;
            if (window > last.load() || offset >= found.load())
                return;
            qint64 got = 0;
            try {
                got = readable.readAt(offset, buffer.data(), reach);
            } catch (...) {
                const std::lock_guard lock(failing);
                if (offset < failedAt) {
                    failedAt = offset;
                    failure = std::current_exception();
                }
                lower(last, window);
                return;
            }
            if (got < reach)
                lower(last, window);
            if (const char* const at = search(buffer.constData(), got, pattern))
                lower(found, offset + (at - buffer.constData()));
        }
    };
    {
        // Joined on every way out of the block, a failure to start one included.
        std::vector<std::jthread> workers;
        for (unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kFindWorkers); count > 1; --count)
            workers.emplace_back(work);
        work();
    }
    // A failed read counts only where no occurrence was found before it.
    if (failure && failedAt < found.load())
        std::rethrow_exception(failure);
    if (found.load() == kNone)
        return std::nullopt;
    return found.load();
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
