#include "media/formats/MayaAscii.h"

#include "platform/system/FreshMemory.h"
#include "platform/threads/SideBySide.h"

#include <QSet>
#include <QThread>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>

#include <locale.h>

namespace tarnwick {

namespace {

using Token = MayaAscii::Token;

// What ends an unquoted word.
constexpr std::array<bool, 256> kBreaks = [] {
    std::array<bool, 256> breaks{};
    for (const char byte : {' ', '\t', '\n', '\r', '"', ';'})
        breaks[static_cast<unsigned char>(byte)] = true;
    return breaks;
}();

// A token as it lies in the file: an unquoted word, or a string without
// escapes, points into the bytes; a string with escapes into a copy without
// them. A scene's lists hold millions of tokens, so only the few tokens of
// names and flags are ever decoded.
struct Piece {
    QByteArrayView bytes;
    bool quoted = false;
};
using Pieces = std::span<const Piece>;

bool equals(const Token& token, const char* text)
{
    return token.text == QLatin1String(text);
}

bool equals(QByteArrayView bytes, const char* text)
{
    // Bytes that are not UTF-8 decode to replacement characters, which no
    // ASCII word equals either.
    return bytes == QByteArrayView(text);
}

bool equals(const Piece& piece, const char* text)
{
    return equals(piece.bytes, text);
}

bool startsWithDot(const Token& token)
{
    return token.text.startsWith(u'.');
}

bool startsWithDot(const Piece& piece)
{
    return piece.bytes.startsWith('.');
}

const QString& text(const Token& token)
{
    return token.text;
}

QString text(const Piece& piece)
{
    return QString::fromUtf8(piece.bytes);
}

Token token(const Piece& piece)
{
    return {text(piece), piece.quoted};
}

// The powers of ten a plain decimal of at most 15 digits is divided by.
constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal of at most 15 digits ("-12.5", "3", ".5"), nearly every
// number of a scene: its digits as a whole number over a power of ten are
// both exact in a double, so the one rounding of the division gives the
// correctly rounded value that from_chars gives too.
bool plainDecimal(QByteArrayView bytes, double& value)
{
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    const bool negative = at < end && *at == '-';
    at += negative;
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    bool point = false;
    for (; at < end; ++at) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*at)) - '0';
        if (digit < 10) {
            digits = digits * 10 + digit;
            ++count;
            fraction += point;
        } else if (*at == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15)
        return false;
    const double quotient = double(digits) / kTens[fraction];
    value = negative ? -quotient : quotient;
    return true;
}

// The bytes as a number in the C locale's syntax, read whole, when they
// are no plain decimal.
[[gnu::noinline]] std::optional<double> generalNumberOf(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() >= 64)
        return std::nullopt;
    const char first = bytes.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '\v' || first == '\f' || first == '\r')
        return std::nullopt;
    // Plain decimals, nearly all of a scene, are read without a copy; the
    // C library reads the rest (a sign, hexadecimal, out of range) as it
    // always did. Both round correctly, so they agree where both read.
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (error == std::errc() && end == bytes.data() + bytes.size())
        return value;
    char buffer[64];
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte == 0 || static_cast<unsigned char>(byte) > 127)
            return std::nullopt;
        buffer[at] = byte;
    }
    buffer[bytes.size()] = '\0';
    // The C locale's own reading, whatever locale the process runs in.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* stop = nullptr;
    const double read = strtod_l(buffer, &stop, cLocale);
    if (stop != buffer + bytes.size())
        return std::nullopt;
    return read;
}

// The bytes as a number in the C locale's syntax, read whole, into
// `value`; whether they are one. (Lists read millions of numbers, and a
// flag beside a value returned costs a stall of the processor each.)
inline bool readNumber(QByteArrayView bytes, double& value)
{
    if (plainDecimal(bytes, value))
        return true;
    const std::optional<double> general = generalNumberOf(bytes);
    value = general.value_or(0);
    return general.has_value();
}

std::optional<double> numberOf(QByteArrayView bytes)
{
    double value = 0;
    return readNumber(bytes, value) ? std::optional(value) : std::nullopt;
}

// The bytes as a whole number, an optional "+" before it, when they are not
// plain digits.
[[gnu::noinline]] std::optional<std::int64_t> generalIntegerOf(QByteArrayView bytes)
{
    if (bytes.startsWith('+') && bytes.size() > 1 && bytes[1] != '-')
        bytes = bytes.sliced(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (bytes.isEmpty() || error != std::errc() || end != bytes.data() + bytes.size())
        return std::nullopt;
    return value;
}

// The bytes as a whole number, an optional "+" before it, into `value`;
// whether they are one.
inline bool readInteger(QByteArrayView bytes, std::int64_t& value)
{
    // At most 18 digits and a minus, nearly every index of a scene, cannot
    // overflow and are read here without the general rules.
    const bool negative = bytes.startsWith('-');
    if (!bytes.isEmpty() && bytes.size() <= 18 + qsizetype(negative)) {
        std::int64_t digits = 0;
        qsizetype at = negative;
        for (; at < bytes.size(); ++at) {
            const unsigned digit = unsigned(static_cast<unsigned char>(bytes[at])) - '0';
            if (digit >= 10)
                break;
            digits = digits * 10 + std::int64_t(digit);
        }
        if (at == bytes.size() && at > qsizetype(negative)) {
            value = negative ? -digits : digits;
            return true;
        }
    }
    const std::optional<std::int64_t> general = generalIntegerOf(bytes);
    value = general.value_or(0);
    return general.has_value();
}

std::optional<std::int64_t> integerOf(QByteArrayView bytes)
{
    std::int64_t value = 0;
    return readInteger(bytes, value) ? std::optional(value) : std::nullopt;
}

// The unquoted words from `at` on, each handed to `each`, up to the first
// quote or semicolon (or the end); answers where they stopped.
template <typename Each>
qsizetype eachWord(const char* bytes, qsizetype at, qsizetype size, Each&& each)
{
    while (at < size) {
        const char byte = bytes[at];
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
            ++at;
            continue;
        }
        if (byte == '"' || byte == ';')
            break;
        const qsizetype start = at;
        while (at < size && !kBreaks[static_cast<unsigned char>(bytes[at])])
            ++at;
        each(QByteArrayView(bytes + start, at - start));
    }
    return at;
}

