/*
 * Turns a delivery profile from JSON into optional rule groups and back, and settles the status a
 * finding gets under that profile. Reading goes top-down: the document is parsed, then each group
 * present is handed to its own reader, and an error thrown at any depth ends the whole read.
 * Writing mirrors this with one writer per group, so a key has to be spelled the same in both
 * halves to survive a round trip. The status methods share the severity map and the report test: a
 * rule's own word picks a starting status, which the map may then change. They read the profile
 * without changing it, so the order of calls is free.
 */
#include "checks/preflight/PreflightProfile.h"

#include "checks/preflight/StrictJsonReader.h"
#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Preflight::Status;
using Preflight::StrictJsonObject;
using Profile = PreflightProfile;

// Reading: a field is read when present and not null, in the record's
// field order, so the first error met is the first in that order.

Profile::FrameRateRules readFrameRate(const StrictJsonObject& object)
{
    // The fresh record has both rules unset; a key the document lacks leaves its rule that way,
    // which later tells "not checked" apart from false or an empty list.
    Profile::FrameRateRules rules;
    rules.allowed = object.find<QList<double>>(u"allowed"_s);
    rules.constant = object.find<bool>(u"constant"_s);
    return rules;
}

// Two fields here, flashes and droppedFrames, are severity words rather than limits. They are kept
// as written, and pictureFindingStatus gives a meaning even to a word it does not know, so no word
// is rejected at this point.
Profile::PictureRules readPictureRules(const StrictJsonObject& object)
{
    Profile::PictureRules rules;
    rules.blackLeaderMaxSeconds = object.find<double>(u"blackLeaderMaxSeconds"_s);
    rules.blackTailMaxSeconds = object.find<double>(u"blackTailMaxSeconds"_s);
    rules.blackInsideMaxSeconds = object.find<double>(u"blackInsideMaxSeconds"_s);
    rules.freezeMaxSeconds = object.find<double>(u"freezeMaxSeconds"_s);
    rules.flashes = object.find<QString>(u"flashes"_s);
    rules.illegalLevelsMaxPercent = object.find<double>(u"illegalLevelsMaxPercent"_s);
    rules.droppedFrames = object.find<QString>(u"droppedFrames"_s);
    return rules;
}

// Bridges a nested object to its reader. Rules is deduced from the function pointer, so the same
// helper serves the rule structs, the safe zone and the severity map. The reader runs only when
// the key holds an object, which is why a group can have required fields and still be optional as
// a whole.
template <typename Rules>
std::optional<Rules> readRecord(const StrictJsonObject& object, const QString& key,
                                Rules (*read)(const StrictJsonObject&))
{
    const std::optional<StrictJsonObject> record = object.find<StrictJsonObject>(key);
    if (!record)
        return std::nullopt;
    // An empty object still counts as present: "file": {} gives a FileRules with nothing set,
    // which compares unequal to an absent group.
    return read(*record);
}

// Sizes are read as reals and stream counts as whole numbers, so a maxSizeMB of 1.5 is accepted
// while a maxVideoStreams of 1.5 rejects the document.
Profile::FileRules readFileRules(const StrictJsonObject& object)
{
    Profile::FileRules rules;
    rules.containers = object.find<QList<QString>>(u"containers"_s);
    rules.maxSizeMB = object.find<double>(u"maxSizeMB"_s);
    rules.maxVideoStreams = object.find<qint64>(u"maxVideoStreams"_s);
    rules.allowDataStreams = object.find<bool>(u"allowDataStreams"_s);
    return rules;
}

