#include "media/previews/VideoPreviewTranscode.h"


#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreviewTranscode {

namespace {

constexpr qint64 kTailBytes = 2048;

// The codec word right after `marker` in `line`, lower case; none when
// letters, digits or "_" do not follow it.
std::optional<QString> codecAfter(const QString& line, const QString& marker)
{
    const qsizetype start = line.indexOf(marker) + marker.size();
    qsizetype end = start;
    while (end < line.size() && (line[end].isLetterOrNumber() || line[end] == u'_'))
        ++end;
    if (end == start)
        return std::nullopt;
    return line.mid(start, end - start).toLower();
}

std::optional<double> durationIn(const QString& text)
{
    static const QRegularExpression pattern(u"Duration: \\d+:\\d+:\\d+(\\.\\d+)?"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QList<double> numbers;
    for (const QString& piece : match.captured().mid(10).split(u':', Qt::SkipEmptyParts)) {
        bool read = false;
        const double number = piece.toDouble(&read);
        if (read)
            numbers.append(number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    return numbers[0] * 3600 + numbers[1] * 60 + numbers[2];
}

std::optional<int> heightIn(const QString& line)
{
    static const QRegularExpression pattern(u", \\d{2,5}x\\d{2,5}"_s);
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    bool read = false;
    const int height = match.captured().split(u'x').last().toInt(&read);
    return read ? std::optional<int>(height) : std::nullopt;
}

} // namespace

ProbeInfo probeInfo(const QString& text)
{
    static const QString video = u"Video: "_s;
    static const QString sound = u"Audio: "_s;
    ProbeInfo info;
    info.duration = durationIn(text);
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.contains(u"Stream #"_s) || line.contains(u"attached pic"_s))
            continue;
        if (!info.videoCodec && line.contains(video)) {
            info.videoCodec = codecAfter(line, video);
            if (info.videoCodec)
                info.height = heightIn(line);
        } else if (!info.audioCodec && line.contains(sound)) {
            info.audioCodec = codecAfter(line, sound);
        }
    }
    return info;
}

std::optional<double> outTime(const QString& tail)
{
    static const QString keys[] = {u"out_time_us="_s, u"out_time_ms="_s};
    const QStringList lines = tail.split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        for (const QString& key : keys) {
            if (!line->startsWith(key))
                continue;
            bool read = false;
            const double micro = line->mid(key.size()).trimmed().toDouble(&read);
            if (read && micro >= 0)
                return micro / 1e6;
        }
    }
    return std::nullopt;
}

std::optional<QString> readTail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    file.seek(size >= kTailBytes ? size - kTailBytes : 0);
    const QByteArray bytes = file.read(kTailBytes);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

} // namespace tarnwick::VideoPreviewTranscode