// eachWord for the values of a list of whole numbers: each word handed on
// with whether it reads as one (`whole`) and its value, the digits read
// while the word is found.
template <typename Each>
qsizetype eachIntegerWord(const char* bytes, qsizetype at, qsizetype size, Each&& each)
{
    while (at < size) {
        const char byte = bytes[at];
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
            ++at;
            continue;
        }
        if (byte == '"' || byte == ';')
            break;
        const qsizetype start = at;
        const bool negative = byte == '-';
        qsizetype end = start + qsizetype(negative);
        std::int64_t digits = 0;
        // At most 18 digits, as readInteger reads them without its rules.
        while (end < size && end - start - qsizetype(negative) < 18) {
            const unsigned digit = unsigned(static_cast<unsigned char>(bytes[end])) - '0';
            if (digit >= 10)
                break;
            digits = digits * 10 + std::int64_t(digit);
            ++end;
        }
        if (end > start + qsizetype(negative) && (end == size || kBreaks[static_cast<unsigned char>(bytes[end])])) {
            at = end;
            each(QByteArrayView(bytes + start, end - start), true, negative ? -digits : digits);
            continue;
        }
        at = end;
        while (at < size && !kBreaks[static_cast<unsigned char>(bytes[at])])
            ++at;
        const QByteArrayView word(bytes + start, at - start);
        // Only a sign or a digit begins a whole number.
        std::int64_t value = 0;
        const bool whole = (byte == '+' || byte == '-' || unsigned(static_cast<unsigned char>(byte)) - '0' < 10)
            && readInteger(word, value);
        each(word, whole, value);
    }
    return at;
}

// eachWord for the values of a list of numbers: each word that reads as
// one handed on as its value, a plain decimal read while the word is found.
template <typename Each>
qsizetype eachNumberWord(const char* bytes, qsizetype at, qsizetype size, Each&& each)
{
    while (at < size) {
        const char byte = bytes[at];
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
            ++at;
            continue;
        }
        if (byte == '"' || byte == ';')
            break;
        const qsizetype start = at;
        const bool negative = byte == '-';
        at += qsizetype(negative);
        std::uint64_t digits = 0;
        int count = 0;
        int fraction = 0;
        bool point = false;
        bool plain = true;
        for (; at < size; ++at) {
            const auto next = static_cast<unsigned char>(bytes[at]);
            const unsigned digit = unsigned(next) - '0';
            if (digit < 10) {
                digits = digits * 10 + digit;
                ++count;
                fraction += point;
            } else if (next == '.' && !point) {
                point = true;
            } else if (kBreaks[next]) {
                break;
            } else {
                plain = false;
                while (at < size && !kBreaks[static_cast<unsigned char>(bytes[at])])
                    ++at;
                break;
            }
        }
        // What plainDecimal reads, read the same way; the rest by its rules.
        if (plain && count > 0 && count <= 15) {
            const double quotient = double(digits) / kTens[fraction];
            each(negative ? -quotient : quotient);
        } else if (double value = 0; readNumber(QByteArrayView(bytes + start, at - start), value)) {
            each(value);
        }
    }
    return at;
}

std::optional<double> numberOf(const Token& token)
{
    return MayaAscii::number(token.text);
}

std::optional<double> numberOf(const Piece& piece)
{
    return numberOf(piece.bytes);
}

std::optional<std::int64_t> integerOf(const Token& token)
{
    return integerOf(QByteArrayView(token.text.toLatin1()));
}

std::optional<std::int64_t> integerOf(const Piece& piece)
{
    return integerOf(piece.bytes);
}

bool readInteger(const Piece& piece, std::int64_t& value)
{
    return readInteger(piece.bytes, value);
}

bool readInteger(const Token& token, std::int64_t& value)
{
    const std::optional<std::int64_t> integer = integerOf(token);
    value = integer.value_or(0);
    return integer.has_value();
}

template <typename T>
std::optional<std::int64_t> integerAt(size_t at, std::span<const T> tokens)
{
    if (at >= tokens.size())
        return std::nullopt;
    return integerOf(tokens[at]);
}

// The statement's tokens joined by spaces, as the header text keeps them.
QString joined(MayaAscii::Tokens statement)
{
    QStringList texts;
    for (const MayaAscii::Token& token : statement)
        texts.append(token.text);
    return texts.join(u' ') + u'\n';
}

// Writes `values` into `list` from `first` on, growing it with zeros.
template <typename T>
void writeFrom(UnfilledVector<T>& list, std::uint64_t first, UnfilledVector<T>&& values)
{
    // The usual whole list at once is taken as it is, not copied.
    if (first == 0 && list.size() <= values.size()) {
        list = std::move(values);
        return;
    }
    const std::uint64_t end = first + values.size();
    if (list.size() < end)
        list.resize(end, T());
    std::copy(values.begin(), values.end(), list.begin() + std::ptrdiff_t(first));
}

} // namespace

std::optional<double> MayaAscii::number(const QString& text)
{
    // Numbers are short and ASCII: they are copied onto the stack rather
    // than into a new array, as a scene holds millions of them.
    char buffer[64];
    if (text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit == 0 || unit > 127)
            return std::nullopt;
        buffer[at] = char(unit);
    }
    return numberOf(QByteArrayView(buffer, text.size()));
}

std::optional<std::int64_t> MayaAscii::integer(size_t at, Tokens tokens)
{
    return integerAt(at, tokens);
}

std::pair<QString, std::int64_t> MayaAscii::parsePlug(const QString& plug)
{
    const QString rest = plug.mid(1);
    const qsizetype open = rest.indexOf(u'[');
    if (open < 0)
        return {rest, 0};
    const qsizetype close = rest.indexOf(u']', open + 1);
    const QString inside = rest.mid(open + 1, close < 0 ? -1 : close - open - 1);
    const QStringList pieces = inside.split(u':', Qt::SkipEmptyParts);
    std::int64_t first = 0;
    if (!pieces.isEmpty()) {
        const Token piece{pieces.front(), false};
        first = integer(0, Tokens(&piece, 1)).value_or(0);
    }
    return {rest.left(open), first};
}