// A new rule needs its field in the struct, a line here and a line in writeVideoRules. Forgetting
// one goes unreported: an unread key is ignored as unknown, and an unwritten one vanishes on the
// next save.
Profile::VideoRules readVideoRules(const StrictJsonObject& object)
{
    Profile::VideoRules rules;
    rules.required = object.find<bool>(u"required"_s);
    rules.width = object.find<qint64>(u"width"_s);
    rules.height = object.find<qint64>(u"height"_s);
    rules.minShortSide = object.find<qint64>(u"minShortSide"_s);
    rules.maxLongSide = object.find<qint64>(u"maxLongSide"_s);
    rules.aspect = object.find<QList<QString>>(u"aspect"_s);
    rules.squarePixels = object.find<bool>(u"squarePixels"_s);
    // The nested record is read in its place among the fields, so a wrong type inside fps is
    // reported before one in scan.
    rules.fps = readRecord(object, u"fps"_s, readFrameRate);
    rules.scan = object.find<QString>(u"scan"_s);
    rules.fieldOrder = object.find<QString>(u"fieldOrder"_s);
    rules.codec = object.find<QList<QString>>(u"codec"_s);
    rules.chroma = object.find<QList<QString>>(u"chroma"_s);
    rules.bitDepth = object.find<QList<qint64>>(u"bitDepth"_s);
    rules.colorRange = object.find<QString>(u"colorRange"_s);
    rules.primaries = object.find<QList<QString>>(u"primaries"_s);
    rules.transfer = object.find<QList<QString>>(u"transfer"_s);
    rules.hdr = object.find<bool>(u"hdr"_s);
    rules.requireColorTags = object.find<bool>(u"requireColorTags"_s);
    rules.maxBitrateMbps = object.find<double>(u"maxBitrateMbps"_s);
    rules.minBitrateMbps = object.find<double>(u"minBitrateMbps"_s);
    rules.rotationAllowed = object.find<bool>(u"rotationAllowed"_s);
    rules.picture = readRecord(object, u"picture"_s, readPictureRules);
    return rules;
}

// Sample rates are a list of reals, channels and bit depths lists of whole numbers. One element of
// the wrong kind, such as 2.5 among the channels, fails the whole profile, not just that list.
Profile::AudioRules readAudioRules(const StrictJsonObject& object)
{
    Profile::AudioRules rules;
    rules.required = object.find<bool>(u"required"_s);
    rules.sampleRate = object.find<QList<double>>(u"sampleRate"_s);
    rules.channels = object.find<QList<qint64>>(u"channels"_s);
    rules.maxTracks = object.find<qint64>(u"maxTracks"_s);
    rules.bitDepth = object.find<QList<qint64>>(u"bitDepth"_s);
    rules.codec = object.find<QList<QString>>(u"codec"_s);
    rules.avSyncToleranceFrames = object.find<qint64>(u"avSyncToleranceFrames"_s);
    rules.silenceHeadMaxSeconds = object.find<double>(u"silenceHeadMaxSeconds"_s);
    rules.silenceTailMaxSeconds = object.find<double>(u"silenceTailMaxSeconds"_s);
    rules.dropouts = object.find<QString>(u"dropouts"_s);
    rules.clipping = object.find<QString>(u"clipping"_s);
    rules.phaseMin = object.find<double>(u"phaseMin"_s);
    return rules;
}

// The values are not checked against each other: a tolerance without a target is read and kept as
// it stands, so code using these rules has to test each one for presence.
Profile::LoudnessRules readLoudnessRules(const StrictJsonObject& object)
{
    Profile::LoudnessRules rules;
    rules.target = object.find<double>(u"target"_s);
    rules.tolerance = object.find<double>(u"tolerance"_s);
    rules.maxTruePeak = object.find<double>(u"maxTruePeak"_s);
    rules.maxLRA = object.find<double>(u"maxLRA"_s);
    rules.maxShortTerm = object.find<double>(u"maxShortTerm"_s);
    rules.maxMomentary = object.find<double>(u"maxMomentary"_s);
    return rules;
}

// No order between min and max is enforced: a min of 30 with a max of 10 reads without error, and
// allowedSeconds may stand beside both.
Profile::DurationRules readDurationRules(const StrictJsonObject& object)
{
    Profile::DurationRules rules;
    rules.allowedSeconds = object.find<QList<double>>(u"allowedSeconds"_s);
    rules.toleranceFrames = object.find<qint64>(u"toleranceFrames"_s);
    rules.min = object.find<double>(u"min"_s);
    rules.max = object.find<double>(u"max"_s);
    return rules;
}

