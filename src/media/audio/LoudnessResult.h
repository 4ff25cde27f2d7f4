#pragma once

#include <QJsonObject>
#include <QList>

#include <optional>

namespace tarnwick::MediaConvert {

// What the loudness meter found in one sound track: the figures of the
// delivery checks, kept in the preflight report as JSON.
struct LoudnessResult {
    // A silent gap inside the programme, in seconds from the start.
    struct Run {
        double start = 0;
        double end = 0;
        bool operator==(const Run&) const = default;
    };

    double integrated = 0;    // LUFS; −∞ when no block passes the gates
    double range = 0;         // LU; 0 with fewer than two gated short-term blocks
    double maxMomentary = 0;  // LUFS; −∞ without a block
    double maxShortTerm = 0;  // LUFS; −∞ without a block
    double truePeakDB = 0;    // dBTP; −∞ for silence
    double samplePeakDB = 0;  // dBFS; −∞ for silence
    int clippedRuns = 0;
    double leadingSilence = 0;   // seconds before the first loud segment
    double trailingSilence = 0;  // seconds after the last loud segment
    QList<int> silentChannels;   // zero-based, ascending
    std::optional<double> phaseCorrelation;  // channels 0 and 1, −1 to 1
    double duration = 0;                      // seconds analysed
    double dcOffset = 0;                      // the largest mean sample of a channel
    bool identicalChannels = false;           // channels 0 and 1 carry the same signal
    QList<Run> dropouts;

    bool operator==(const LoudnessResult&) const = default;

    // The keys are the field names; loudness and peaks of −∞ and an absent
    // correlation are left out.
    QJsonObject toJson() const;
    // Left-out loudness and peaks read as −∞, a missing correlation as
    // absent, dcOffset as 0, identicalChannels as false, dropouts as none;
    // none when range, clippedRuns, leadingSilence, trailingSilence,
    // silentChannels or duration is missing or of the wrong type.
    static std::optional<LoudnessResult> fromJson(const QJsonObject& object);
};

} // namespace tarnwick::MediaConvert