namespace {

// The readings below take tokens of either kind, one at a time: decoded
// ones from callers, pieces of the bytes from MayaAscii::read, which hands
// on a list's millions of values as it meets them and keeps none.

// The first three values that read as numbers.
class Vector3Reader {
public:
    template <typename T>
    void take(const T& value)
    {
        if (found_ < 3) {
            if (const auto number = numberOf(value))
                vector_[found_++] = *number;
        }
    }
    std::optional<MayaAscii::Vector> vector() const
    {
        return found_ == 3 ? std::optional(vector_) : std::nullopt;
    }

private:
    MayaAscii::Vector vector_{};
    size_t found_ = 0;
};

// The faces of a "polyFaces" value: "f" and its count of entries, holes
// ("h" and a count) and texture coordinates ("mu" or "mc", a set and a
// count) skipped. A count that is no whole number, or is not above zero,
// reads no face; a face cut short by the end keeps what is there.
class FaceReader {
public:
    template <typename T>
    void take(const T& value)
    {
        step(value, [&](std::int64_t& integer) { return readInteger(value, integer); });
    }
    // A word whose reading as a whole number is known: `whole` and `integer`.
    void take(QByteArrayView word, bool whole, std::int64_t integer)
    {
        step(word, [&](std::int64_t& read) {
            read = integer;
            return whole;
        });
    }

    // Room for `faces` faces of four entries.
    void reserve(size_t faces)
    {
        faces_.ends.reserve(faces);
        faces_.entries.reserve(4 * faces);
    }
    // Room for the faces of `bytes` bytes of words, two bytes a word at
    // least and a face at least its "f", its count and an entry.
    void reserveFor(qsizetype bytes)
    {
        faces_.entries.reserve(size_t(bytes / 2 + 2));
        faces_.ends.reserve(size_t(bytes / 6 + 2));
    }

    MayaAscii::Faces finish()
    {
        if (state_ == State::entries)
            faces_.close();
        state_ = State::seek;
        return std::move(faces_);
    }

    // The faces read so far; the last one is open while entries are due.
    const MayaAscii::Faces& faces() const { return faces_; }
    MayaAscii::Faces& faces() { return faces_; }
    // Whether the next value is read as the start of a face, a hole or a
    // set; a reader in this state reads the rest the same whatever came
    // before.
    bool seeking() const { return state_ == State::seek; }
    // Reads on in the state of `other`, its faces left as they are.
    void continueFrom(const FaceReader& other)
    {
        state_ = other.state_;
        remaining_ = other.remaining_;
    }
    // Starts again without faces, keeping the room.
    void restart()
    {
        state_ = State::seek;
        remaining_ = 0;
        faces_.entries.clear();
        faces_.ends.clear();
    }

private:
    enum class State { seek, count, entries, set, skipCount, skipping };

    // `integer(value)` reads the word as a whole number into `value` and
    // answers whether it is one; it is asked only where a number belongs.
    template <typename T, typename Integer>
    void step(const T& value, const Integer& integer)
    {
        switch (state_) {
        case State::seek:
            if (equals(value, "f"))
                state_ = State::count;
            else if (equals(value, "h"))
                state_ = State::skipCount;
            else if (equals(value, "mu") || equals(value, "mc"))
                state_ = State::set;
            break;
        case State::count:
            if (std::int64_t count = 0; integer(count) && count > 0) {
                remaining_ = count;
                state_ = State::entries;
            } else {
                // The value after a lone "f" is looked at anew.
                state_ = State::seek;
                step(value, integer);
            }
            break;
        case State::entries:
            if (std::int64_t entry = 0; integer(entry))
                faces_.entries.push_back(entry);
            if (--remaining_ == 0) {
                faces_.close();
                state_ = State::seek;
            }
            break;
        case State::set:
            state_ = State::skipCount;
            break;
        case State::skipCount: {
            std::int64_t count = 0;
            remaining_ = integer(count) ? std::max<std::int64_t>(0, count) : 0;
            state_ = remaining_ > 0 ? State::skipping : State::seek;
            break;
        }
        case State::skipping:
            if (--remaining_ == 0)
                state_ = State::seek;
            break;
        }
    }

    State state_ = State::seek;
    std::int64_t remaining_ = 0;
    MayaAscii::Faces faces_;
};

// A list's words between two breaks, read by one thread.
struct ListPiece {
    qsizetype from = 0;
    qsizetype to = 0;
};

// Where a piece of a list from `from`, about `length` bytes long, ends: at
// the first break at or past that length, so no word is cut.
qsizetype pieceEnd(const char* bytes, qsizetype from, qsizetype size, qsizetype length)
{
    if (size - from <= length)
        return size;
    qsizetype to = from + length;
    while (to < size && !kBreaks[static_cast<unsigned char>(bytes[to])])
        ++to;
    return to;
}

// Whether words read up to `stop` ended the list there, at a quote or a
// semicolon, rather than at the end of their piece.
bool endsList(const char* bytes, qsizetype stop, qsizetype size)
{
    return stop < size && (bytes[stop] == '"' || bytes[stop] == ';');
}

// 0x80 in each byte of the eight that is a blank (space, tab, newline or
// return), 0 in the others.
std::uint64_t blankBytes(std::uint64_t eight)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101, kLow = 0x7f7f7f7f7f7f7f7f;
    // 0x80 in each byte that is zero: the low seven bits plus 0x7f carry
    // into the top bit of a byte only when one of them is set.
    const auto zeros = [&](std::uint64_t value) { return ~(((value & kLow) + kLow) | value) & ~kLow; };
    return zeros(eight ^ (kOnes * ' ')) | zeros(eight ^ (kOnes * '\t')) | zeros(eight ^ (kOnes * '\n'))
        | zeros(eight ^ (kOnes * '\r'));
}

