/*
 * Builds the text lines of the player's overlay from its present state. lines() puts the playback
 * line first, then the cached frame's details, the probed pixel and the last error, each group
 * only if there is something to show. The helpers append to one shared list, so the order of calls
 * is the order on screen. Nothing is kept between calls.
 */
#include "ui/player/HudLines.h"

#include "core/files/FileFormatting.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"
#include "ui/player/TransportBar.h"

#include <QStringList>

#include <cmath>

namespace tarnwick::HudLines {

namespace {

const QString kSeparator = QStringLiteral("  ·  ");

// Zero, negative, infinite and NaN rates show a dash. The test comes before the cast, because
// converting a value that does not fit an integer is undefined.
QString rateText(double fps)
{
    // Truncated, as a rate of 23.976 is called 23.
    const QString rate = std::isfinite(fps) && fps > 0 ? QString::number(qint64(fps)) : QStringLiteral("—");
    return localizedFilled(QStringLiteral("%@ fps"), {rate});
}

QString firstLine(const SequencePlayer& player)
{
    QString line = TransportBar::frameNumberText(player) + kSeparator + TransportBar::timecodeText(player) + kSeparator
                   + rateText(player.fps());
    // The measured rate appears only during playback, next to the nominal one.
    if (player.playing())
        line += kSeparator
                + localizedFilled(QStringLiteral("%@ shown"), {QString::asprintf("%.0f", player.measuredFPS())});
    return line;
}

QString exrLine(const EXRImage& exr, const QString& layer)
{
    // The channels are listed in the order the layer returns them.
    QStringList letters;
    for (const EXRImage::Channel& channel : exr.channelsInLayer(layer))
        letters.append(channel.letter());
    // Only the numbers are filled in here. The %@ stands for text, so it is left in place and
    // replaced by the joined channel letters below, as in "data 1920×1080 at 0,0 · display
    // 1920×1080 · R,G,B".
    QString line = localizedNumbers(QStringLiteral("data %lld×%lld at %lld,%lld · display %lld×%lld · %@"),
                                    {qint64(exr.dataWindow.w), qint64(exr.dataWindow.h), qint64(exr.dataWindow.x),
                                     qint64(exr.dataWindow.y), qint64(exr.displayWindow.w),
                                     qint64(exr.displayWindow.h)});
    return line.replace(QStringLiteral("%@"), letters.join(u','));
}

void addFrameLines(std::vector<HudLine>& lines, const SequencePlayer& player, const Frame& frame)
{
    lines.push_back({frame.url().fileName()});
    // Frames without EXR data skip the window and file rate lines.
    if (const auto& exr = frame.exr()) {
        lines.push_back({exrLine(*exr, player.layer())});
        // The file's own rate is optional. Three significant digits round it, so 23.976 reads 24
        // here while the first line's truncated rate would read 23.
        if (exr->framesPerSecond)
            lines.push_back(
                {localizedFilled(QStringLiteral("file fps %@"), {QString::asprintf("%.3g", *exr->framesPerSecond)})});
    }
    // The decode time is scaled by 1000 for display, so 0.042 reads 42 ms. The pair after it is
    // the number of cached entries over the number of frames in the sequence.
    lines.push_back({localizedFilled(QStringLiteral("decode %@ ms · cache %@/%@ · %@"),
                                     {QString::asprintf("%.0f", frame.decodeTime() * 1000),
                                      QString::number(player.cache().size()),
                                      QString::number(player.sequence().frames.size()),
                                      formatBytes(player.cacheBytes())})});
}

void addProbeLines(std::vector<HudLine>& lines, const SequencePlayer::Probe& probe)
{
    lines.push_back({QString::asprintf("x %d  y %d", probe.x, probe.y), true});
    // Channels the probe lacks stay 0, so one with three values shows A as 0.0000; values past the
    // fourth are ignored.
    float rgba[4] = {0, 0, 0, 0};
    for (std::size_t c = 0; c < 4 && c < probe.rgba.size(); ++c)
        rgba[c] = probe.rgba[c];
    lines.push_back({QString::asprintf("R %.4f  G %.4f  B %.4f  A %.4f", double(rgba[0]), double(rgba[1]),
                                       double(rgba[2]), double(rgba[3]))});
    // The 8-bit values come from the probe's own sRGB conversion, not from the four floats above.
    QStringList bytes;
    for (int value : probe.srgb8())
        bytes.append(QString::number(value));
    lines.push_back({localizedFilled(QStringLiteral("8-bit %@  %@"), {bytes.join(u' '), probe.hex()})});
}

} // namespace

std::vector<HudLine> lines(const SequencePlayer& player, const std::optional<SequencePlayer::Probe>& probe)
{
    std::vector<HudLine> lines{{firstLine(player)}};
    // Looks only in the cache: while the current frame is not there, its lines are left out and
    // the others still show.
    if (const FramePtr frame = player.cache().value(player.index()))
        addFrameLines(lines, player, *frame);
    if (probe)
        addProbeLines(lines, *probe);
    // The error comes last and alone sets the line's third field.
    if (const auto& error = player.lastError())
        lines.push_back({*error, false, true});
    return lines;
}

} // namespace tarnwick::HudLines
