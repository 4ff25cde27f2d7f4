/*
 * Finds the creator and page size in the leading comments of an EPS file. `info` reads 30 bytes to
 * learn whether a DOS header points to a PostScript section, seeks to that section or back to the
 * start, and hands a bounded piece to `infoOfText`. That walks the lines and passes a bounding box
 * through `boundingSize` and `number`.
 */
#include "media/formats/EPSInfo.h"

#include "media/formats/EPSImage.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Trimming.h"

#include <QFile>

#include <charconv>

using namespace Qt::StringLiterals;

namespace tarnwick::EPSPreview {
namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

std::optional<double> number(QStringView piece)
{
    QByteArray digits = piece.toUtf8();
    // `from_chars` takes a leading minus but no plus, so one plus is dropped; "+-5" keeps its plus
    // and fails.
    if (digits.startsWith('+') && digits.size() > 1 && digits[1] != '-' && digits[1] != '+')
        digits.remove(0, 1);
    double value = 0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] = std::from_chars(digits.constData(), end, value);
    // The whole piece must be consumed, so "12pt" is no number.
    if (digits.isEmpty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<QSizeF> boundingSize(QStringView value)
{
    std::vector<double> numbers;
    for (const QStringView piece : value.split(u' ', Qt::SkipEmptyParts)) {
        // Pieces that are no numbers are skipped, so "(atend)" leaves the list empty and gives no
        // size.
        if (const std::optional<double> read = number(piece))
            numbers.push_back(*read);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    // Opposite corners in either order give the same size: "10 20 110 70" is 100 × 50.
    return QSizeF(std::abs(numbers[2] - numbers[0]), std::abs(numbers[3] - numbers[1]));
}

Info infoOfText(QByteArrayView postScript)
{
    const QString text = QString::fromUtf8(postScript.first(std::min(postScript.size(), kHeaderBytes)));
    Info info;
    qsizetype start = 0;
    // Running to `size()` inclusive closes a last line that has no break.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isLineBreak(text[at]))
            continue;
        const QStringView line = QStringView(text).sliced(start, at - start);
        start = at + 1;
        if (line.startsWith(u"%%Creator:"))
            info.creator = trimmedOfBlanks(line.sliced(10)).toString();
        else if (line.startsWith(u"%%BoundingBox:") && !info.size)
            info.size = boundingSize(line.sliced(14));
        else if (line.startsWith(u"%%EndComments"))
            break;
    }
    return info;
}

} // namespace

const QSet<QString>& extensions()
{
    static const QSet<QString> all{u"eps"_s, u"epsf"_s, u"epsi"_s};
    return all;
}

Info info(const QUrl& file)
{
    QFile source;
    if (openRegularFile(source, nativePath(file)) != ContentOpen::opened)
        return {};
    const QByteArray head = source.read(30);
    if (const std::optional<EPSImage::DosHeader> header = EPSImage::DosHeader::parse(head)) {
        const std::uint64_t end = header->postScriptStart + header->postScriptLength;
        if (end <= std::uint64_t(source.size()) && source.seek(qint64(header->postScriptStart)))
            return infoOfText(source.read(std::min<qint64>(qint64(header->postScriptLength), kHeaderBytes)));
    }
    // The probe moved the read position; a section that does not fit the file also ends up here.
    if (!source.seek(0))
        return {};
    return infoOfText(source.read(kHeaderBytes));
}

} // namespace tarnwick::EPSPreview