// The words from `from` up to `to`, blanks between them alone: the bytes
// that are no blank after one that is (or after `from`), eight at a time.
size_t wordsIn(const char* bytes, qsizetype from, qsizetype to)
{
    constexpr std::uint64_t kTops = 0x8080808080808080;
    static_assert(std::endian::native == std::endian::little);
    size_t words = 0;
    std::uint64_t blankBefore = 0x80;  // the flag of the byte before, in the first byte's place
    qsizetype at = from;
    for (; at + 8 <= to; at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes + at, 8);
        const std::uint64_t blank = blankBytes(eight);
        words += size_t(std::popcount(~blank & kTops & ((blank << 8) | blankBefore)));
        blankBefore = blank >> 56;
    }
    for (; at < to; ++at) {
        const char byte = bytes[at];
        const bool blank = byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
        words += size_t(!blank && blankBefore != 0);
        blankBefore = blank ? 0x80 : 0;
    }
    return words;
}

// The first quote or semicolon from `from` up to `to`; `to` when none.
qsizetype firstEnd(const char* bytes, qsizetype from, qsizetype to)
{
    const void* semicolon = std::memchr(bytes + from, ';', size_t(to - from));
    const qsizetype stop = semicolon ? static_cast<const char*>(semicolon) - bytes : to;
    const void* quote = std::memchr(bytes + from, '"', size_t(stop - from));
    return quote ? static_cast<const char*>(quote) - bytes : stop;
}

// How many pieces of a list are read at a time: a few for each thread, so
// a thread that is slowed by others still leaves the rest little to wait.
size_t piecesAtATime()
{
    static const size_t count = size_t(std::max(2, 4 * QThread::idealThreadCount()));
    return count;
}

// Where a list that goes on past `at` ends: at the first quote or
// semicolon, or the end. Looked for in long stretches side by side, as
// finding a byte costs far less than reading the words.
qsizetype listEnd(const char* bytes, qsizetype at, qsizetype size, qsizetype pieceBytes)
{
    // Where the list ends soon, it is found here alone.
    const qsizetype near = (size - at) / 4 <= pieceBytes ? size : at + 4 * pieceBytes;
    if (const qsizetype end = firstEnd(bytes, at, near); end < near || near == size)
        return end;
    at = near;
    const qsizetype stretch = std::max<qsizetype>(pieceBytes, 1 << 20);
    static const int threads = std::max(2, QThread::idealThreadCount());
    std::vector<qsizetype> ends(size_t(threads), 0);
    while (at < size) {
        sideBySide(ends.size(), [&](size_t index) {
            const qsizetype from = std::min(size, at + qsizetype(index) * stretch);
            ends[index] = firstEnd(bytes, from, std::min(size, from + stretch));
        });
        for (size_t index = 0; index < ends.size(); ++index) {
            const qsizetype to = std::min(size, at + qsizetype(index + 1) * stretch);
            if (ends[index] < to)
                return ends[index];
        }
        at = std::min(size, at + qsizetype(ends.size()) * stretch);
    }
    return size;
}

// Reads the words of a list that goes on past `at` in pieces of about
// `pieceBytes`, a window of pieces at a time side by side: `read(index,
// piece)` reads one into its own store, then `place(pieces)` puts the
// window's values after the ones before, in order; the stores' room is
// thus bounded by a window whatever the list. Answers where the list ends.
template <typename Read, typename Place>
qsizetype inPieces(const char* bytes, qsizetype at, qsizetype size, qsizetype pieceBytes, const Read& read,
                   const Place& place)
{
    const qsizetype end = listEnd(bytes, at, size, pieceBytes);
    std::vector<ListPiece> pieces;
    while (at < end) {
        pieces.clear();
        for (qsizetype from = at; from < end && pieces.size() < piecesAtATime();) {
            const qsizetype to = pieceEnd(bytes, from, end, pieceBytes);
            pieces.push_back({from, to});
            from = to;
        }
        sideBySide(pieces.size(), [&](size_t index) { read(index, pieces[index]); });
        place(std::span<const ListPiece>(pieces));
        at = pieces.back().to;
    }
    return end;
}

// One piece of a face list: its words read from its first lone "f" on by
// a reader that starts there seeking, as the whole list's reader is there
// in every well-formed list; `before` reads the piece's words in the whole
// list's actual state, up to that "f" when the guess holds, else all of
// them. On a cache line of its own: threads reading neighbouring pieces
// would otherwise take the line from each other at every value.
struct alignas(64) FacePiece {
    FaceReader guessed;
    qsizetype firstFace = -1;
    FaceReader before;
};

// How a file's long lists are read, and what the pieces of face lists are
// read into: kept from list to list, so their room is found only once a
// file.
struct ListPieces {
    qsizetype pieceBytes = MayaAscii::kListPieceBytes;
    std::vector<FacePiece> faces;
};

// One "setAttr" statement, its tokens after the word handed in one by one:
// flags, the plug (the first token starting with "."), an optional
// "-type" and its name after it, then the values. Only `finish` changes
// the node, so a statement the file cuts short leaves it as it was.
template <typename T>
class SetAttrReader {
public:
    // Long lists are read in `pieces` when given, else in one go.
    SetAttrReader(MayaAscii::Node& node, std::uint64_t mostValues, ListPieces* pieces = nullptr)
        : node_(node), mostValues_(mostValues), pieces_(pieces),
          pieceBytes_(pieces ? std::max<qsizetype>(1, pieces->pieceBytes) : std::numeric_limits<qsizetype>::max())
    {
    }

    void take(const T& each)
    {
        switch (phase_) {
        case Phase::flags:
            if (startsWithDot(each)) {
                plug_ = text(each);
                phase_ = Phase::plug;
            } else if (equals(each, "-type")) {
                phase_ = Phase::typeName;
            } else if (equals(each, "-s") || equals(each, "-k") || equals(each, "-l") || equals(each, "-ch")
                       || equals(each, "-cb") || equals(each, "-caching")) {
                sizeFlag_ = equals(each, "-s");
                phase_ = Phase::flagValue;
            }
            break;
        case Phase::typeName:
            valueType_ = text(each);
            phase_ = Phase::flags;
            break;
        case Phase::flagValue:
            if (sizeFlag_)
                size_ = integerOf(each).value_or(0);
            phase_ = Phase::flags;
            break;
        case Phase::plug:
            if (equals(each, "-type")) {
                typeWord_ = each;
                phase_ = Phase::typeAfterPlug;
            } else {
                begin();
                value(each);
            }
            break;
        case Phase::typeAfterPlug:
            valueType_ = text(each);
            begin();
            break;
        case Phase::values:
            value(each);
            break;
        }
    }

