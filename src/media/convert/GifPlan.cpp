#include "media/convert/GifPlan.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

constexpr double kGifLongestSide = 1920;

// Hundredths of a second from the start to frame `index`, rounded half away
// from zero: ffmpeg's GIF muxer counts time in these.
double hundredthsAt(qsizetype index, double fps)
{
    return std::round(100.0 * double(index) / fps);
}

} // namespace

QSizeF gifFrameBox(double width, double height, double scale)
{
    const auto evenDown = [scale](double side) { return std::max(2.0, 2 * std::floor(side * scale / 2)); };
    const double boxWidth = evenDown(width);
    const double boxHeight = evenDown(height);
    const double longer = std::max(boxWidth, boxHeight);
    if (longer <= kGifLongestSide)
        return {boxWidth, boxHeight};
    const double factor = kGifLongestSide / longer;
    return {std::floor(boxWidth * factor), std::floor(boxHeight * factor)};
}

QList<double> gifFrameTimes(double duration, double fps)
{
    if (!(duration > 0) || !(fps > 0) || !std::isfinite(duration * fps))
        return {};
    const auto count = qsizetype(std::clamp(std::floor(duration * fps), 1.0, double(kGifMostFrames)));
    QList<double> times;
    times.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        times.append(double(index) / fps);
    return times;
}

QList<double> gifFrameDelays(qsizetype count, double fps)
{
    QList<double> delays;
    delays.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        delays.append((hundredthsAt(index + 1, fps) - hundredthsAt(index, fps)) / 100);
    return delays;
}

qint64 gifSizeEstimate(qsizetype frames, qint64 sampleBytes, int samples)
{
    if (samples <= 0)
        return 0;
    return qint64(double(frames) * (double(sampleBytes) / samples));
}

QString GifPlan::colourFilter(QSize box)
{
    // A table of 256 colours for each frame: a clip's colours change from
    // scene to scene, and one table for all would band most of them.
    return u"scale=%1:%2,split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1"_s.arg(box.width())
        .arg(box.height());
}

std::optional<GifPlan> GifPlan::make(QSizeF shown, double duration, const GIFOptions& options)
{
    GifPlan plan;
    plan.times = gifFrameTimes(duration, options.fps);
    if (plan.times.isEmpty())
        return std::nullopt;
    const QSizeF box = gifFrameBox(std::max(0.0, shown.width()), std::max(0.0, shown.height()), options.scale);
    plan.box = QSize(int(box.width()), int(box.height()));
    plan.delays = gifFrameDelays(plan.times.size(), options.fps);
    plan.seconds = double(plan.times.size()) / options.fps;
    // The muxer gives every frame the time to the next one; the last has
    // none, so it is told the last delay of the plan.
    const auto finalDelay = qint64(std::round(plan.delays.last() * 100));
    plan.arguments = QStringList{u"-map"_s,
                                 u"0:v:0"_s,
                                 u"-an"_s,
                                 u"-sn"_s,
                                 u"-dn"_s,
                                 u"-vf"_s,
                                 u"fps=%1,"_s.arg(options.fps, 0, 'g', 17) + colourFilter(plan.box),
                                 u"-frames:v"_s,
                                 QString::number(plan.times.size()),
                                 u"-loop"_s,
                                 u"0"_s,
                                 u"-final_delay"_s,
                                 QString::number(finalDelay),
                                 u"-f"_s,
                                 u"gif"_s};
    return plan;
}

} // namespace tarnwick::MediaConvert