// The start stays the text from the document, so it is written back character for character;
// whoever compares it has to parse it and deal with a malformed one.
Profile::TimecodeRules readTimecodeRules(const StrictJsonObject& object)
{
    Profile::TimecodeRules rules;
    rules.required = object.find<bool>(u"required"_s);
    rules.start = object.find<QString>(u"start"_s);
    rules.dropFrame = object.find<bool>(u"dropFrame"_s);
    return rules;
}

// Absent and false differ for the yes/no rules: without gpsAllowed there is no such rule, while
// false is a rule that forbids. Both survive a round trip.
Profile::ImageRules readImageRules(const StrictJsonObject& object)
{
    Profile::ImageRules rules;
    rules.minDPI = object.find<double>(u"minDPI"_s);
    rules.colorModel = object.find<QList<QString>>(u"colorModel"_s);
    rules.requireProfile = object.find<bool>(u"requireProfile"_s);
    rules.sRGBOnly = object.find<bool>(u"sRGBOnly"_s);
    rules.alphaAllowed = object.find<bool>(u"alphaAllowed"_s);
    rules.maxSizeMB = object.find<double>(u"maxSizeMB"_s);
    rules.minShortSide = object.find<qint64>(u"minShortSide"_s);
    rules.maxLongSide = object.find<qint64>(u"maxLongSide"_s);
    rules.maxBitDepth = object.find<qint64>(u"maxBitDepth"_s);
    rules.gpsAllowed = object.find<bool>(u"gpsAllowed"_s);
    rules.orientationTagAllowed = object.find<bool>(u"orientationTagAllowed"_s);
    return rules;
}

// Name and the four margins go through get instead of find, which makes them mandatory: a zone
// lacking "left" rejects the whole profile rather than reading as a margin of 0.
Profile::SafeZone readSafeZone(const StrictJsonObject& object)
{
    Profile::SafeZone zone;
    zone.name = object.get<QString>(u"name"_s);
    zone.top = object.get<double>(u"top"_s);
    zone.bottom = object.get<double>(u"bottom"_s);
    zone.left = object.get<double>(u"left"_s);
    zone.right = object.get<double>(u"right"_s);
    // From here on the fields are optional again and stay unset when absent, so the yes that an
    // absent titles or logo stands for is left to the code that uses the zone.
    zone.action = object.find<double>(u"action"_s);
    zone.source = object.find<QString>(u"source"_s);
    zone.titles = object.find<bool>(u"titles"_s);
    zone.logo = object.find<bool>(u"logo"_s);
    return zone;
}

// The keys are check codes, not a fixed set of names, so the members are walked instead of looked
// up. The words are stored unchecked; one that statusOfWord does not know has no effect when
// severityFor meets it.
QMap<QString, QString> readSeverity(const StrictJsonObject& object)
{
    QMap<QString, QString> map;
    for (auto member = object.json().begin(); member != object.json().end(); ++member) {
        // A null word is no word, not an absent one: the map holds texts only.
        if (member.value().isNull())
            throw Preflight::JsonReadError(
                localized(u"“%1” must be a text."_s).arg(object.pathOf(member.key())));
        map.insert(member.key(), object.get<QString>(member.key()));
    }
    // An empty object gives an empty map, which is present but rates nothing, so severityFor then
    // returns its fallback for each code.
    return map;
}

// Writing: present values only, into objects whose keys QJsonObject keeps
// sorted.

template <typename T>
void put(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    // Leaving the key out, rather than writing null, keeps saved files free of rules nobody set;
    // both would read back as absent.
    if (!value)
        return;
    // The branch has to be chosen at compile time: with a plain if, both would have to compile for
    // each T, and a bool cannot be looped over. A list of another element type must be added to
    // this condition.
    if constexpr (std::is_same_v<T, QList<QString>> || std::is_same_v<T, QList<double>> ||
                  std::is_same_v<T, QList<qint64>>) {
        QJsonArray array;
        for (const auto& element : *value)
            array.append(element);
        // An empty list is written as [], so it reads back as present and empty; only normalized()
        // turns it into an absent one.
        object.insert(key, array);
    } else {
        object.insert(key, *value);
    }
}