    // Reads the unquoted values from `at` on straight from the bytes while
    // they go into a list, up to a quote or a semicolon; answers where it
    // stopped, `at` itself when the values are not a list's.
    qsizetype readList(const char* bytes, qsizetype at, qsizetype size)
    {
        if (phase_ != Phase::values)
            return at;
        switch (kind_) {
        case Kind::vertices:
        case Kind::tweaks:
        case Kind::edges:
        case Kind::faces:
            break;
        default:
            return at;
        }
        // A short list is read here alone; a long one's first piece too.
        const qsizetype first = pieceEnd(bytes, at, size, pieceBytes_);
        const qsizetype stop = readWords(bytes, at, first, faces_);
        if (stop < first || first == size || endsList(bytes, first, size))
            return stop;
        switch (kind_) {
        case Kind::vertices:
        case Kind::tweaks:
            return readInPieces(bytes, first, size, numbers_, [](const char* text, ListPiece piece, double* into) {
                eachNumberWord(text, piece.from, piece.to, [&](double number) { *into++ = number; });
                return into;
            });
        case Kind::edges:
            return readInPieces(bytes, first, size, integers_, [](const char* text, ListPiece piece, std::int64_t* into) {
                eachIntegerWord(text, piece.from, piece.to, [&](QByteArrayView, bool whole, std::int64_t integer) {
                    if (whole)
                        *into++ = integer;
                });
                return into;
            });
        default:
            return readFacesInPieces(bytes, first, size);
        }
    }

    // Reads the list's words from `at` up to `end` into the list, the faces
    // by `faces`; answers where they stopped.
    qsizetype readWords(const char* bytes, qsizetype at, qsizetype end, FaceReader& faces)
    {
        switch (kind_) {
        case Kind::vertices:
        case Kind::tweaks:
            return eachNumberWord(bytes, at, end, [&](double number) { numbers_.push_back(number); });
        case Kind::edges:
            return eachIntegerWord(bytes, at, end, [&](QByteArrayView, bool whole, std::int64_t integer) {
                if (whole)
                    integers_.push_back(integer);
            });
        default:
            return eachIntegerWord(bytes, at, end, [&](QByteArrayView word, bool whole, std::int64_t integer) {
                faces.take(word, whole, integer);
            });
        }
    }

    // A list of independent values read in pieces side by side, each
    // straight into the list's room from where its words start: a word is
    // at most one value. Where a piece held words that are no values, the
    // pieces after it are moved up.
    template <typename V, typename ReadPiece>
    qsizetype readInPieces(const char* bytes, qsizetype at, qsizetype size, UnfilledVector<V>& list,
                           const ReadPiece& readPiece)
    {
        const qsizetype end = listEnd(bytes, at, size, pieceBytes_);
        std::vector<ListPiece> pieces;
        for (qsizetype from = at; from < end;) {
            const qsizetype to = pieceEnd(bytes, from, end, pieceBytes_);
            pieces.push_back({from, to});
            from = to;
        }
        std::vector<size_t> starts(pieces.size() + 1, list.size());
        sideBySide(pieces.size(),
                   [&](size_t index) { starts[index + 1] = wordsIn(bytes, pieces[index].from, pieces[index].to); });
        for (size_t index = 0; index < pieces.size(); ++index)
            starts[index + 1] += starts[index];
        list.resize(starts.back());
        faultInSideBySide(list.data() + starts.front(), (starts.back() - starts.front()) * sizeof(V));
        std::vector<size_t> counts(pieces.size());
        sideBySide(pieces.size(), [&](size_t index) {
            counts[index] = size_t(readPiece(bytes, pieces[index], list.data() + starts[index]) - (list.data() + starts[index]));
        });
        size_t written = starts.front();
        for (size_t index = 0; index < pieces.size(); ++index) {
            if (written != starts[index])
                std::memmove(list.data() + written, list.data() + starts[index], counts[index] * sizeof(V));
            written += counts[index];
        }
        list.resize(written);
        return end;
    }

    // A face list read in pieces side by side, each from its first lone
    // "f" in a guessed state; in order, each piece's words before that "f"
    // are read in the list's actual state, which shows whether the guess
    // held, and a piece whose guess failed is read again whole in that
    // state. The faces are the same as read in one go.
    qsizetype readFacesInPieces(const char* bytes, qsizetype at, qsizetype size)
    {
        const auto read = [&](size_t index, ListPiece piece) {
            FacePiece& face = pieces_->faces[index];
            face.guessed.restart();
            face.guessed.reserveFor(pieceBytes_);
            face.firstFace = -1;
            eachIntegerWord(bytes, piece.from, piece.to, [&](QByteArrayView word, bool whole, std::int64_t integer) {
                if (face.firstFace < 0) {
                    if (!equals(word, "f"))
                        return;
                    face.firstFace = word.data() - bytes;
                }
                face.guessed.take(word, whole, integer);
            });
        };
        const auto place = [&](std::span<const ListPiece> pieces) {
            // The faces of each piece read in the actual state, then those
            // of its guess where that held, in order.
            std::vector<const MayaAscii::Faces*> sources;
            for (size_t index = 0; index < pieces.size(); ++index) {
                FacePiece& face = pieces_->faces[index];
                face.before.restart();
                face.before.continueFrom(faces_);
                const qsizetype guessedFrom = face.firstFace >= 0 ? face.firstFace : pieces[index].to;
                readWords(bytes, pieces[index].from, guessedFrom, face.before);
                const bool guessHeld = face.firstFace >= 0 && face.before.seeking();
                if (!guessHeld)
                    readWords(bytes, guessedFrom, pieces[index].to, face.before);
                faces_.continueFrom(guessHeld ? face.guessed : face.before);
                sources.push_back(&face.before.faces());
                if (guessHeld)
                    sources.push_back(&face.guessed.faces());
            }
            MayaAscii::Faces& into = faces_.faces();
            std::vector<size_t> entryStarts{into.entries.size()};
            std::vector<size_t> endStarts{into.ends.size()};
            for (const MayaAscii::Faces* source : sources) {
                entryStarts.push_back(entryStarts.back() + source->entries.size());
                endStarts.push_back(endStarts.back() + source->ends.size());
            }
            into.entries.resize(entryStarts.back());
            into.ends.resize(endStarts.back());
            writeSources(into.entries.data(), entryStarts,
                         [&](size_t source, size_t first, size_t last, std::int64_t* at) {
                             const auto& entries = sources[source]->entries;
                             std::copy(entries.begin() + std::ptrdiff_t(first), entries.begin() + std::ptrdiff_t(last), at);
                         });
            // A piece's face ends count from its first entry.
            writeSources(into.ends.data(), endStarts, [&](size_t source, size_t first, size_t last, size_t* at) {
                const auto& ends = sources[source]->ends;
                for (size_t index = first; index < last; ++index)
                    *at++ = entryStarts[source] + ends[index];
            });
        };
        pieces_->faces.resize(piecesAtATime());
        return inPieces(bytes, at, size, pieceBytes_, read, place);
    }

