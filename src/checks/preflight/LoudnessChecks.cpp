/*
 * Judges the loudness and signal measurements of one audio track. checkLoudness() goes through
 * them in a fixed order, comparing each with its optional limit in the loudness or audio rules,
 * and calls checkSoundMix() after the integrated level. That step sorts the mix into a loudness
 * class and holds it to EBU R 128 when the file name asks for it. Levels may be infinite or not a
 * number for a silent track, so they are tested for that before they are used in a gain.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightLabels.h"
#include "platform/files/FileResources.h"
#include "platform/text/FixedDecimals.h"

#include <QStringBuilder>
#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

namespace {

// printf's "%+.Nf": a sign before every number.
QString signedDecimals(double value, int decimals)
{
    const QString text = fixedDecimals(value, decimals);
    // The sign is taken from the finished text, so zero gets a plus: 2.5 becomes "+2.5" and 0
    // becomes "+0.0" with one decimal.
    return text.startsWith(u'-') ? text : u'+' + text;
}

// printf's "%g".
QString shortestNumber(double value)
{
    // Six significant digits with sign, point and exponent fit well within 32 characters, so the
    // result of the conversion needs no error branch.
    std::array<char, 32> digits;
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general, 6);
    // to_chars writes no terminating zero, so the length has to come from the end pointer. A
    // tolerance of 1 gives "1" and one of 0.5 gives "0.5".
    return QString::fromLatin1(digits.data(), end.ptr - digits.data());
}

// "%.1f LUFS", or "silence" for a level that is not a number.
QString loudnessText(double level)
{
    return std::isfinite(level) ? fixedDecimals(level, 1) % u" LUFS"_s : u"silence"_s;
}

} // namespace

std::pair<QString, bool> loudnessClass(double integrated, double truePeak)
{
    // This test comes first because a level that is not finite would otherwise be sorted into a
    // band: minus infinity would be called quieter than TV.
    if (!std::isfinite(integrated))
        return {u"silent"_s, false};
    const QString level = loudnessText(integrated);
    // Both ends belong to the band, which is −23 LUFS with one unit either way. This is the one
    // band where the true peak matters, and the one from which true can be returned: −23 with a
    // peak of −2 meets the standard, −23 with a peak of −0.5 does not.
    if (integrated >= -24 && integrated <= -22) {
        if (truePeak <= -1)
            return {u"EBU R 128 \u2014 TV ("_s % level % u')', true};
        return {u"EBU level ("_s % level % u"), but true peak "_s % fixedDecimals(truePeak, 1) %
                    u" dBTP is over \u22121"_s,
                false};
    }
    // The bands share their edges without overlap: −15.5 counts as streaming, −12 as web level.
    // Changing one bound means changing its neighbour too, or a level will fall into the wrong
    // text.
    if (integrated >= -17.5 && integrated <= -15.5)
        return {u"streaming / podcast level, \u221216 LUFS ("_s % level % u')', false};
    if (integrated > -15.5 && integrated <= -12)
        return {u"web / social media level, about \u221214 LUFS ("_s % level % u')', false};
    if (integrated > -12)
        return {u"louder than web platforms allow ("_s % level % u") \u2014 they will turn it down"_s, false};
    if (integrated > -22 && integrated < -17.5)
        return {u"between TV and web levels ("_s % level % u") \u2014 no standard"_s, false};
    // What is left after the bands above is a level below −24.
    return {u"quieter than TV ("_s % level % u')', false};
}

bool ComplianceEngine::nameSaysEBU() const
{
    // A whole run of letters and digits of the name without its extension.
    const QString extension = pathExtension(m.file.name);
    // The extra character is the dot before the extension. Without this cut, a file named
    // "spot.ebu" would count as saying EBU.
    const QString stem = extension.isEmpty() ? m.file.name : m.file.name.chopped(extension.size() + 1);
    const QString upper = stem.toUpper();
    qsizetype start = 0;
    // The loop runs one step past the last character so that a run reaching the end of the name is
    // compared as well; the bounds test before at() keeps that step from reading outside the
    // string.
    for (qsizetype at = 0; at <= upper.size(); ++at) {
        if (at < upper.size() && upper.at(at).isLetterOrNumber())
            continue;
        // The whole run must match: "Spot_EBU_v2" splits into SPOT, EBU and V2 and matches, while
        // "EBU2" is one run and does not. Neighbouring separators give empty runs, which match
        // nothing.
        if (QStringView(upper).sliced(start, at - start) == u"EBU")
            return true;
        start = at + 1;
    }
    return false;
}

void ComplianceEngine::checkSoundMix(const MediaConvert::LoudnessResult& loudness, const QString& prefix)
{
    // The class text is shown for every track; whether it meets the standard counts only if the
    // name says EBU.
    const auto [mix, meetsEBU] = loudnessClass(loudness.integrated, loudness.truePeakDB);
    Item item{Section::loudness, u"SOUND_MIX"_s, prefix + u"Sound mix"_s, mix, Status::info, {}, {},
              u"EBU R 128 (TV): \u221223 LUFS \u00B11 LU, true peak \u2264 \u22121 dBTP. Web and social platforms "
              u"normalise to about \u221214 LUFS; streaming and podcasts \u221216 LUFS."_s};
    if (nameSaysEBU()) {
        item.expected = u"EBU R 128 (the name says EBU)"_s;
        item.status = meetsEBU ? Status::pass : Status::fail;
        if (!meetsEBU) {
            item.fix = u"Deliver the EBU mix: \u221223 LUFS \u00B11 LU"_s;
            // A silent track has no finite gain to suggest, so the number is left out. For a mix
            // at −14 LUFS the gain is −23 + 14, written as "-9.0".
            if (std::isfinite(loudness.integrated))
                item.fix += u" (gain "_s % signedDecimals(-23 - loudness.integrated, 1) % u" dB)"_s;
            item.fix += u", true peak \u2264 \u22121 dBTP \u2014 or drop \u201CEBU\u201D from the name if this is the "
                        u"web mix"_s;
        }
    }
    add(std::move(item));
}

void ComplianceEngine::checkLoudness(const MediaConvert::LoudnessResult& loudness, const QString& prefix)
{
    const std::optional<PreflightProfile::LoudnessRules>& rules = profile.loudness;
    const std::optional<PreflightProfile::AudioRules>& audio = profile.audio;
    // The status for findings that hint at a problem without a rule behind them: a report profile
    // states them as info, any other warns. Silent channels, DC offset and negative phase use it.
    const Status soft = profile.isReport() ? Status::info : Status::warn;
    const auto rule = [&rules](std::optional<double> PreflightProfile::LoudnessRules::*key) {
        // Dereferencing binds tighter than the member pointer, so this reads the chosen field of
        // the rules. Without loudness rules each limit comes back unset, which lets the checks
        // below test a single optional.
        return rules ? *rules.*key : std::nullopt;
    };

    // Integrated.
    {
        Item item{Section::loudness, u"LOUDNESS_OUT_OF_RANGE"_s, prefix + u"Integrated"_s,
                  loudnessText(loudness.integrated), Status::info, {}, {}, {}};
        if (const std::optional<double> target = rule(&PreflightProfile::LoudnessRules::target)) {
            // The rules can be dereferenced here because a target was found in them. An unset
            // tolerance means one unit either way.
            const double tolerance = rules->tolerance.value_or(1);
            item.expected = fixedDecimals(*target, 0) % u" LUFS \u00B1"_s % shortestNumber(tolerance) % u" LU"_s;
            // Silence is caught before the difference is formed, since it would give an infinite
            // gain in the fix.
            if (!std::isfinite(loudness.integrated)) {
                item.status = Status::fail;
                item.fix = u"The track is silent"_s;
            } else if (std::abs(loudness.integrated - *target) <= tolerance) {
                item.status = Status::pass;
            } else {
                item.status = Status::fail;
                // The gain is target minus measured, so a positive number means louder. With a
                // target of −23 and a measured −20.5, the difference of 2.5 exceeds a tolerance of
                // 1 and the text asks for "-2.5 dB".
                item.fix = u"Adjust gain by "_s % signedDecimals(*target - loudness.integrated, 1) % u" dB"_s;
            }
        }
        add(std::move(item));
    }

    checkSoundMix(loudness, prefix);

    // True peak.
    {
        Item item{Section::loudness, u"TRUE_PEAK_EXCEEDED"_s, prefix + u"True peak"_s,
                  Preflight::levelText(loudness.truePeakDB, u"dBTP"_s), Status::info, {}, {},
                  u"sample peak "_s + Preflight::levelText(loudness.samplePeakDB, u"dBFS"_s)};
        if (const std::optional<double> most = rule(&PreflightProfile::LoudnessRules::maxTruePeak)) {
            item.expected = u"\u2264 "_s % fixedDecimals(*most, 0) % u" dBTP"_s;
            // The limit itself is allowed. A peak of minus infinity also passes, so a silent track
            // fails on its integrated level and not here.
            item.status = loudness.truePeakDB <= *most ? Status::pass : Status::fail;
            // The overshoot is measured minus limit: a peak of 0.4 against −1 is "1.4 dB over".
            if (item.status == Status::fail)
                item.fix = u"Limit peaks to "_s % fixedDecimals(*most, 0) % u" dBTP (true-peak limiter, "_s %
                           fixedDecimals(loudness.truePeakDB - *most, 1) % u" dB over)"_s;
        }
        add(std::move(item));
    }

    // Loudness range.
    {
        const QString value = fixedDecimals(loudness.range, 1) % u" LU"_s;
        if (const std::optional<double> most = rule(&PreflightProfile::LoudnessRules::maxLRA)) {
            // Too wide a range is a warning and not a failure, unlike the level limits around it.
            const bool within = loudness.range <= *most;
            add(finding(Section::loudness, u"LOUDNESS_RANGE"_s, prefix + u"Loudness range"_s, value,
                        within ? Status::pass : Status::warn, u"\u2264 "_s % fixedDecimals(*most, 0) % u" LU"_s,
                        within ? QString() : u"Compress the dynamics \u2014 quiet passages will be lost"_s));
        } else {
            add(finding(Section::loudness, u"LOUDNESS_RANGE"_s, prefix + u"Loudness range"_s, value, Status::info));
        }
    }

    // The highest short-term and momentary loudness.
    const auto maximum = [&](const QString& code, const QString& name, double level,
                             std::optional<double> PreflightProfile::LoudnessRules::*key) {
        // The short-term and momentary checks differ in code, name, level and rule, so one lambda
        // serves both. A missing limit gives an info finding.
        const std::optional<double> most = rule(key);
        if (!most) {
            add(finding(Section::loudness, code, prefix + name, loudnessText(level), Status::info));
            return;
        }
        add(finding(Section::loudness, code, prefix + name, loudnessText(level),
                    level <= *most ? Status::pass : Status::fail, u"\u2264 "_s % fixedDecimals(*most, 0) % u" LUFS"_s));
    };
    maximum(u"LOUDNESS_SHORT_TERM"_s, u"Max short-term"_s, loudness.maxShortTerm,
            &PreflightProfile::LoudnessRules::maxShortTerm);
    maximum(u"LOUDNESS_MOMENTARY"_s, u"Max momentary"_s, loudness.maxMomentary,
            &PreflightProfile::LoudnessRules::maxMomentary);

    // Silence at the head and the tail.
    const auto silence = [&](const QString& code, const QString& name, double seconds,
                             std::optional<double> PreflightProfile::AudioRules::*key) {
        const QString value = fixedDecimals(seconds, 1) % u" s"_s;
        // Works like the lookup for loudness rules, but reads the audio rules, and the finding
        // goes into the audio section.
        const std::optional<double> most = audio ? *audio.*key : std::nullopt;
        if (!most) {
            add(finding(Section::audio, code, prefix + name, value, Status::info));
            return;
        }
        // A length of silence equal to the limit passes: with 0.5 allowed, 0.5 s is within it and
        // 0.6 s fails.
        add(finding(Section::audio, code, prefix + name, value, seconds <= *most ? Status::pass : Status::fail,
                    u"\u2264 "_s % fixedDecimals(*most, 1) % u" s"_s));
    };
    silence(u"AUDIO_SILENCE_HEAD"_s, u"Silence head"_s, loudness.leadingSilence,
            &PreflightProfile::AudioRules::silenceHeadMaxSeconds);
    silence(u"AUDIO_SILENCE_TAIL"_s, u"Silence tail"_s, loudness.trailingSilence,
            &PreflightProfile::AudioRules::silenceTailMaxSeconds);

    // Dropouts.
    const std::optional<QString> dropoutWord = audio ? audio->dropouts : std::nullopt;
    // The number in front counts all dropouts, while the list of timecode ranges is given a limit
    // of 4. Without dropouts, a pass is added only if the profile has a setting for them;
    // otherwise nothing is reported.
    if (!loudness.dropouts.isEmpty())
        add(finding(Section::audio, u"AUDIO_DROPOUT"_s, prefix + u"Dropouts"_s,
                    QString::number(loudness.dropouts.size()) % u": "_s % runList(loudness.dropouts, 4),
                    profile.audioFindingStatus(dropoutWord, u"AUDIO_DROPOUT"_s), {},
                    u"Silence inside the programme \u2014 check for missing audio clips"_s));
    else if (dropoutWord)
        add(finding(Section::audio, u"AUDIO_DROPOUT"_s, prefix + u"Dropouts"_s, u"none"_s, Status::pass));

    // Silent and identical channels.
    if (!loudness.silentChannels.isEmpty()) {
        QStringList channels;
        // Channels are stored from zero and shown from one, so index 1 reads "ch 2". Widening
        // before the addition keeps it from overflowing an int.
        for (const int channel : loudness.silentChannels)
            channels.append(u"ch "_s + QString::number(qint64(channel) + 1));
        add(finding(Section::audio, u"AUDIO_SILENT_CHANNEL"_s, prefix + u"Silent channels"_s, channels.join(u", "_s),
                    soft, {}, u"Dead channel \u2014 a mono source panned to one side?"_s));
    }
    if (loudness.identicalChannels)
        add(finding(Section::audio, u"AUDIO_IDENTICAL_CHANNELS"_s, prefix + u"Stereo"_s,
                    u"L and R are identical (dual mono)"_s, Status::info));

    // Clipping.
    const std::optional<QString> clippingWord = audio ? audio->clipping : std::nullopt;
    // Unlike dropouts, clipping gets a finding in every case: without clipped runs it is a pass
    // when the profile has a setting for it and info when it has none.
    if (loudness.clippedRuns > 0)
        add(finding(Section::audio, u"AUDIO_CLIPPING"_s, prefix + u"Clipping"_s,
                    QString::number(loudness.clippedRuns) % u" runs at full scale"_s,
                    profile.audioFindingStatus(clippingWord, u"AUDIO_CLIPPING"_s), {},
                    u"Lower the level before the limiter; the mix is clipping"_s));
    else
        add(finding(Section::audio, u"AUDIO_CLIPPING"_s, prefix + u"Clipping"_s, u"none"_s,
                    clippingWord ? Status::pass : Status::info));

    // DC offset.
    if (loudness.dcOffset > 0.001)
        add(finding(Section::audio, u"AUDIO_DC_OFFSET"_s, prefix + u"DC offset"_s,
                    fixedDecimals(loudness.dcOffset * 100, 1) % u"% of full scale"_s, soft, {},
                    u"Apply a DC-offset filter / high-pass at 20 Hz"_s));

    // Phase.
    if (loudness.phaseCorrelation) {
        // Correlation runs from −1 for opposite channels to +1 for identical ones, hence the sign
        // in the text.
        const double correlation = *loudness.phaseCorrelation;
        const QString value = signedDecimals(correlation, 2);
        const std::optional<double> least = audio ? audio->phaseMin : std::nullopt;
        if (!least) {
            // Without a minimum in the profile, zero is the dividing line: −0.20 gets the soft
            // status and a hint about mono, 0.10 is plain information.
            const bool negative = correlation < 0;
            add(finding(Section::audio, u"AUDIO_PHASE"_s, prefix + u"Phase"_s, value, negative ? soft : Status::info,
                        {}, negative ? u"Negative correlation \u2014 the mix may cancel in mono"_s : QString()));
        } else {
            // With a minimum set, falling short is a failure even for a positive value: 0.25
            // against a minimum of 0.30 fails.
            const bool enough = correlation >= *least;
            add(finding(Section::audio, u"AUDIO_PHASE"_s, prefix + u"Phase"_s, value,
                        enough ? Status::pass : Status::fail, u"\u2265 "_s + fixedDecimals(*least, 2),
                        enough ? QString() : u"L/R cancel in mono \u2014 check polarity"_s));
        }
    }
}

} // namespace tarnwick
