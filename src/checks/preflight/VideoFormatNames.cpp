#include "checks/preflight/VideoFormatNames.h"

#include "platform/files/FileResources.h"
#include "platform/text/IcuRegex.h"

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

std::optional<QSize> sizeInName(const QString& fileName)
{
    // Digits on either side would make the numbers longer than they are:
    // "123456x720" holds no size.
    static const IcuRegex pattern(
        uR"((?<![0-9])([0-9]{2,5})\s*[xX×]\s*([0-9]{2,5})(?![0-9]))"_s);
    const QString extension = pathExtension(fileName);
    const QString stem = extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1);
    const QList<IcuRegex::Match> matches = pattern.allMatches(stem);
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const int width = match->groups.at(1).toInt();
        const int height = match->groups.at(2).toInt();
        const auto plausible = [](int side) { return side >= 16 && side <= 16384; };
        if (plausible(width) && plausible(height))
            return QSize(width, height);
    }
    return std::nullopt;
}

} // namespace tarnwick::Preflight