    void finish(QStringList& strings)
    {
        // A "-type" that ends the statement is its one value.
        const bool typeIsValue = phase_ == Phase::typeAfterPlug;
        if (phase_ != Phase::values)
            begin();
        if (typeIsValue)
            value(*typeWord_);
        if (string_)
            strings.append(*string_);
        apply();
    }

private:
    enum class Phase { flags, typeName, flagValue, plug, typeAfterPlug, values };
    enum class Kind { none, vector, rotateOrder, visibility, intermediate, vertices, tweaks, edges, faces };

    void begin()
    {
        phase_ = Phase::values;
        const auto [name, first] = MayaAscii::parsePlug(plug_);
        first_ = first;
        isString_ = valueType_ == QLatin1String("string");
        if (name == QLatin1String("t") || name == QLatin1String("r") || name == QLatin1String("s")) {
            kind_ = Kind::vector;
            vectorOf_ = name == QLatin1String("t") ? &node_.translate
                : name == QLatin1String("r")       ? &node_.rotate
                                                   : &node_.scale;
        } else if (name == QLatin1String("ro")) {
            kind_ = Kind::rotateOrder;
        } else if (name == QLatin1String("v")) {
            kind_ = Kind::visibility;
        } else if (name == QLatin1String("io")) {
            kind_ = Kind::intermediate;
        } else if (name == QLatin1String("vt")) {
            kind_ = Kind::vertices;
            numbers_.reserve(room(3));
        } else if (name == QLatin1String("pt")) {
            kind_ = Kind::tweaks;
        } else if (name == QLatin1String("ed")) {
            kind_ = Kind::edges;
            integers_.reserve(room(3));
        } else if (name == QLatin1String("fc") && valueType_ == QLatin1String("polyFaces")) {
            kind_ = Kind::faces;
            faces_.reserve(room(1));
        }
    }

    // Room for the values of the count the "-s" flag states, `each` values
    // an item, as far as a file of this size can hold them: a value takes
    // at least two bytes.
    size_t room(std::uint64_t each) const
    {
        if (size_ <= 0)
            return 0;
        return size_t(std::min(std::uint64_t(size_), mostValues_ / 2 / each) * each);
    }

    void value(const T& each)
    {
        if (isString_ && !string_ && each.quoted)
            string_ = text(each);
        switch (kind_) {
        case Kind::vector:
            vector_.take(each);
            break;
        case Kind::rotateOrder:
        case Kind::visibility:
        case Kind::intermediate:
            if (!firstValue_)
                firstValue_ = each;
            break;
        case Kind::vertices:
        case Kind::tweaks:
            if (const auto number = numberOf(each))
                numbers_.push_back(*number);
            break;
        case Kind::edges:
            if (const auto integer = integerOf(each))
                integers_.push_back(*integer);
            break;
        case Kind::faces:
            faces_.take(each);
            break;
        case Kind::none:
            break;
        }
    }

    // A list is written from three values a vertex (or edge) past the
    // first index; one that no file of this size could fill is a lie, and
    // a negative index no index at all.
    bool fits(size_t count) const
    {
        return first_ >= 0 && std::uint64_t(first_) <= mostValues_ / 3
            && 3 * std::uint64_t(first_) + count <= mostValues_;
    }

    void apply()
    {
        static const QSet<QString> off{"no", "off", "0", "false"};
        static const QSet<QString> on{"yes", "on", "1", "true"};
        switch (kind_) {
        case Kind::vector:
            if (const auto vector = vector_.vector())
                *vectorOf_ = *vector;
            break;
        case Kind::rotateOrder:
            node_.rotateOrder = firstValue_ ? integerOf(*firstValue_).value_or(0) : 0;
            break;
        case Kind::visibility:
            node_.visible = !firstValue_ || !off.contains(text(*firstValue_));
            break;
        case Kind::intermediate:
            node_.intermediate = firstValue_ && on.contains(text(*firstValue_));
            break;
        case Kind::vertices:
            if (fits(numbers_.size()))
                writeFrom(node_.vertices, 3 * std::uint64_t(first_), std::move(numbers_));
            break;
        case Kind::tweaks:
            if (fits(numbers_.size())) {
                for (size_t k = 0; k + 2 < numbers_.size(); k += 3)
                    node_.tweaks[first_ + std::int64_t(k / 3)] = {numbers_[k], numbers_[k + 1], numbers_[k + 2]};
            }
            break;
        case Kind::edges:
            if (fits(integers_.size()))
                writeFrom(node_.edges, 3 * std::uint64_t(first_), std::move(integers_));
            break;
        case Kind::faces:
            node_.faces.append(faces_.finish());
            break;
        case Kind::none:
            break;
        }
    }

