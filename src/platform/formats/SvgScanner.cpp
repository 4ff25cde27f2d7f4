/*
 * Reads numbers and single-digit flags from a byte string, moving one index forward. Each read
 * first skips separators, then either moves past what it recognised or leaves the index at the
 * byte that did not fit, so a caller can try something else there.
 */
#include "platform/formats/SvgScanner.h"

namespace tarnwick {
namespace {

bool isSeparator(char byte)
{
    return byte == ' ' || byte == ',' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

} // namespace

void SvgScanner::skipSeparators()
{
    while (!atEnd() && isSeparator(bytes_[index_]))
        ++index_;
}

std::optional<double> SvgScanner::number()
{
    skipSeparators();
    const qsizetype start = index_;
    qsizetype at = index_;
    // Reading past the end gives a zero byte, which matches none of the tests below, so looking
    // ahead needs no bounds checks.
    const auto byteAt = [&](qsizetype i) { return i < bytes_.size() ? bytes_[i] : '\0'; };
    if (byteAt(at) == '+' || byteAt(at) == '-')
        ++at;
    bool seenPoint = false;
    if (isDigit(byteAt(at))) {
        ++at;
    } else if (byteAt(at) == '.' && isDigit(byteAt(at + 1))) {
        seenPoint = true;
        at += 2;
    } else {
        return std::nullopt;
    }
    while (true) {
        const char byte = byteAt(at);
        if (isDigit(byte)) {
            ++at;
        } else if (byte == '.' && !seenPoint) {
            seenPoint = true;
            ++at;
            if (!isDigit(byteAt(at)))
                break;
        } else {
            break;
        }
    }
    if (byteAt(at) == 'e' || byteAt(at) == 'E') {
        qsizetype exponent = at + 1;
        if (byteAt(exponent) == '+' || byteAt(exponent) == '-')
            ++exponent;
        // `at` moves over the "e" only once a digit is known to follow, so "2em" gives 2 and
        // leaves "em".
        if (isDigit(byteAt(exponent))) {
            while (isDigit(byteAt(exponent)))
                ++exponent;
            at = exponent;
        }
    }
    bool ok = false;
    const double value = bytes_.sliced(start, at - start).toDouble(&ok);
    // Text of the right form can still fail to convert, for instance "1e999", which is too large
    // for a double.
    if (!ok) {
        index_ = start;
        return std::nullopt;
    }
    index_ = at;
    return value;
}

// Takes one digit only, so "01" gives 0 and, on the next call, 1, where number() would read it as
// a single 1.
std::optional<double> SvgScanner::flag()
{
    skipSeparators();
    if (peek() == '0' || peek() == '1')
        return double(bytes_[index_++] - '0');
    return std::nullopt;
}

} // namespace tarnwick
