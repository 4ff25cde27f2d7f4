/*
 * Turns the start of a text file into one preview line: a bounded read, a decoding, the first line
 * with content and a cut to length, where a step that yields nothing ends in no preview.
 */
#include "remote/shelf/TextSnippet.h"

#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/TextLines.h"

#include <QFile>
#include <QStringDecoder>

namespace tarnwick::TextSnippet {
namespace {

constexpr qint64 bytesRead = 4096;

QString decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

std::optional<QString> firstTextLine(const QUrl& file, qsizetype limit)
{
    QFile reader;
    if (!openForReading(reader, nativePath(file)))
        return std::nullopt;
    const QByteArray bytes = reader.read(bytesRead);
    if (bytes.isEmpty())
        return std::nullopt;
    QString line = firstNonEmptyLine(decoded(bytes));
    if (line.isEmpty())
        return std::nullopt;
    // The ellipsis comes on top of the limit: with 80, a line of 81 characters becomes 80 and the
    // mark.
    if (line.size() > limit)
        line = line.left(limit) + QChar(0x2026);
    return line;
}

} // namespace tarnwick::TextSnippet