    MayaAscii::Node& node_;
    const std::uint64_t mostValues_;
    ListPieces* const pieces_;
    const qsizetype pieceBytes_;
    Phase phase_ = Phase::flags;
    Kind kind_ = Kind::none;
    QString plug_;
    QString valueType_;
    std::optional<T> typeWord_;
    std::int64_t first_ = 0;
    bool sizeFlag_ = false;
    std::int64_t size_ = 0;
    bool isString_ = false;
    std::optional<QString> string_;
    std::optional<T> firstValue_;
    MayaAscii::Vector* vectorOf_ = nullptr;
    Vector3Reader vector_;
    MayaAscii::Numbers numbers_;
    MayaAscii::Integers integers_;
    FaceReader faces_;
};

template <typename T>
void applySetAttr(MayaAscii::Node& node, std::span<const T> statement, QStringList& strings, std::uint64_t mostValues)
{
    SetAttrReader<T> reader(node, mostValues);
    for (size_t at = 1; at < statement.size(); ++at)
        reader.take(statement[at]);
    reader.finish(strings);
}

} // namespace

void MayaAscii::Faces::append(Faces&& more)
{
    if (entries.empty() && ends.empty()) {
        *this = std::move(more);
        return;
    }
    const size_t offset = entries.size();
    entries.insert(entries.end(), more.entries.begin(), more.entries.end());
    for (const size_t end : more.ends)
        ends.push_back(offset + end);
}

std::optional<MayaAscii::Vector> MayaAscii::vector3(Tokens values)
{
    Vector3Reader reader;
    for (const Token& value : values)
        reader.take(value);
    return reader.vector();
}

MayaAscii::Faces MayaAscii::polyFaces(Tokens values)
{
    FaceReader reader;
    for (const Token& value : values)
        reader.take(value);
    return reader.finish();
}

std::optional<MayaAscii::Node> MayaAscii::Node::created(Tokens statement)
{
    if (statement.size() < 2)
        return std::nullopt;
    Node node;
    node.type = statement[1].text;
    for (size_t at = 2; at < statement.size(); ++at) {
        const Token& token = statement[at];
        if ((equals(token, "-n") || equals(token, "-p")) && at + 1 < statement.size()) {
            if (equals(token, "-n"))
                node.name = statement[at + 1].text;
            else
                node.parent = statement[at + 1].text;
            ++at;
        } else if (equals(token, "-s") || equals(token, "-ss")) {
            node.shared = true;
        }
    }
    return node;
}

void MayaAscii::Node::setAttr(Tokens statement, QStringList& strings, std::uint64_t mostValues)
{
    applySetAttr(*this, statement, strings, mostValues);
}

namespace {

// Hands each statement of the bytes to `sink` piece by piece (take), then
// tells it the statement ended (end). Words end at blanks, quotes and
// semicolons; a string runs to its closing quote, a backslash taking the
// byte after it as it is; "//" before a statement's first word comments
// out the rest of its line. A statement without its semicolon, or cut by a
// string that never closes, is never ended. A piece lives until its
// statement ends.
template <typename Sink>
void splitStatements(QByteArrayView data, Sink& sink)
{
    std::deque<QByteArray> unescaped;
    bool started = false;
    const auto take = [&](QByteArrayView bytes, bool quoted) {
        sink.take(Piece{bytes, quoted});
        started = true;
    };
    const char* const bytes = data.data();
    const qsizetype size = data.size();
    qsizetype at = 0;
    while (at < size) {
        switch (bytes[at]) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            ++at;
            break;
        case ';':
            if (started)
                sink.end();
            started = false;
            unescaped.clear();
            ++at;
            break;
        case '"': {
            const qsizetype start = ++at;
            qsizetype end = start;
            while (end < size && bytes[end] != '"' && bytes[end] != '\\')
                ++end;
            if (end < size && bytes[end] == '\\') {
                QByteArray& copy = unescaped.emplace_back(bytes + start, end - start);
                while (end < size && bytes[end] != '"') {
                    const bool escape = bytes[end] == '\\' && end + 1 < size;
                    copy.append(bytes[escape ? end + 1 : end]);
                    end += escape ? 2 : 1;
                }
                if (end >= size)
                    return;
                take(QByteArrayView(copy), true);
            } else {
                if (end >= size)
                    return;
                take(QByteArrayView(bytes + start, end - start), true);
            }
            at = end + 1;
            break;
        }
        case '/':
            if (!started && at + 1 < size && bytes[at + 1] == '/') {
                const void* newline = std::memchr(bytes + at, '\n', size_t(size - at));
                if (!newline)
                    return;
                at = static_cast<const char*>(newline) - bytes + 1;
                break;
            }
            [[fallthrough]];
        default: {
            // A list's values are read in one sweep, without pieces.
            if (started) {
                if (const qsizetype next = sink.readList(bytes, at, size); next != at) {
                    at = next;
                    break;
                }
            }
            const qsizetype start = at;
            while (at < size && !kBreaks[static_cast<unsigned char>(bytes[at])])
                ++at;
            take(QByteArrayView(bytes + start, at - start), false);
        }
        }
    }
}

// Every statement's tokens, decoded, handed on whole.
class TokenSink {
public:
    explicit TokenSink(const std::function<void(MayaAscii::Tokens)>& apply) : apply_(apply) {}
    void take(const Piece& piece) { tokens_.push_back(token(piece)); }
    qsizetype readList(const char*, qsizetype at, qsizetype) const { return at; }
    void end()
    {
        apply_(MayaAscii::Tokens(tokens_));
        tokens_.clear();
    }

private:
    const std::function<void(MayaAscii::Tokens)>& apply_;
    std::vector<Token> tokens_;
};

// The scene of the statements: a mesh's lists read from the bytes as they
// lie, value by value; the few other statements read are decoded first.
class SceneSink {
public:
    SceneSink(MayaAscii& scene, std::uint64_t mostValues, qsizetype pieceBytes)
        : scene_(scene), mostValues_(mostValues)
    {
        pieces_.pieceBytes = pieceBytes;
    }

