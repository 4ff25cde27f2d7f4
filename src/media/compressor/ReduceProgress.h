#pragma once

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tarnwick::Compressor {

// The progress of one run of the compression tool: the share done of each
// file in flight, the files finished and the share of the whole run the bar
// shows, which never moves back. A plain value its owner changes one step at
// a time; `Key` names a file (the job keys by URL).
template <typename Key>
struct ReduceProgress {
    QHash<Key, double> files;  // 0…1 of each file begun and not yet finished
    double overall = 0;        // 0…1; never lowered
    int finished = 0;
    int total = 1;

    // A fresh record for a run of `count` files (at least 1).
    static ReduceProgress forRun(qsizetype count)
    {
        ReduceProgress progress;
        progress.total = int(std::max<qsizetype>(count, 1));
        return progress;
    }

    // The share of a run with `done` files finished and `inFlight` under way
    // among `count`: 0 for no files; each file in flight counts between 0 and
    // 1; clamped to 0…1.
    static double overallFraction(int done, const QHash<Key, double>& inFlight, int count)
    {
        if (count <= 0)
            return 0;
        double sum = done;
        for (const double fraction : inFlight)
            sum += fraction > 0 ? std::min(fraction, 1.0) : 0;
        return std::clamp(sum / count, 0.0, 1.0);
    }

    // Enters a starting file at 0; one already under way keeps its share.
    void begin(const Key& key)
    {
        if (!files.contains(key))
            files.insert(key, 0);
    }

    // A new share for a file under way; a file not under way (never begun, or
    // finished) is left alone, a share that is no number counts as 0, and a
    // file's share never falls.
    void update(const Key& key, double fraction)
    {
        const auto entry = files.find(key);
        if (entry == files.end())
            return;
        const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
        *entry = std::max(*entry, clamped);
        raise();
    }

    // The file is done, whether it was begun or not.
    void finish(const Key& key)
    {
        files.remove(key);
        ++finished;
        raise();
    }

private:
    void raise() { overall = std::min(1.0, std::max(overall, overallFraction(finished, files, total))); }
};

// The share of a file's whole work that `fraction` of its pass `stage` (0
// for the first) has reached: the first pass fills 0…0.7, the second
// 0.7…0.9 and the third 0.9…1.0, since most reductions end after the first.
// A stage below 0 counts as the first, above 2 as the third; the fraction is
// clamped to 0…1. Pure.
double stageFraction(double fraction, int stage);

} // namespace tarnwick::Compressor
