/*
 * Turns one sheet row into preflight rules in a single pass. Typed fields such as size and frame
 * rate are copied straight into rules, while the codec and audio cells are still free text, so
 * they are folded first and then searched for known words. Loudness has three sources, tried in a
 * fixed order: the audio cell, then the row's own loudness and true-peak fields, and the file name
 * when neither gave a rule. That order must stay, since each step looks at what the earlier ones
 * left in the profile.
 */
#include "checks/specs/RowProfile.h"

#include "checks/specs/FoldedForm.h"
#include "platform/files/FileResources.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

// Finds parts of words too, so "264" matches "h264" and "x264" alike. The words are lower case, so
// the text must be folded first.
bool containsAny(const QString& text, std::initializer_list<QStringView> words)
{
    return std::any_of(words.begin(), words.end(), [&](QStringView word) { return text.contains(word); });
}

// The target of a cell such as "Stereo, AAC, -14 LUFS": only the ASCII
// hyphen-minus makes the number negative.
std::optional<double> loudnessInCell(const QString& audio)
{
    if (!audio.contains(u"lufs"))
        return std::nullopt;
    // The number must stand between the hyphen and "lufs", so other numbers in the cell, such as a
    // sample rate, are passed over.
    static const IcuRegex stated(uR"(-\s*\d+(?:[.,]\d+)?\s*lufs)"_s);
    static const IcuRegex number(uR"(\d+(?:[.,]\d+)?)"_s);
    const std::optional<IcuRegex::Match> found = stated.firstMatch(audio);
    if (!found)
        return std::nullopt;
    // The second search takes the bare digits out of the match, and the sign comes back at the
    // return: "-14,5 lufs" gives "14,5", then 14.5, then -14.5.
    const std::optional<IcuRegex::Match> digits = number.firstMatch(found->groups.at(0));
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = QString(digits->groups.at(0)).replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional(-value) : std::nullopt;
}

// Whether the name without its extension has "EBU" as a word of its own.
bool namesBroadcast(const QString& name)
{
    const QString extension = pathExtension(name);
    const QString stem = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    QString word;
    // The added space closes the last word, which would otherwise not be compared. "SPOT_EBU_15"
    // splits into SPOT, EBU and 15 and matches; "EBU2" is one word and does not.
    for (const QChar c : stem.toUpper() + u' ') {
        if (c.isLetterOrNumber()) {
            word += c;
            continue;
        }
        if (word == u"EBU")
            return true;
        word.clear();
    }
    return false;
}

// For a loudness demand without an audio rule: loudness can only be measured on sound. Callers use
// it only while no audio rule is set, so one made from the audio cell is kept.
PreflightProfile::AudioRules requiredAudio()
{
    PreflightProfile::AudioRules audio;
    audio.required = true;
    return audio;
}

} // namespace

std::optional<QStringList> codecs(const QString& text)
{
    const QString folded = SpecSheet::foldedForm(text);
    QStringList names;
    if (containsAny(folded, {u"264", u"avc"}))
        names.append(u"h264"_s);
    if (containsAny(folded, {u"265", u"hevc"}))
        names.append(u"hevc"_s);
    // Runs from the special to the general, because "prores 422 hq" also contains "prores";
    // testing the plain name first would hide the other kinds.
    if (folded.contains(u"4444"))
        names.append(u"prores4444"_s);
    else if (folded.contains(u"prores") && folded.contains(u"hq"))
        names.append(u"prores422hq"_s);
    else if (folded.contains(u"prores"))
        names.append(u"prores422"_s);
    if (folded.contains(u"av1"))
        names.append(u"av1"_s);
    if (folded.contains(u"vp9"))
        names.append(u"vp9"_s);
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

PreflightProfile profile(const SpecSheet::Row& row)
{
    PreflightProfile made;
    made.id = u"spec_sheet"_s;
    made.name = u"Spec sheet · "_s + row.group;
    made.description = row.name;
    made.media = u"video"_s;
    made.severity = QMap<QString, QString>{{u"MISSING_COLOR_TAGS"_s, u"info"_s}, {u"COLOR_METADATA_CONFLICT"_s, u"info"_s}};

    PreflightProfile::FileRules file;
    if (!row.containers.isEmpty())
        file.containers = row.containers;
    // Decimal megabytes, the same factor that fileSize() uses for MB: 4 GB is 4,000,000,000 bytes
    // and becomes 4000.
    if (row.maxBytes)
        file.maxSizeMB = double(*row.maxBytes) / 1'000'000.0;
    made.file = file;

    PreflightProfile::VideoRules video;
    video.required = true;
    if (row.width)
        video.width = *row.width;
    if (row.height)
        video.height = *row.height;
    if (row.aspect)
        video.aspect = QList<QString>{*row.aspect};
    if (row.fps)
        video.fps = PreflightProfile::FrameRateRules{QList<double>{*row.fps}, std::nullopt};
    video.codec = codecs(row.codec);
    if (!row.primaries.isEmpty())
        video.primaries = row.primaries;
    video.maxBitrateMbps = row.maxBitrateMbps;
    made.video = video;

    if (row.duration) {
        PreflightProfile::DurationRules duration;
        // A single length has equal bounds, so 15 s accepts 14.92 to 15.08.
        duration.min = row.duration->lower - 0.08;
        duration.max = row.duration->upper + 0.08;
        made.duration = duration;
    }

    const QString audio = SpecSheet::foldedForm(row.audio);
    if (!audio.isEmpty()) {
        PreflightProfile::AudioRules rules;
        rules.required = !containsAny(audio, {u"no audio", u"bez zvuku", u"without", u"none", u"mute", u"без звука"});
        // These tests run in turn and the last match wins: a cell naming both stereo and 5.1 asks
        // for six channels.
        if (containsAny(audio, {u"stereo", u"2.0"}))
            rules.channels = QList<qint64>{2};
        if (audio.contains(u"mono"))
            rules.channels = QList<qint64>{1};
        if (audio.contains(u"5.1"))
            rules.channels = QList<qint64>{6};
        if (audio.contains(u"aac"))
            rules.codec = QList<QString>{u"aac"_s};
        made.audio = rules;
        if (const std::optional<double> target = loudnessInCell(audio)) {
            PreflightProfile::LoudnessRules loudness;
            loudness.target = *target;
            loudness.tolerance = 1.0;
            made.loudness = loudness;
        }
    }

    if (row.loudness || row.truePeak) {
        PreflightProfile::LoudnessRules loudness;
        loudness.target = row.loudness;
        // A tolerance needs a target to apply to, so a row with only a true peak gets none.
        if (row.loudness)
            loudness.tolerance = row.loudnessTolerance.value_or(1.0);
        loudness.maxTruePeak = row.truePeak;
        made.loudness = loudness;
        if (!made.audio)
            made.audio = requiredAudio();
    } else if (!made.loudness && namesBroadcast(row.name)) {
        PreflightProfile::LoudnessRules loudness;
        loudness.target = -23.0;
        loudness.tolerance = 1.0;
        loudness.maxTruePeak = -1.0;
        made.loudness = loudness;
        if (!made.audio)
            made.audio = requiredAudio();
    }
    return made;
}

} // namespace tarnwick::SpecCheck
