/*
 * Converts the detector's shots into this interface's own type and spreads sample times over a
 * list of shots. The two halves are independent: sampleTimes works on a list from any source.
 */
#include "media/video/ShotSource.h"

#include "media/shots/ShotDetector.h"

#include <cmath>

namespace tarnwick {
namespace {

// The coarse detector's shots, through its cache.
class DetectedShots final : public ShotSource {
public:
    std::optional<QList<Shot>> analysis(const QByteArray& path) const override
    {
        const std::optional<QList<ShotDetector::Shot>> found = ShotDetector::shots(path);
        if (!found)
            return std::nullopt;
        QList<Shot> shots;
        for (const ShotDetector::Shot& shot : *found)
            shots.append({shot.start, shot.end});
        return shots;
    }
};

} // namespace

ShotSource::~ShotSource() = default;

std::shared_ptr<const ShotSource> ShotSource::system()
{
    // Built once, on the first call, even when threads race; every caller shares it.
    static const std::shared_ptr<const ShotSource> shared = std::make_shared<DetectedShots>();
    return shared;
}

QList<double> ShotSource::sampleTimes(const QList<Shot>& shots, int count, double spacing)
{
    QList<double> times;
    for (const Shot& shot : shots) {
        const double length = shot.end - shot.start;
        // A spacing of zero or less also takes the middle, which keeps it out of the division
        // below.
        if (length <= spacing || spacing <= 0) {
            times.append((shot.start + shot.end) / 2);
            continue;
        }
        // Ten seconds at spacing 4 give 2 spans and so three times, about 1.67, 5 and 8.33.
        const qint64 spans = qint64(std::floor(length / spacing));
        for (qint64 j = 0; j <= spans; ++j)
            times.append(shot.start + (double(j) + 0.5) * length / double(spans + 1));
    }
    if (count <= 0 || count >= times.size())
        return times;
    QList<double> picked;
    // Picking 2 of 5 takes indexes 1 and 3, from 1.25 and 3.75.
    for (int i = 0; i < count; ++i)
        picked.append(times[qsizetype((i + 0.5) * double(times.size()) / count)]);
    return picked;
}

} // namespace tarnwick