// Takes a group already converted by written(). A group with no rules set is still inserted, as
// {}, so its presence survives the round trip.
void putRecord(QJsonObject& object, const QString& key, const std::optional<QJsonObject>& record)
{
    if (record)
        object.insert(key, *record);
}

// The counterpart of readRecord: Rules is deduced from the optional and the writer together, so
// passing a group with another group's writer does not compile.
template <typename Rules>
std::optional<QJsonObject> written(const std::optional<Rules>& rules, QJsonObject (*write)(const Rules&))
{
    if (!rules)
        return std::nullopt;
    return write(*rules);
}

// Called through written() from writeVideoRules, since the frame rate is nested inside the video
// group and not a group of its own.
QJsonObject writeFrameRate(const Profile::FrameRateRules& rules)
{
    QJsonObject object;
    put(object, u"allowed"_s, rules.allowed);
    put(object, u"constant"_s, rules.constant);
    return object;
}

QJsonObject writePictureRules(const Profile::PictureRules& rules)
{
    QJsonObject object;
    put(object, u"blackLeaderMaxSeconds"_s, rules.blackLeaderMaxSeconds);
    put(object, u"blackTailMaxSeconds"_s, rules.blackTailMaxSeconds);
    put(object, u"blackInsideMaxSeconds"_s, rules.blackInsideMaxSeconds);
    put(object, u"freezeMaxSeconds"_s, rules.freezeMaxSeconds);
    put(object, u"flashes"_s, rules.flashes);
    put(object, u"illegalLevelsMaxPercent"_s, rules.illegalLevelsMaxPercent);
    put(object, u"droppedFrames"_s, rules.droppedFrames);
    return object;
}

// Values go out as they are held, with no rounding or change of unit, so reading the result gives
// equal rules.
QJsonObject writeFileRules(const Profile::FileRules& rules)
{
    QJsonObject object;
    put(object, u"containers"_s, rules.containers);
    put(object, u"maxSizeMB"_s, rules.maxSizeMB);
    put(object, u"maxVideoStreams"_s, rules.maxVideoStreams);
    put(object, u"allowDataStreams"_s, rules.allowDataStreams);
    return object;
}

// The lines follow the struct's field order to ease comparison with readVideoRules; the output
// does not depend on it, as the object sorts its keys.
QJsonObject writeVideoRules(const Profile::VideoRules& rules)
{
    QJsonObject object;
    put(object, u"required"_s, rules.required);
    put(object, u"width"_s, rules.width);
    put(object, u"height"_s, rules.height);
    put(object, u"minShortSide"_s, rules.minShortSide);
    put(object, u"maxLongSide"_s, rules.maxLongSide);
    put(object, u"aspect"_s, rules.aspect);
    put(object, u"squarePixels"_s, rules.squarePixels);
    putRecord(object, u"fps"_s, written(rules.fps, writeFrameRate));
    put(object, u"scan"_s, rules.scan);
    put(object, u"fieldOrder"_s, rules.fieldOrder);
    put(object, u"codec"_s, rules.codec);
    put(object, u"chroma"_s, rules.chroma);
    put(object, u"bitDepth"_s, rules.bitDepth);
    put(object, u"colorRange"_s, rules.colorRange);
    put(object, u"primaries"_s, rules.primaries);
    put(object, u"transfer"_s, rules.transfer);
    put(object, u"hdr"_s, rules.hdr);
    put(object, u"requireColorTags"_s, rules.requireColorTags);
    put(object, u"maxBitrateMbps"_s, rules.maxBitrateMbps);
    put(object, u"minBitrateMbps"_s, rules.minBitrateMbps);
    put(object, u"rotationAllowed"_s, rules.rotationAllowed);
    putRecord(object, u"picture"_s, written(rules.picture, writePictureRules));
    return object;
}

