/*
 * Answers questions about a decoded picture's channels and assembles a layer into interleaved RGBA
 * floats. Layer and letter come from splitting a channel name at its last dot; rgba uses both to
 * gather a layer's channels and find their planes by full name, then fills the gaps by position.
 * Everything here only reads the picture.
 */
#include "media/formats/ExrImage.h"

#include <algorithm>

namespace tarnwick {

QString EXRImage::Channel::layer() const
{
    // "diffuse.left.R" splits into layer "diffuse.left" and letter "R", as only the last dot
    // counts.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

QString EXRImage::Channel::letter() const
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

QStringList EXRImage::layers() const
{
    QStringList names;
    for (const Channel& channel : channels) {
        const QString layer = channel.layer();
        if (!names.contains(layer))
            names.append(layer);
    }
    // By code point, not by the locale: the order is the file's own, the
    // same on every machine.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Comparing QStrings directly would go by UTF-16 units, which puts characters above U+FFFF
        // before those from U+E000 to U+FFFF.
        return QStringView(a).toUcs4() < QStringView(b).toUcs4();
    });
    return names;
}

std::vector<EXRImage::Channel> EXRImage::channelsInLayer(const QString& layer) const
{
    std::vector<Channel> found;
    for (const Channel& channel : channels)
        if (channel.layer() == layer)
            found.push_back(channel);
    return found;
}

const std::vector<float>* EXRImage::plane(const QString& letter, const std::vector<Channel>& list) const
{
    for (const Channel& channel : list) {
        if (channel.letter() != letter)
            continue;
        // The first channel with the letter decides, even if its plane is absent. The pointer
        // leads into planes and holds only while that map is unchanged.
        const auto found = planes.constFind(channel.name);
        return found == planes.constEnd() ? nullptr : &found.value();
    }
    return nullptr;
}

std::vector<float> EXRImage::rgba(const QString& layer) const
{
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> result(count * 4, 1.0F);
    const std::vector<Channel> list = channelsInLayer(layer);
    const auto planeOf = [this](const Channel& channel) -> const std::vector<float>* {
        const auto found = planes.constFind(channel.name);
        return found == planes.constEnd() ? nullptr : &found.value();
    };
    const std::vector<float>* red = plane(QStringLiteral("R"), list);
    const std::vector<float>* green = plane(QStringLiteral("G"), list);
    const std::vector<float>* blue = plane(QStringLiteral("B"), list);
    const std::vector<float>* alpha = plane(QStringLiteral("A"), list);
    // Red is settled first because green and blue may fall back to it. A layer with the single
    // channel Y thus becomes grey, and one with X, Y and Z maps them to red, green and blue in
    // that order.
    if (red == nullptr && !list.empty())
        red = planeOf(list[0]);
    if (green == nullptr)
        green = list.size() < 3 ? red : planeOf(list[1]);
    if (blue == nullptr)
        blue = list.size() < 3 ? red : planeOf(list[2]);
    // The index test covers a plane shorter than the picture, whose remaining pixels take the
    // default.
    const auto sample = [](const std::vector<float>* samples, std::size_t i, float missing) {
        return samples != nullptr && i < samples->size() ? (*samples)[i] : missing;
    };
    for (std::size_t i = 0; i < count; ++i) {
        result[4 * i] = sample(red, i, 0.0F);
        result[4 * i + 1] = sample(green, i, 0.0F);
        result[4 * i + 2] = sample(blue, i, 0.0F);
        result[4 * i + 3] = sample(alpha, i, 1.0F);
    }
    return result;
}

} // namespace tarnwick
