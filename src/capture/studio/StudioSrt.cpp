/*
 * Writes captions as SubRip text timed to the edited recording, dropping those whose middle was
 * cut away.
 */
#include "capture/studio/StudioSrt.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

QString srtTimestamp(double seconds)
{
    const double kept = std::isnan(seconds) ? 0 : std::max(seconds, 0.0);
    // Rounding to whole milliseconds before splitting lets carries work: 59.9996 s becomes
    // 00:01:00,000.
    const long long n = std::llround(kept * 1000);
    const long long hours = n / 3'600'000;
    const long long minutes = n / 60'000 - 60 * hours;
    const long long wholeSeconds = n / 1000 - 60 * (n / 60'000);
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", hours, minutes, wholeSeconds, n % 1000);
}

QString srt(const QList<CaptionLine>& captions, const EditMap& map)
{
    QStringList blocks;
    for (const CaptionLine& line : captions) {
        const double middle = (line.start + line.end) * 0.5;
        const bool kept = std::ranges::any_of(map.pieces(), [&](const EditMap::Piece& piece) {
            // The end is exclusive, so a middle exactly on a boundary counts for the piece that
            // starts there.
            return piece.start <= middle && middle < piece.end;
        });
        if (!kept || line.text.isEmpty())
            continue;
        const double from = map.outputTime(line.start);
        const double to = map.outputTime(line.end);
        // Captions left with 0.05 s or less after the edit are skipped.
        if (!(to - from > 0.05))
            continue;
        // Numbers come from the blocks kept so far, so skipped captions leave no gaps.
        blocks.append(QString::number(blocks.size() + 1) + u'\n' + srtTimestamp(from) + u" --> "_s + srtTimestamp(to) +
                      u'\n' + line.text + u'\n');
    }
    return blocks.join(u'\n');
}

} // namespace tarnwick::StudioRender