// The severity words in dropouts and clipping are written as read, letter case included, which
// matters because audioFindingStatus compares them exactly.
QJsonObject writeAudioRules(const Profile::AudioRules& rules)
{
    QJsonObject object;
    put(object, u"required"_s, rules.required);
    put(object, u"sampleRate"_s, rules.sampleRate);
    put(object, u"channels"_s, rules.channels);
    put(object, u"maxTracks"_s, rules.maxTracks);
    put(object, u"bitDepth"_s, rules.bitDepth);
    put(object, u"codec"_s, rules.codec);
    put(object, u"avSyncToleranceFrames"_s, rules.avSyncToleranceFrames);
    put(object, u"silenceHeadMaxSeconds"_s, rules.silenceHeadMaxSeconds);
    put(object, u"silenceTailMaxSeconds"_s, rules.silenceTailMaxSeconds);
    put(object, u"dropouts"_s, rules.dropouts);
    put(object, u"clipping"_s, rules.clipping);
    put(object, u"phaseMin"_s, rules.phaseMin);
    return object;
}

QJsonObject writeLoudnessRules(const Profile::LoudnessRules& rules)
{
    QJsonObject object;
    put(object, u"target"_s, rules.target);
    put(object, u"tolerance"_s, rules.tolerance);
    put(object, u"maxTruePeak"_s, rules.maxTruePeak);
    put(object, u"maxLRA"_s, rules.maxLRA);
    put(object, u"maxShortTerm"_s, rules.maxShortTerm);
    put(object, u"maxMomentary"_s, rules.maxMomentary);
    return object;
}

// Nothing is derived from other fields: with only min set the object holds only "min", and no max
// is made up.
QJsonObject writeDurationRules(const Profile::DurationRules& rules)
{
    QJsonObject object;
    put(object, u"allowedSeconds"_s, rules.allowedSeconds);
    put(object, u"toleranceFrames"_s, rules.toleranceFrames);
    put(object, u"min"_s, rules.min);
    put(object, u"max"_s, rules.max);
    return object;
}

QJsonObject writeTimecodeRules(const Profile::TimecodeRules& rules)
{
    QJsonObject object;
    put(object, u"required"_s, rules.required);
    put(object, u"start"_s, rules.start);
    put(object, u"dropFrame"_s, rules.dropFrame);
    return object;
}

// The minShortSide, maxLongSide and maxSizeMB keys also occur in the video or file group; they do
// not clash because each group is an object of its own.
QJsonObject writeImageRules(const Profile::ImageRules& rules)
{
    QJsonObject object;
    put(object, u"minDPI"_s, rules.minDPI);
    put(object, u"colorModel"_s, rules.colorModel);
    put(object, u"requireProfile"_s, rules.requireProfile);
    put(object, u"sRGBOnly"_s, rules.sRGBOnly);
    put(object, u"alphaAllowed"_s, rules.alphaAllowed);
    put(object, u"maxSizeMB"_s, rules.maxSizeMB);
    put(object, u"minShortSide"_s, rules.minShortSide);
    put(object, u"maxLongSide"_s, rules.maxLongSide);
    put(object, u"maxBitDepth"_s, rules.maxBitDepth);
    put(object, u"gpsAllowed"_s, rules.gpsAllowed);
    put(object, u"orientationTagAllowed"_s, rules.orientationTagAllowed);
    return object;
}

// Not all fields are optional here, so this writer differs from those of the rule groups.
QJsonObject writeSafeZone(const Profile::SafeZone& zone)
{
    // These five are written unconditionally because readSafeZone demands them: a top of 0 has to
    // appear as "top": 0, or the saved profile would no longer load.
    QJsonObject object{{u"name"_s, zone.name},
                       {u"top"_s, zone.top},
                       {u"bottom"_s, zone.bottom},
                       {u"left"_s, zone.left},
                       {u"right"_s, zone.right}};
    put(object, u"action"_s, zone.action);
    put(object, u"source"_s, zone.source);
    put(object, u"titles"_s, zone.titles);
    put(object, u"logo"_s, zone.logo);
    return object;
}

