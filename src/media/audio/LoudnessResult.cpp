/*
 * Writes a loudness result to a JSON object and reads it back. Loudness and peak figures can be
 * minus infinity, which JSON cannot hold, so they are left out when not finite and a missing one
 * is read as silence. fromJson turns away an object without the basic figures but accepts one
 * without the optional ones. Both directions spell the keys out, so a key must be changed in both.
 */
#include "media/audio/LoudnessResult.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// The value a missing level is read back as; it equals the one LoudnessMeter gives for zero power.
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// Leaves the key out altogether for an infinity or NaN, which finiteOrSilence then reads as minus
// infinity.
void putFinite(QJsonObject& object, const QString& key, double value)
{
    if (std::isfinite(value))
        object.insert(key, value);
}

double finiteOrSilence(const QJsonObject& object, const QString& key)
{
    // A missing key gives an undefined value, which fails isDouble just as text or null does.
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : kSilence;
}

} // namespace

QJsonObject LoudnessResult::toJson() const
{
    QJsonObject object;
    putFinite(object, u"integrated"_s, integrated);
    // Written without a check, unlike the levels around it, because fromJson demands this key.
    object.insert(u"range"_s, range);
    putFinite(object, u"maxMomentary"_s, maxMomentary);
    putFinite(object, u"maxShortTerm"_s, maxShortTerm);
    putFinite(object, u"truePeakDB"_s, truePeakDB);
    putFinite(object, u"samplePeakDB"_s, samplePeakDB);
    object.insert(u"clippedRuns"_s, clippedRuns);
    object.insert(u"leadingSilence"_s, leadingSilence);
    object.insert(u"trailingSilence"_s, trailingSilence);
    QJsonArray silent;
    for (const int channel : silentChannels)
        silent.append(channel);
    object.insert(u"silentChannels"_s, silent);
    // An absent key means no correlation could be worked out, which differs from a correlation of
    // 0.
    if (phaseCorrelation)
        object.insert(u"phaseCorrelation"_s, *phaseCorrelation);
    object.insert(u"duration"_s, duration);
    object.insert(u"dcOffset"_s, dcOffset);
    object.insert(u"identicalChannels"_s, identicalChannels);
    QJsonArray runs;
    for (const Run& run : dropouts)
        runs.append(QJsonObject{{u"start"_s, run.start}, {u"end"_s, run.end}});
    object.insert(u"dropouts"_s, runs);
    return object;
}

std::optional<LoudnessResult> LoudnessResult::fromJson(const QJsonObject& object)
{
    // One missing or non-numeric key here rejects the whole object. The levels are not in the
    // list, since toJson omits them for silent sound.
    for (const QString& key : {u"range"_s, u"clippedRuns"_s, u"leadingSilence"_s, u"trailingSilence"_s,
                               u"duration"_s})
        if (!object.value(key).isDouble())
            return std::nullopt;
    if (!object.value(u"silentChannels"_s).isArray())
        return std::nullopt;
    LoudnessResult result;
    result.integrated = finiteOrSilence(object, u"integrated"_s);
    result.range = object.value(u"range"_s).toDouble();
    result.maxMomentary = finiteOrSilence(object, u"maxMomentary"_s);
    result.maxShortTerm = finiteOrSilence(object, u"maxShortTerm"_s);
    result.truePeakDB = finiteOrSilence(object, u"truePeakDB"_s);
    result.samplePeakDB = finiteOrSilence(object, u"samplePeakDB"_s);
    result.clippedRuns = object.value(u"clippedRuns"_s).toInt();
    result.leadingSilence = object.value(u"leadingSilence"_s).toDouble();
    result.trailingSilence = object.value(u"trailingSilence"_s).toDouble();
    for (const QJsonValue channel : object.value(u"silentChannels"_s).toArray())
        result.silentChannels.append(channel.toInt());
    // Stays unset unless the key holds a number, matching how toJson writes it.
    if (const QJsonValue correlation = object.value(u"phaseCorrelation"_s); correlation.isDouble())
        result.phaseCorrelation = correlation.toDouble();
    result.duration = object.value(u"duration"_s).toDouble();
    // This and the two findings below are not required: without their keys they become 0, false
    // and an empty list.
    result.dcOffset = object.value(u"dcOffset"_s).toDouble(0);
    result.identicalChannels = object.value(u"identicalChannels"_s).toBool(false);
    // toArray gives an empty array for a missing key, so the loop simply does not run.
    for (const QJsonValue run : object.value(u"dropouts"_s).toArray())
        result.dropouts.append({run[u"start"_s].toDouble(), run[u"end"_s].toDouble()});
    return result;
}

} // namespace tarnwick::MediaConvert