    void take(const Piece& piece)
    {
        switch (mode_) {
        case Mode::start:
            if (equals(piece, "setAttr")) {
                if (current_) {
                    setAttr_.emplace(scene_.nodes[*current_], mostValues_, &pieces_);
                    mode_ = Mode::setAttr;
                } else {
                    mode_ = Mode::skip;
                }
            } else if (std::any_of(std::begin(kOtherStatements), std::end(kOtherStatements),
                                   [&](const char* word) { return equals(piece, word); })) {
                tokens_.push_back(token(piece));
                mode_ = Mode::other;
            } else {
                mode_ = Mode::skip;
            }
            break;
        case Mode::setAttr:
            setAttr_->take(piece);
            break;
        case Mode::other:
            tokens_.push_back(token(piece));
            break;
        case Mode::skip:
            break;
        }
    }

    qsizetype readList(const char* bytes, qsizetype at, qsizetype size)
    {
        if (mode_ == Mode::setAttr)
            return setAttr_->readList(bytes, at, size);
        if (mode_ == Mode::skip)
            return eachWord(bytes, at, size, [](QByteArrayView) {});
        return at;
    }

    void end()
    {
        if (mode_ == Mode::setAttr) {
            setAttr_->finish(strings);
            setAttr_.reset();
        } else if (mode_ == Mode::other) {
            apply(MayaAscii::Tokens(tokens_));
            tokens_.clear();
        }
        mode_ = Mode::start;
    }

    QString header;
    QStringList strings;

private:
    static constexpr const char* kOtherStatements[] = {"createNode", "requires", "fileInfo", "currentUnit", "file"};
    enum class Mode { start, setAttr, other, skip };

    void apply(MayaAscii::Tokens statement)
    {
        const Token& first = statement[0];
        if (equals(first, "createNode")) {
            std::optional<MayaAscii::Node> node = MayaAscii::Node::created(statement);
            current_.reset();
            if (node) {
                scene_.nodes.push_back(std::move(*node));
                current_ = scene_.nodes.size() - 1;
            }
        } else if (equals(first, "requires") || equals(first, "fileInfo") || equals(first, "currentUnit")) {
            header += joined(statement);
            if (equals(first, "requires") && statement.size() > 2 && equals(statement[1], "maya"))
                scene_.info.version = statement[2].text;
            if (equals(first, "currentUnit")) {
                const auto unit = std::find_if(statement.begin(), statement.end(),
                                               [](const Token& token) { return equals(token, "-l"); });
                if (unit != statement.end() && unit + 1 != statement.end())
                    scene_.info.units = (unit + 1)->text;
            }
        } else if (equals(first, "file")) {
            const bool reference = std::any_of(statement.begin(), statement.end(), [](const Token& token) {
                return equals(token, "-r") || equals(token, "-rdi");
            });
            const auto last = std::find_if(statement.rbegin(), statement.rend(),
                                           [](const Token& token) { return token.quoted; });
            if (reference && last != statement.rend()) {
                if (!scene_.info.references.contains(last->text))
                    scene_.info.references.append(last->text);
                strings.append(last->text);
            }
        }
    }

    MayaAscii& scene_;
    const std::uint64_t mostValues_;
    ListPieces pieces_;
    Mode mode_ = Mode::start;
    std::optional<size_t> current_;
    std::optional<SetAttrReader<Piece>> setAttr_;
    std::vector<Token> tokens_;
};

} // namespace

void MayaAscii::readStatements(QByteArrayView data, const std::function<void(Tokens)>& apply)
{
    TokenSink sink(apply);
    splitStatements(data, sink);
}

const MayaAscii::Node* MayaAscii::geometrySource(const Node& mesh) const
{
    if (mesh.type != QLatin1String("mesh") || mesh.intermediate || !mesh.visible)
        return nullptr;
    if (mesh.hasGeometry())
        return &mesh;
    if (!mesh.parent)
        return nullptr;
    const auto source = std::find_if(nodes.begin(), nodes.end(), [&](const Node& each) {
        return each.type == QLatin1String("mesh") && each.intermediate && each.parent == mesh.parent
            && each.hasGeometry();
    });
    return source == nodes.end() ? nullptr : &*source;
}

std::vector<const MayaAscii::Node*> MayaAscii::drawableMeshes() const
{
    std::vector<const Node*> sources;
    for (const Node& node : nodes) {
        if (const Node* source = geometrySource(node))
            sources.push_back(source);
    }
    return sources;
}

MayaAscii MayaAscii::read(QByteArrayView data, const QUrl& folder, qsizetype pieceBytes)
{
    MayaAscii scene;
    SceneSink sink(scene, std::uint64_t(data.size()), pieceBytes);
    splitStatements(data, sink);
    const QString& header = sink.header;
    const QStringList& strings = sink.strings;
    scene.info.renderers = MayaInfo::renderersIn(header);
    scene.info.frameRange = MayaInfo::frameRangeIn(strings.join(u'\n'));
    scene.info.files = MayaInfo::referencedFiles(strings, folder);

    QSet<QString> sourceNames;
    for (const Node* source : scene.drawableMeshes())
        sourceNames.insert(source->name);
    for (const Node& node : scene.nodes) {
        if (node.type == QLatin1String("mesh")) {
            if (node.intermediate)
                continue;
            const bool underSource = !node.hasGeometry() && node.parent
                && std::any_of(scene.nodes.begin(), scene.nodes.end(), [&](const Node& each) {
                       return each.type == QLatin1String("mesh") && each.intermediate && each.parent == node.parent
                           && each.hasGeometry();
                   });
            if (sourceNames.contains(node.name) || underSource)
                ++scene.info.meshes;
            else
                ++scene.info.proceduralMeshes;
        } else if (node.type == QLatin1String("locator")) {
            ++scene.info.locators;
        } else if (node.type == QLatin1String("camera")) {
            if (!node.shared)
                ++scene.info.cameras;
        } else if (node.type == QLatin1String("joint")) {
            ++scene.info.joints;
        } else if (node.type == QLatin1String("transform")) {
            ++scene.info.transforms;
        }
    }
    return scene;
}

} // namespace tarnwick