// Changes the list in place. An unset list stays unset and [25] stays as it is; only a list that
// is present with no elements is reset.
template <typename T>
void dropIfEmpty(std::optional<QList<T>>& list)
{
    if (list && list->isEmpty())
        list.reset();
}

// A severity word's status, or none for a word outside the table.
std::optional<Status> statusOfWord(const QString& word)
{
    // Lowered once, so "FAIL", "Fail" and "fail" all match. The rule words in pictureFindingStatus
    // and audioFindingStatus do not pass through here and stay case-sensitive.
    const QString lower = word.toLower();
    if (lower == "error"_L1 || lower == "fail"_L1)
        return Status::fail;
    if (lower == "warning"_L1 || lower == "warn"_L1)
        return Status::warn;
    if (lower == "info"_L1 || lower == "ignore"_L1)
        return Status::info;
    // No status at all, rather than a default one, lets severityFor keep its fallback, so a
    // mistyped word neither hides nor raises a finding.
    return std::nullopt;
}

} // namespace

// The profile is built in a local and returned only at the end, so a caller that catches the error
// never holds a half-read one.
PreflightProfile PreflightProfile::fromJson(QByteArrayView json)
{
    const StrictJsonObject object = StrictJsonObject::parse(json);
    PreflightProfile profile;
    // Read first because the name on the next line falls back to it. The id is the only top-level
    // field that is mandatory.
    profile.id = object.get<QString>(u"id"_s);
    // Only a missing or null name takes the id; an empty text is present and stays empty.
    profile.name = object.find<QString>(u"name"_s).value_or(profile.id);
    profile.description = object.find<QString>(u"description"_s).value_or(QString());
    profile.media = object.find<QString>(u"media"_s).value_or(u"any"_s);
    profile.file = readRecord(object, u"file"_s, readFileRules);
    profile.video = readRecord(object, u"video"_s, readVideoRules);
    profile.audio = readRecord(object, u"audio"_s, readAudioRules);
    profile.loudness = readRecord(object, u"loudness"_s, readLoudnessRules);
    profile.duration = readRecord(object, u"duration"_s, readDurationRules);
    profile.timecode = readRecord(object, u"timecode"_s, readTimecodeRules);
    profile.image = readRecord(object, u"image"_s, readImageRules);
    // Errors about the zone's required fields can arise only if the document has a zone at all.
    profile.safeZone = readRecord(object, u"safeZone"_s, readSafeZone);
    // The map goes through the same helper as the groups, so a profile without the key has no map
    // at all, as opposed to an empty one.
    profile.severity = readRecord(object, u"severity"_s, readSeverity);
    return profile;
}

