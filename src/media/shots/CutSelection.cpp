/*
 * Picks the frames where shots begin out of measured per-frame changes, then turns them into time
 * intervals. A first pass judges each frame by its own change, its neighbours and the content
 * prints around it. A second pass looks for stretches where the periodic prints keep moving and
 * adds one frame for each stretch the first pass left uncovered. Both feed one candidate list,
 * which is sorted and thinned by the margin before the frame numbers are returned. Nothing is kept
 * between calls.
 */
#include "media/shots/CutSelection.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::ShotDetect {

namespace {

struct Thresholds {
    float hard, floor, ratio, flashKeep, crossCutMinimum, printFactor, printRunLevel;

    explicit Thresholds(double sensitivity)
    {
        // NaN is replaced first because clamp would hand it through, and every comparison with the
        // limits would then be false.
        const float e = float(std::clamp(std::isnan(sensitivity) ? 0.0 : sensitivity, 0.0, 1.0));
        hard = 0.3f - 0.22f * e;
        floor = 0.4f * hard;
        ratio = 5.0f - 3.0f * e;
        flashKeep = 0.55f - 0.2f * e;
        crossCutMinimum = 0.35f - 0.2f * e;
        printFactor = 2.0f - e;
        printRunLevel = kPrintRunBase - kPrintRunSlope * e;
    }
};

struct Candidate {
    int frame;
    float score;
};

// The upper median of the positive print distances; 0 without one.
float positiveMedian(const std::vector<float>& distances)
{
    // Zeros are left out, since repeated pictures would otherwise pull the median down and loosen
    // the limits built on it.
    std::vector<float> positive;
    std::copy_if(distances.begin(), distances.end(), std::back_inserter(positive), [](float d) { return d > 0; });
    if (positive.empty())
        return 0;
    std::sort(positive.begin(), positive.end());
    return positive[positive.size() / 2];
}

// The mean change of the frames within `window` of i, i left out.
float neighbourMean(const std::vector<float>& change, int i, int window)
{
    const int n = int(change.size());
    float sum = 0;
    int count = 0;
    // Starts at 1 because the first frame has no predecessor and its change is only a filler.
    for (int k = std::max(1, i - window); k <= std::min(i + window, n - 1); ++k)
        if (k != i) {
            sum += change[k];
            ++count;
        }
    return count > 0 ? sum / float(count) : 0.0f;
}

} // namespace

