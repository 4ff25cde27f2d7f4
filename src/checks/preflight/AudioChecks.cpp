/*
 * Checks the sound of a file against the audio rules of a preflight profile and adds the results
 * as findings. checkAudio leads: it settles a file without tracks and returns, otherwise it looks
 * at the track count, runs the format, channel and loudness checks on each track, and finally
 * compares the length of sound and picture. The measurements come from m and the rules from
 * profile, which the engine's methods share. A value the profile has no rule for is reported as
 * information rather than judged.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightNumbers.h"
#include "platform/text/FixedDecimals.h"
#include "platform/text/Localization.h"

#include <QStringBuilder>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::AudioTrackInfo;
using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

namespace {

// A rate cut to a whole number; written as printf would write it when no
// whole number holds it.
QString wholeHertz(double rate)
{
    const std::optional<qint64> whole = Preflight::wholeNumber(rate);
    return (whole ? QString::number(*whole) : fixedDecimals(rate, 0)) % u" Hz"_s;
}

// The caller's suffix brings its own leading space: six channels read "6 channels" as a value and
// "6 ch" as an expectation.
QString channelsText(qint64 channels, const QString& many)
{
    if (channels == 2)
        return u"stereo"_s;
    if (channels == 1)
        return u"mono"_s;
    return QString::number(channels) % many;
}

} // namespace

void ComplianceEngine::checkAudio()
{
    const std::optional<PreflightProfile::AudioRules>& rules = profile.audio;
    const QList<AudioTrackInfo>& tracks = m.audio;
    if (tracks.isEmpty()) {
        // Having no sound is worth a finding only for video and audio files; for other kinds the
        // check ends silently.
        if (m.kind != Preflight::Kind::video && m.kind != Preflight::Kind::audio)
            return;
        // Three outcomes: no rule gives information, true a failure, false a pass. Comparing the
        // optional with true further down keeps the fix text to the failure.
        const std::optional<bool> required = rules ? rules->required : std::nullopt;
        add(finding(Section::audio, u"AUDIO_MISSING"_s, u"Audio"_s, u"no audio track"_s,
                    !required ? Status::info : *required ? Status::fail : Status::pass, {},
                    required == true ? u"Add an audio track \u2014 even silence must be present"_s : QString()));
        // A second failure, in the loudness section: without a track the loudness check below is
        // not reached, so the mix asked for by the name has to be reported here.
        if (nameSaysEBU())
            add(finding(Section::loudness, u"SOUND_MIX"_s, u"Sound mix"_s, u"no audio track"_s, Status::fail,
                        u"EBU R 128 mix (the name says EBU)"_s,
                        u"Add the EBU R 128 mix: \u221223 LUFS \u00B11 LU, true peak \u2264 \u22121 dBTP"_s));
        return;
    }

    // Track count.
    const QString count = QString::number(tracks.size());
    // The limit itself is allowed: with a limit of 2, two tracks pass and three fail. Without a
    // limit the count is mentioned from two tracks on.
    if (rules && rules->maxTracks) {
        const bool over = tracks.size() > *rules->maxTracks;
        add(finding(Section::audio, u"AUDIO_TRACK_COUNT"_s, u"Audio tracks"_s, count, over ? Status::fail : Status::pass,
                    u"\u2264 "_s + QString::number(*rules->maxTracks), over ? u"Export a single mixed track"_s : QString()));
    } else if (tracks.size() > 1) {
        add(finding(Section::audio, u"AUDIO_TRACK_COUNT"_s, u"Audio tracks"_s, count, Status::info));
    }

    for (const AudioTrackInfo& track : tracks) {
        // Ends in a blank because the labels are joined straight on: index 0 gives "Track 1
        // Format". A single track needs no number.
        const QString prefix = tracks.size() == 1 ? QString() : u"Track "_s % QString::number(track.index + 1) % u' ';
        checkAudioFormat(track, prefix);
        checkAudioChannels(track, prefix);
        if (track.loudness)
            checkLoudness(*track.loudness, prefix);
    }

    // The sound against the picture.
    if (m.avDurationMismatch && m.video) {
        const double difference = *m.avDurationMismatch;
        // Rounded to whole frames before it is judged. At 25 frames a second, 0.05 s is 1.25 and
        // counts as one frame, while 0.015 s is 0.375 and reads "match", passing even a tolerance
        // of 0.
        const qint64 frames = Preflight::wholeNumber(std::round(difference * timecodeFrameRate())).value_or(0);
        const QString value = frames == 0 ? u"match"_s
                                          : u"differ by "_s % countPhrase(frames, u"frame"_s) % u" ("_s %
                                                fixedDecimals(difference, 2) % u" s)"_s;
        if (!rules || !rules->avSyncToleranceFrames) {
            add(finding(Section::audio, u"DURATION_MISMATCH"_s, u"A/V duration"_s, value, Status::info));
        } else {
            const qint64 tolerance = *rules->avSyncToleranceFrames;
            const bool within = frames <= tolerance;
            add(finding(Section::audio, u"DURATION_MISMATCH"_s, u"A/V duration"_s, value,
                        within ? Status::pass : Status::fail, u"\u2264 "_s + countPhrase(tolerance, u"frame"_s),
                        within ? QString()
                               : u"Trim audio and video to the same length ("_s %
                                     QString::number(m.video->picture.frames) % u" frames)"_s));
        }
    }
}

void ComplianceEngine::checkAudioFormat(const AudioTrackInfo& track, const QString& prefix)
{
    QString value = track.codec % u" \u00B7 "_s % wholeHertz(track.sampleRate);
    if (track.bitDepth)
        value += u" \u00B7 "_s % QString::number(*track.bitDepth) % u"-bit"_s;
    // Left out for PCM, whose bit rate follows from sample rate, depth and channels, and when the
    // rate is not above zero. 256000 is shown as "256 kbit/s".
    if (track.bitrate > 0 && track.codec != "PCM"_L1)
        value += u" \u00B7 "_s % fixedDecimals(track.bitrate / 1000, 0) % u" kbit/s"_s;

    const std::optional<PreflightProfile::AudioRules>& rules = profile.audio;
    // Starts as plain information under a neutral code, and stays so if no rule applies.
    Item item{Section::audio, u"AUDIO_FORMAT"_s, prefix + u"Format"_s, value, Status::info, {}, {}, {}};
    if (!rules) {
        add(std::move(item));
        return;
    }
    // Each rule adds what it asks for; a later failure's code and fix
    // replace an earlier one's.
    QStringList expected;
    const auto fail = [&item](const QString& code, const QString& fix) {
        item.code = code;
        item.status = Status::fail;
        item.fix = fix;
    };
    // The rate must equal a listed one exactly. The fix suggests the first of the list, so the
    // order in the profile matters; an empty list fails without a fix.
    if (const std::optional<QList<double>>& rates = rules->sampleRate) {
        QStringList texts;
        for (const double rate : *rates)
            texts.append(wholeHertz(rate));
        expected.append(texts.join(u'/'));
        if (rates->contains(track.sampleRate))
            item.status = Status::pass;
        else
            fail(u"AUDIO_SAMPLE_RATE"_s, rates->isEmpty() ? QString() : u"Resample to "_s + wholeHertz(rates->first()));
    }
    // Needs both a rule and a known depth. A track without a depth is not failed, and the rule is
    // then missing from the expected text too.
    if (rules->bitDepth && track.bitDepth) {
        const QList<qint64>& depths = *rules->bitDepth;
        QStringList texts;
        for (const qint64 depth : depths)
            texts.append(QString::number(depth) % u"-bit"_s);
        expected.append(texts.join(u'/'));
        if (!depths.contains(*track.bitDepth))
            fail(u"AUDIO_BIT_DEPTH"_s,
                 depths.isEmpty() ? QString() : u"Export "_s % QString::number(depths.first()) % u"-bit PCM"_s);
    }
    // Judged last, so its failure is the one shown: a track wrong in both sample rate and codec
    // ends as AUDIO_CODEC, though the expected text still lists both rules. The profile's names
    // must be in lower case to match, as the track's name is lowered first.
    if (const std::optional<QList<QString>>& codecs = rules->codec) {
        expected.append(QStringList(*codecs).join(u'/').toUpper());
        if (codecs->contains(track.codec.toLower())) {
            // Raises information alone to a pass, so that a matching codec can't cover an earlier
            // failure.
            if (item.status == Status::info)
                item.status = Status::pass;
        } else {
            fail(u"AUDIO_CODEC"_s, codecs->isEmpty() ? QString() : u"Encode audio as "_s + codecs->first().toUpper());
        }
    }
    item.expected = expected.join(u" \u00B7 "_s);
    add(std::move(item));
}

void ComplianceEngine::checkAudioChannels(const AudioTrackInfo& track, const QString& prefix)
{
    // A named layout is shown in place of the count, but the verdict below rests on the count.
    QString value = track.layout ? *track.layout : channelsText(track.channels, u" channels"_s);
    if (track.language)
        value += u" \u00B7 "_s + *track.language;
    if (track.name)
        value += u" \u00B7 \u201C"_s % *track.name % u'\u201D';

    const std::optional<QList<qint64>> counts = profile.audio ? profile.audio->channels : std::nullopt;
    if (!counts) {
        add(finding(Section::audio, u"AUDIO_CHANNELS"_s, prefix + u"Channels"_s, value, Status::info));
        return;
    }
    QStringList texts;
    for (const qint64 channels : *counts)
        texts.append(channelsText(channels, u" ch"_s));
    // An empty list allows no count at all and fails without a fix.
    const bool allowed = counts->contains(track.channels);
    QString fix;
    // Suggests the first count of the profile: {2, 6} asks a mono track for a stereo mix, {6} for
    // a 6-channel mix.
    if (!allowed && !counts->isEmpty())
        fix = counts->first() == 2 ? u"Deliver a stereo mix"_s
                                   : u"Deliver a "_s % QString::number(counts->first()) % u"-channel mix"_s;
    add(finding(Section::audio, u"AUDIO_CHANNELS"_s, prefix + u"Channels"_s, value,
                allowed ? Status::pass : Status::fail, texts.join(u" / "_s), fix));
}

} // namespace tarnwick
