#include "checks/preflight/VideoFormatNames.h"

#include "platform/files/FileResources.h"
#include "platform/text/WordBoundary.h"

#include <QStringList>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

QString codecDisplayName(const QString& identifier)
{
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 12> kNames{{
        {"h264"_L1, "H.264"_L1},
        {"hevc"_L1, "HEVC"_L1},
        {"prores422"_L1, "ProRes 422"_L1},
        {"prores422hq"_L1, "ProRes 422 HQ"_L1},
        {"prores422lt"_L1, "ProRes 422 LT"_L1},
        {"prores422proxy"_L1, "ProRes 422 Proxy"_L1},
        {"prores4444"_L1, "ProRes 4444"_L1},
        {"prores4444xq"_L1, "ProRes 4444 XQ"_L1},
        {"xdcamhd422"_L1, "XDCAM HD422"_L1},
        {"dnxhd"_L1, "DNxHD"_L1},
        {"dnxhr"_L1, "DNxHR"_L1},
        {"av1"_L1, "AV1"_L1},
    }};
    for (const auto& [id, name] : kNames) {
        if (identifier == id)
            return name;
    }
    return identifier.toUpper();
}

QString codecList(const QList<QString>& identifiers)
{
    QStringList names;
    for (const QString& identifier : identifiers)
        names.append(codecDisplayName(identifier));
    return names.join(u" / "_s);
}

QString bitDepthList(const QList<qint64>& depths)
{
    QStringList texts;
    for (const qint64 depth : depths)
        texts.append(QString::number(depth) + u"-bit"_s);
    return texts.join(u" / "_s);
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the run of ASCII digits at `at`.
qsizetype digitsAt(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end - at;
}

// Past the blanks at `at`, as the expression's \s takes them (all of them
// lie in the basic plane).
qsizetype pastBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpaceCharacter(text[at].unicode()))
        ++at;
    return at;
}

} // namespace

std::optional<QSize> sizeInName(const QString& fileName)
{
    // Scanned by hand as the pattern
    //   (?<![0-9])([0-9]{2,5})\s*[xX×]\s*([0-9]{2,5})(?![0-9])
    // matches, left to right without overlaps: both numbers are whole runs
    // of digits, as digits on either side would make the numbers longer
    // than they are ("123456x720" holds no size). Every file of a check
    // passes here, and the expression engine costs many times the scan.
    const QString extension = pathExtension(fileName);
    const QStringView stem =
        extension.isEmpty() ? QStringView(fileName) : QStringView(fileName).chopped(extension.size() + 1);
    std::optional<QSize> last;
    qsizetype at = 0;
    while (at < stem.size()) {
        if (!isAsciiDigit(stem[at])) {
            ++at;
            continue;
        }
        const qsizetype firstDigits = digitsAt(stem, at);
        qsizetype next = at + firstDigits;
        if (firstDigits < 2 || firstDigits > 5) {
            at = next;
            continue;
        }
        const qsizetype sign = pastBlanks(stem, next);
        if (sign >= stem.size() || !QStringView(u"xX\u00D7").contains(stem[sign])) {
            at = next;
            continue;
        }
        const qsizetype second = pastBlanks(stem, sign + 1);
        const qsizetype secondDigits = digitsAt(stem, second);
        if (secondDigits < 2 || secondDigits > 5) {
            at = next;
            continue;
        }
        const int width = stem.sliced(at, firstDigits).toInt();
        const int height = stem.sliced(second, secondDigits).toInt();
        const auto plausible = [](int side) { return side >= 16 && side <= 16384; };
        if (plausible(width) && plausible(height))
            last = QSize(width, height);
        at = second + secondDigits;
    }
    return last;
}

} // namespace tarnwick::Preflight
