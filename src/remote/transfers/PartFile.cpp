/*
 * Holds the text helpers for partly received files: a mark made of size and time, a strict number
 * reader, and the names of the part files.
 */
#include "remote/transfers/PartFile.h"

#include <QSet>

#include <charconv>

namespace tarnwick::DirectTransfer {

QByteArray partAttribute(qint64 size, double mtime)
{
    char text[64];
    const auto written = std::to_chars(std::begin(text), std::end(text), mtime);
    QByteArray time(text, written.ptr - text);
    // The shortest form of 5.0 is "5", so size 10 with that time gives "10:5.0". Forms with a
    // point or an exponent stay as they are.
    if (!time.contains('.') && !time.contains('e'))
        time.append(".0");
    return QByteArray::number(size) + ':' + time;
}

std::optional<qint64> prefixNumber(QByteArrayView text)
{
    // from_chars takes a "-" but no "+", and leaves what follows the digits.
    const bool plus = text.startsWith('+');
    const QByteArrayView number = plus ? text.sliced(1) : text;
    // Without this check "+-5" would be read as -5. Empty text, trailing characters and numbers
    // beyond 64 bits give none below.
    if (plus && number.startsWith('-'))
        return std::nullopt;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(number.begin(), number.end(), value);
    if (error != std::errc() || end != number.end())
        return std::nullopt;
    return value;
}

QList<QByteArray> partNames(const QList<QByteArray>& paths)
{
    QList<QByteArray> names;
    QSet<QByteArray> seen;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const QByteArray& path = paths[index];
        if (seen.contains(path)) {
            // The number is the position in the list, not a count of repeats: for "a", "b", "a"
            // the last name starts with "a.2". Names stay in step with `paths`.
            names.append(path + '.' + QByteArray::number(index) + kPartSuffix.toByteArray());
        } else {
            seen.insert(path);
            names.append(path + kPartSuffix.toByteArray());
        }
    }
    return names;
}

} // namespace tarnwick::DirectTransfer