// Const and without side effects: it works from the fields alone and returns the bytes, leaving it
// to the caller to store them.
QByteArray PreflightProfile::toJson() const
{
    // These four are plain texts and always written, defaults included. A document with only the
    // id "x" therefore comes back with the name "x", an empty description and the media "any".
    QJsonObject object{{u"id"_s, id}, {u"name"_s, name}, {u"description"_s, description}, {u"media"_s, media}};
    putRecord(object, u"file"_s, written(file, writeFileRules));
    putRecord(object, u"video"_s, written(video, writeVideoRules));
    putRecord(object, u"audio"_s, written(audio, writeAudioRules));
    putRecord(object, u"loudness"_s, written(loudness, writeLoudnessRules));
    putRecord(object, u"duration"_s, written(duration, writeDurationRules));
    putRecord(object, u"timecode"_s, written(timecode, writeTimecodeRules));
    putRecord(object, u"image"_s, written(image, writeImageRules));
    putRecord(object, u"safeZone"_s, written(safeZone, writeSafeZone));
    // Written by hand because the map has no writer function to hand to written(). An empty map
    // still gives {}, which keeps it distinct from an absent one.
    if (severity) {
        QJsonObject map;
        for (auto entry = severity->begin(); entry != severity->end(); ++entry)
            map.insert(entry.key(), entry.value());
        object.insert(u"severity"_s, map);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The explicit copy is a temporary, so the call picks the && overload below, which does the work.
// Calling normalized() on *this directly would pick this overload again and never end.
PreflightProfile PreflightProfile::normalized() const&
{
    return PreflightProfile(*this).normalized();
}

// Each list rule of the profile needs a line here; a new one left out would stay present when
// empty and could be taken for a rule that nothing satisfies.
PreflightProfile PreflightProfile::normalized() &&
{
    // Takes over the content of the expiring object, whose value must not be relied on afterwards.
    PreflightProfile copy = std::move(*this);
    if (copy.file)
        dropIfEmpty(copy.file->containers);
    if (copy.video) {
        dropIfEmpty(copy.video->aspect);
        dropIfEmpty(copy.video->codec);
        dropIfEmpty(copy.video->chroma);
        dropIfEmpty(copy.video->bitDepth);
        dropIfEmpty(copy.video->primaries);
        dropIfEmpty(copy.video->transfer);
        // The list sits two optionals deep, so both are tested before it is reached. Only the list
        // is dropped: an fps group holding nothing else stays present, with no rules.
        if (copy.video->fps)
            dropIfEmpty(copy.video->fps->allowed);
    }
    if (copy.audio) {
        dropIfEmpty(copy.audio->sampleRate);
        dropIfEmpty(copy.audio->channels);
        dropIfEmpty(copy.audio->bitDepth);
        dropIfEmpty(copy.audio->codec);
    }
    if (copy.duration)
        dropIfEmpty(copy.duration->allowedSeconds);
    if (copy.image)
        dropIfEmpty(copy.image->colorModel);
    return copy;
}

// The early return relies on the order of Status, with pass and info below warn. Example: with
// "Warning" mapped to a code, a fail becomes warn, while an info stays info.
Status PreflightProfile::severityFor(const QString& code, Status fallback) const
{
    // The map rates problems: a pass or an info finding stays as it is.
    if (!severity || fallback < Status::warn)
        return fallback;
    // One lookup serves both the test and the word. The code is matched as is, unlike the word,
    // whose letter case does not matter.
    const auto entry = severity->constFind(code);
    if (entry == severity->constEnd())
        return fallback;
    return statusOfWord(*entry).value_or(fallback);
}

// The word sets the starting status and the map has the last say on a warn or fail, so "error"
// together with a map entry "info" for the code ends as info.
Status PreflightProfile::pictureFindingStatus(const std::optional<QString>& word, const QString& code) const
{
    // Under the report profile the info is returned without asking the map, so an "error" entry
    // there cannot raise it.
    if (!word)
        return isReport() ? Status::info : severityFor(code, Status::warn);
    if (*word == "error"_L1)
        return severityFor(code, Status::fail);
    // Returned directly: the word on the rule outranks the map when it asks for information only.
    if (*word == "ignore"_L1 || *word == "info"_L1)
        return Status::info;
    // Reached by "warning" and equally by "Error" or a misspelling. It warns even under the report
    // profile, since giving a word overrides the softening above.
    return severityFor(code, Status::warn);
}

Status PreflightProfile::audioFindingStatus(const std::optional<QString>& word, const QString& code) const
{
    // Comparing the optional itself is deliberate shorthand: an unset word equals no text, so it
    // falls through both tests to the last line without being dereferenced.
    if (word == "error"_L1)
        return severityFor(code, Status::fail);
    if (word == "ignore"_L1)
        return Status::info;
    // Here the report profile softens an unknown word as well as an absent one, unlike the picture
    // rules. "info" has no case of its own: outside the report profile it warns, unless the map
    // says otherwise.
    return isReport() ? Status::info : severityFor(code, Status::warn);
}

} // namespace tarnwick