std::vector<int> cuts(const Analysis& a, double sensitivity, double margin)
{
    const int n = int(a.times.size());
    // Past this check change and settle can be indexed by any frame; back and the prints may be
    // shorter and are checked where they are read.
    if (n < 3 || int(a.change.size()) != n || int(a.settle.size()) != n)
        return {};
    const Thresholds t(sensitivity);
    const int window = std::max(6, int(std::lround(a.fps / 2)));
    const float med = positiveMedian(a.printDistance);

    std::vector<Candidate> candidates;
    for (int i = 1; i < n; ++i) {
        const float w = a.change[i];
        if (w < t.floor)
            continue;
        const float b = std::max(0.01f, neighbourMean(a.change, i, window));
        const auto cross = a.cutDistance.find(i);
        const bool hasCross = cross != a.cutDistance.end();
        // A change at or above hard must reach ratio times its surroundings; a fainter one must
        // reach twice that and have distant prints on its two sides. At sensitivity 0.5 with
        // surroundings of 0.05, a change of 0.3 passes (0.175 needed) and one of 0.15 does not
        // (0.35 needed).
        if (w >= t.hard ? w < t.ratio * b : (w < 2 * t.ratio * b || !hasCross || cross->second < kCrossCutDistance))
            continue;
        // A flash: the picture comes back to what it was.
        if (0.35f * w > a.settle[i])
            continue;
        // Settle compares the frame before this one with those after it and catches the start of a
        // flash; back compares this frame with earlier ones and catches its end.
        if (i < int(a.back.size()) && 0.35f * w > a.back[i])
            continue;
        // A print distance measured right around this frame settles the matter, so the coarser
        // periodic prints are not asked.
        if (hasCross) {
            if (cross->second >= t.crossCutMinimum)
                candidates.push_back({i, w});
            continue;
        }
        if (w < t.flashKeep && med > 0) {
            const auto at = std::lower_bound(a.printTimes.begin(), a.printTimes.end(), a.times[i]);
            // Distance k − 1 spans prints k − 1 and k. With prints at 0, 0.5 and 1.0 s, a frame at
            // 0.7 s gives k = 2 and so the distance from 0.5 to 1.0 s.
            const qsizetype k = at - a.printTimes.begin();
            // The content did not change over the print interval holding it.
            if (at != a.printTimes.end() && k > 0 && k <= qsizetype(a.printDistance.size())
                && a.printDistance[k - 1] < t.printFactor * med)
                continue;
        }
        candidates.push_back({i, w});
    }

    // Build-ups over several frames, such as dissolves, that no single
    // frame's change shows.
    if (med > 0) {
        const float level = std::max(t.printRunLevel, 2 * med);
        const qsizetype count = qsizetype(a.printDistance.size());
        qsizetype start = 0;
        while (start < count) {
            if (a.printDistance[start] < level || start + 1 >= qsizetype(a.printTimes.size())) {
                ++start;
                continue;
            }
            // A run of distances start to end − 1 reaches from print start to print end: for 0.1,
            // 0.7, 0.8, 0.2 and a level of 0.5 it goes from print 1 to print 3.
            qsizetype end = start + 1;
            while (end < count && a.printDistance[end] >= level)
                ++end;
            end = std::min(end, qsizetype(a.printTimes.size()) - 1);
            const double t0 = a.printTimes[start];
            const double t1 = a.printTimes[end];
            const bool covered = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
                return a.times[c.frame] >= t0 - 0.3 && a.times[c.frame] <= t1 + 0.3;
            });
            if (!covered) {
                int best = -1;
                // The strongest change inside the run stands for the whole build-up; the earliest
                // wins a tie.
                for (int j = 1; j < n; ++j)
                    if (a.times[j] > t0 && a.times[j] <= t1 && (best < 0 || a.change[j] > a.change[best]))
                        best = j;
                if (best >= 0)
                    candidates.push_back({best, a.change[best]});
            }
            start = std::max(end, start + 1);
        }
    }

    // The second pass appended its frames at the end, and the margin rule below compares only with
    // the last one kept.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.frame < y.frame; });
    std::vector<Candidate> kept;
    for (const Candidate& c : candidates) {
        const double time = a.times[c.frame];
        if (time < margin || time > a.duration - margin)
            continue;
        if (!kept.empty() && time - a.times[kept.back().frame] < margin) {
            // Moving the kept cut to a later, stronger frame only widens its gap to the cut
            // before, so the spacing already reached still holds. On equal scores the earlier
            // frame stays.
            if (c.score > kept.back().score)
                kept.back() = c;
            continue;
        }
        kept.push_back(c);
    }
    std::vector<int> frames;
    frames.reserve(kept.size());
    for (const Candidate& c : kept)
        frames.push_back(c.frame);
    return frames;
}

QList<Shot> shots(const Analysis& analysis, const std::vector<int>& cuts)
{
    // The leading 0 opens the first shot, so without cuts the result is a single shot from 0 to
    // the duration.
    std::vector<double> bounds{0};
    for (const int c : cuts)
        if (c >= 0 && c < int(analysis.times.size()))
            bounds.push_back(analysis.times[c]);
    std::sort(bounds.begin(), bounds.end());
    QList<Shot> made;
    for (size_t k = 0; k < bounds.size(); ++k)
        made.append({bounds[k], k + 1 < bounds.size() ? bounds[k + 1] : analysis.duration});
    return made;
}

} // namespace tarnwick::ShotDetect
