/*
 * Converts the measurement records to JSON and back. Writing goes from a public toJson through one
 * template to the `write` overload for the record, which calls the overloads of the records nested
 * in it. Reading goes from a fromJson specialisation through a strict parse to the matching `read`
 * function, which builds the record field by field. The two directions share no table of keys, so
 * a key must be spelled the same in both. A new field needs a line in each, and if it is not
 * optional, documents written before it can no longer be read.
 */
#include "checks/preflight/PreflightMeasurements.h"

#include "checks/preflight/OrderedJsonWriter.h"
#include "checks/preflight/StrictJsonReader.h"
#include "platform/text/Localization.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

namespace {

using Writer = OrderedJsonWriter;

// An empty list still writes its key with [], which readRuns relies on because it requires the
// key.
void writeRuns(Writer& out, QLatin1StringView key, const QList<Run>& runs)
{
    out.beginArray(key);
    for (const Run& run : runs) {
        out.beginObject();
        out.field("start"_L1, run.start);
        out.field("end"_L1, run.end);
        out.end();
    }
    out.end();
}

// As in the other overloads, `key` names the object inside its parent; an empty key serves for the
// document itself and for array elements. Optionals such as the encoder are handed over whole, and
// the writer leaves out absent ones.
void write(Writer& out, QLatin1StringView key, const FileInfo& file)
{
    out.beginObject(key);
    out.field("name"_L1, file.name);
    out.field("ext"_L1, file.ext);
    out.field("container"_L1, file.container);
    out.field("sizeBytes"_L1, file.sizeBytes);
    out.field("duration"_L1, file.duration);
    out.field("videoStreams"_L1, file.videoStreams);
    out.field("audioStreams"_L1, file.audioStreams);
    out.field("timecodeStreams"_L1, file.timecodeStreams);
    out.field("otherStreams"_L1, file.otherStreams);
    out.field("readable"_L1, file.readable);
    out.field("decodeErrors"_L1, file.decodeErrors);
    out.field("encoder"_L1, file.encoder);
    out.field("created"_L1, file.created);
    out.end();
}

// `fullRange` has three states: a missing key means the stream does not state its range, which
// differs from a written false.
void write(Writer& out, QLatin1StringView key, const ColourInfo& colour)
{
    out.beginObject(key);
    out.field("primaries"_L1, colour.primaries);
    out.field("transfer"_L1, colour.transfer);
    out.field("matrix"_L1, colour.matrix);
    out.field("fullRange"_L1, colour.fullRange);
    out.field("isHDR"_L1, colour.isHDR);
    out.field("maxCLL"_L1, colour.maxCLL);
    out.field("maxFALL"_L1, colour.maxFALL);
    out.field("hasMasteringDisplay"_L1, colour.hasMasteringDisplay);
    out.end();
}

void write(Writer& out, QLatin1StringView key, const PictureInfo& picture)
{
    out.beginObject(key);
    out.field("frames"_L1, picture.frames);
    out.field("fpsMeasured"_L1, picture.fpsMeasured);
    out.field("constantFrameRate"_L1, picture.constantFrameRate);
    writeRuns(out, "blackRuns"_L1, picture.blackRuns);
    writeRuns(out, "whiteRuns"_L1, picture.whiteRuns);
    writeRuns(out, "freezeRuns"_L1, picture.freezeRuns);
    writeRuns(out, "flashRuns"_L1, picture.flashRuns);
    out.field("duplicateFrames"_L1, picture.duplicateFrames);
    writeRuns(out, "droppedFrameGaps"_L1, picture.droppedFrameGaps);
    out.field("cuts"_L1, picture.cuts);
    // Absent times leave the key out, while an empty list writes []. The two differ when records
    // are compared, so the distinction has to survive the round trip.
    if (picture.cutTimes) {
        out.beginArray("cutTimes"_L1);
        for (const double time : *picture.cutTimes)
            out.element(time);
        out.end();
    }
    out.field("crushedBlacksPercent"_L1, picture.crushedBlacksPercent);
    out.field("clippedWhitesPercent"_L1, picture.clippedWhitesPercent);
    out.field("analysed"_L1, picture.analysed);
    out.field("cancelled"_L1, picture.cancelled);
    out.end();
}

void write(Writer& out, QLatin1StringView key, const VideoInfo& video)
{
    out.beginObject(key);
    out.field("codec"_L1, video.codec);
    out.field("codecID"_L1, video.codecID);
    out.field("profile"_L1, video.profile);
    out.field("level"_L1, video.level);
    out.field("storedWidth"_L1, video.storedWidth);
    out.field("storedHeight"_L1, video.storedHeight);
    out.field("displayWidth"_L1, video.displayWidth);
    out.field("displayHeight"_L1, video.displayHeight);
    out.field("pixelAspect"_L1, video.pixelAspect);
    out.field("rotation"_L1, video.rotation);
    out.field("fpsNominal"_L1, video.fpsNominal);
    out.field("interlaced"_L1, video.interlaced);
    out.field("fieldOrder"_L1, video.fieldOrder);
    out.field("bitrate"_L1, video.bitrate);
    out.field("bitrateMode"_L1, video.bitrateMode);
    out.field("bitDepth"_L1, video.bitDepth);
    out.field("chroma"_L1, video.chroma);
    out.field("keyframeInterval"_L1, video.keyframeInterval);
    out.field("maxKeyframeInterval"_L1, video.maxKeyframeInterval);
    out.field("hasBFrames"_L1, video.hasBFrames);
    // Both nested records are written even when they hold nothing but defaults, because readVideo
    // requires both keys.
    write(out, "colour"_L1, video.colour);
    write(out, "picture"_L1, video.picture);
    out.end();
}

void write(Writer& out, QLatin1StringView key, const AudioTrackInfo& track)
{
    out.beginObject(key);
    out.field("index"_L1, track.index);
    out.field("codec"_L1, track.codec);
    out.field("channels"_L1, track.channels);
    out.field("layout"_L1, track.layout);
    out.field("sampleRate"_L1, track.sampleRate);
    out.field("bitDepth"_L1, track.bitDepth);
    out.field("bitrate"_L1, track.bitrate);
    out.field("duration"_L1, track.duration);
    out.field("language"_L1, track.language);
    out.field("name"_L1, track.name);
    // The loudness result makes its own JSON object, which is put in as finished compact text
    // instead of being written field by field. The check guards the dereference and leaves the key
    // out for a track without loudness.
    if (track.loudness)
        out.rawField("loudness"_L1, QJsonDocument(track.loudness->toJson()).toJson(QJsonDocument::Compact));
    out.field("analysed"_L1, track.analysed);
    out.end();
}

// The text and the frame count are both stored as they stand; neither is worked out from the other
// here or in readTimecode.
void write(Writer& out, QLatin1StringView key, const TimecodeInfo& timecode)
{
    out.beginObject(key);
    out.field("start"_L1, timecode.start);
    out.field("startFrames"_L1, timecode.startFrames);
    out.field("dropFrame"_L1, timecode.dropFrame);
    out.field("fps"_L1, timecode.fps);
    out.end();
}

// Width, height, depth, orientation and frames are written even at their defaults, as readImage
// requires them; a missing resolution, profile, camera or date leaves no key.
void write(Writer& out, QLatin1StringView key, const ImageInfo& image)
{
    out.beginObject(key);
    out.field("format"_L1, image.format);
    out.field("width"_L1, image.width);
    out.field("height"_L1, image.height);
    out.field("dpi"_L1, image.dpi);
    out.field("depth"_L1, image.depth);
    out.field("colourModel"_L1, image.colourModel);
    out.field("profileName"_L1, image.profileName);
    out.field("hasAlpha"_L1, image.hasAlpha);
    out.field("orientation"_L1, image.orientation);
    out.field("camera"_L1, image.camera);
    out.field("dateTaken"_L1, image.dateTaken);
    out.field("hasGPS"_L1, image.hasGPS);
    out.field("frames"_L1, image.frames);
    out.end();
}

// Video, timecode and image appear as keys when present, whereas audio is an array even for a file
// without tracks, since the reader requires that key.
void write(Writer& out, QLatin1StringView key, const Measurements& measurements)
{
    out.beginObject(key);
    out.field("kind"_L1, measurements.kind.rawValue());
    write(out, "file"_L1, measurements.file);
    if (measurements.video)
        write(out, "video"_L1, *measurements.video);
    out.beginArray("audio"_L1);
    // The tracks keep their list order, and the empty key marks them as array elements.
    for (const AudioTrackInfo& track : measurements.audio)
        write(out, {}, track);
    out.end();
    if (measurements.timecode)
        write(out, "timecode"_L1, *measurements.timecode);
    if (measurements.image)
        write(out, "image"_L1, *measurements.image);
    out.field("avDurationMismatch"_L1, measurements.avDurationMismatch);
    out.end();
}

// Must stay below all the `write` overloads: functions in an unnamed namespace are not found
// through their argument types, so the call sees just those declared above it. The record's type
// then picks the overload, and the empty key makes it the document's outermost object.
template <typename Record>
QByteArray written(const Record& record)
{
    Writer out;
    write(out, {}, record);
    return out.take();
}

using Object = StrictJsonObject;

// Braced values are evaluated from left to right, so when both keys are missing the error names
// "start".
Run readRun(const Object& object)
{
    return Run{object.get<double>(u"start"_s), object.get<double>(u"end"_s)};
}

// A missing key throws instead of giving an empty list, and one faulty run fails the whole list.
QList<Run> readRuns(const Object& object, const QString& key)
{
    QList<Run> runs;
    for (const Object& run : object.get<QList<Object>>(key))
        runs.append(readRun(run));
    return runs;
}

// `get` is used for plain fields and throws when the key is missing; `find` is used for optional
// fields and gives an empty value. The defaults in the struct therefore never stand in for a
// missing plain field.
FileInfo readFile(const Object& object)
{
    FileInfo file;
    file.name = object.get<QString>(u"name"_s);
    file.ext = object.get<QString>(u"ext"_s);
    file.container = object.get<QString>(u"container"_s);
    file.sizeBytes = object.get<qint64>(u"sizeBytes"_s);
    file.duration = object.get<double>(u"duration"_s);
    file.videoStreams = object.get<qint64>(u"videoStreams"_s);
    file.audioStreams = object.get<qint64>(u"audioStreams"_s);
    file.timecodeStreams = object.get<qint64>(u"timecodeStreams"_s);
    file.otherStreams = object.get<qint64>(u"otherStreams"_s);
    file.readable = object.get<bool>(u"readable"_s);
    file.decodeErrors = object.get<qint64>(u"decodeErrors"_s);
    file.encoder = object.find<QString>(u"encoder"_s);
    file.created = object.find<QString>(u"created"_s);
    return file;
}

ColourInfo readColour(const Object& object)
{
    ColourInfo colour;
    colour.primaries = object.find<QString>(u"primaries"_s);
    colour.transfer = object.find<QString>(u"transfer"_s);
    colour.matrix = object.find<QString>(u"matrix"_s);
    // Read with `find` so that an unstated range stays absent and does not turn into false, which
    // would mean video range.
    colour.fullRange = object.find<bool>(u"fullRange"_s);
    colour.isHDR = object.get<bool>(u"isHDR"_s);
    colour.maxCLL = object.find<qint64>(u"maxCLL"_s);
    colour.maxFALL = object.find<qint64>(u"maxFALL"_s);
    colour.hasMasteringDisplay = object.get<bool>(u"hasMasteringDisplay"_s);
    return colour;
}

PictureInfo readPicture(const Object& object)
{
    PictureInfo picture;
    picture.frames = object.get<qint64>(u"frames"_s);
    picture.fpsMeasured = object.get<double>(u"fpsMeasured"_s);
    picture.constantFrameRate = object.get<bool>(u"constantFrameRate"_s);
    picture.blackRuns = readRuns(object, u"blackRuns"_s);
    picture.whiteRuns = readRuns(object, u"whiteRuns"_s);
    picture.freezeRuns = readRuns(object, u"freezeRuns"_s);
    picture.flashRuns = readRuns(object, u"flashRuns"_s);
    picture.duplicateFrames = object.get<qint64>(u"duplicateFrames"_s);
    picture.droppedFrameGaps = readRuns(object, u"droppedFrameGaps"_s);
    picture.cuts = object.get<qint64>(u"cuts"_s);
    // The one list here read with `find`: a missing key gives no times at all, and [] gives an
    // empty list. The run lists have no such difference and are required.
    picture.cutTimes = object.find<QList<double>>(u"cutTimes"_s);
    picture.crushedBlacksPercent = object.get<double>(u"crushedBlacksPercent"_s);
    picture.clippedWhitesPercent = object.get<double>(u"clippedWhitesPercent"_s);
    picture.analysed = object.get<bool>(u"analysed"_s);
    picture.cancelled = object.get<bool>(u"cancelled"_s);
    return picture;
}

// Sizes, rates and bit depth are required, while details a stream may not state, such as profile,
// level or field order, may be missing.
VideoInfo readVideo(const Object& object)
{
    VideoInfo video;
    video.codec = object.get<QString>(u"codec"_s);
    video.codecID = object.get<QString>(u"codecID"_s);
    video.profile = object.find<QString>(u"profile"_s);
    video.level = object.find<QString>(u"level"_s);
    video.storedWidth = object.get<qint64>(u"storedWidth"_s);
    video.storedHeight = object.get<qint64>(u"storedHeight"_s);
    video.displayWidth = object.get<qint64>(u"displayWidth"_s);
    video.displayHeight = object.get<qint64>(u"displayHeight"_s);
    video.pixelAspect = object.get<double>(u"pixelAspect"_s);
    video.rotation = object.get<qint64>(u"rotation"_s);
    video.fpsNominal = object.get<double>(u"fpsNominal"_s);
    video.interlaced = object.get<bool>(u"interlaced"_s);
    video.fieldOrder = object.find<QString>(u"fieldOrder"_s);
    video.bitrate = object.get<double>(u"bitrate"_s);
    video.bitrateMode = object.find<QString>(u"bitrateMode"_s);
    video.bitDepth = object.get<qint64>(u"bitDepth"_s);
    video.chroma = object.find<QString>(u"chroma"_s);
    video.keyframeInterval = object.find<qint64>(u"keyframeInterval"_s);
    video.maxKeyframeInterval = object.find<qint64>(u"maxKeyframeInterval"_s);
    video.hasBFrames = object.find<bool>(u"hasBFrames"_s);
    // The nested objects are required, and an error inside either one fails the whole video
    // record.
    video.colour = readColour(object.get<Object>(u"colour"_s));
    video.picture = readPicture(object.get<Object>(u"picture"_s));
    return video;
}

AudioTrackInfo readTrack(const Object& object)
{
    AudioTrackInfo track;
    track.index = object.get<qint64>(u"index"_s);
    track.codec = object.get<QString>(u"codec"_s);
    track.channels = object.get<qint64>(u"channels"_s);
    track.layout = object.find<QString>(u"layout"_s);
    track.sampleRate = object.get<double>(u"sampleRate"_s);
    track.bitDepth = object.find<qint64>(u"bitDepth"_s);
    track.bitrate = object.get<double>(u"bitrate"_s);
    track.duration = object.get<double>(u"duration"_s);
    track.language = object.find<QString>(u"language"_s);
    track.name = object.find<QString>(u"name"_s);
    // Two steps decide the outcome. Without the key the track keeps no loudness, which is valid;
    // an object that LoudnessResult cannot read throws. Otherwise a damaged measurement would pass
    // for a track that was never analysed.
    if (const std::optional<QJsonObject> loudness = object.find<QJsonObject>(u"loudness"_s)) {
        track.loudness = MediaConvert::LoudnessResult::fromJson(*loudness);
        if (!track.loudness)
            throw JsonReadError(localized(u"“%1” is not a loudness measurement."_s)
                                    .arg(object.pathOf(u"loudness"_s)));
    }
    track.analysed = object.get<bool>(u"analysed"_s);
    return track;
}

// Nothing checks that the text, the count and the rate agree; the values are taken over as
// written.
TimecodeInfo readTimecode(const Object& object)
{
    TimecodeInfo timecode;
    timecode.start = object.get<QString>(u"start"_s);
    timecode.startFrames = object.get<qint64>(u"startFrames"_s);
    timecode.dropFrame = object.get<bool>(u"dropFrame"_s);
    timecode.fps = object.get<double>(u"fps"_s);
    return timecode;
}

// A missing `dpi` stays absent and does not become 0, so a picture without a stated resolution can
// be told from one that states 0.
ImageInfo readImage(const Object& object)
{
    ImageInfo image;
    image.format = object.get<QString>(u"format"_s);
    image.width = object.get<qint64>(u"width"_s);
    image.height = object.get<qint64>(u"height"_s);
    image.dpi = object.find<double>(u"dpi"_s);
    image.depth = object.get<qint64>(u"depth"_s);
    image.colourModel = object.get<QString>(u"colourModel"_s);
    image.profileName = object.find<QString>(u"profileName"_s);
    image.hasAlpha = object.get<bool>(u"hasAlpha"_s);
    image.orientation = object.get<qint64>(u"orientation"_s);
    image.camera = object.find<QString>(u"camera"_s);
    image.dateTaken = object.find<QString>(u"dateTaken"_s);
    image.hasGPS = object.get<bool>(u"hasGPS"_s);
    image.frames = object.get<qint64>(u"frames"_s);
    return image;
}

Measurements readMeasurements(const Object& object)
{
    // The kind comes first because a Measurements cannot be made without one. A text that is none
    // of the known kinds throws before any other part is read.
    const QString kindText = object.get<QString>(u"kind"_s);
    const std::optional<Kind> kind = Kind::fromRawValue(kindText);
    if (!kind)
        throw JsonReadError(localized(u"“%1” is none of image, video and audio."_s).arg(kindText));
    Measurements measurements(*kind);
    measurements.file = readFile(object.get<Object>(u"file"_s));
    // The presence of the key, not the kind, decides whether a record is read. A missing one
    // leaves the optional empty, as the writer had it.
    if (const std::optional<Object> video = object.find<Object>(u"video"_s))
        measurements.video = readVideo(*video);
    // Tracks are appended in array order, and their `index` is read from the document, not counted
    // here.
    for (const Object& track : object.get<QList<Object>>(u"audio"_s))
        measurements.audio.append(readTrack(track));
    if (const std::optional<Object> timecode = object.find<Object>(u"timecode"_s))
        measurements.timecode = readTimecode(*timecode);
    if (const std::optional<Object> image = object.find<Object>(u"image"_s))
        measurements.image = readImage(*image);
    // 0 means the lengths were compared and agree; a missing key means there is no comparison.
    measurements.avDurationMismatch = object.find<double>(u"avDurationMismatch"_s);
    return measurements;
}

// Every fromJson parses through here, so all records accept "NaN" or "Infinity" as text for a real
// number, the form toJson gives them. A NaN does not equal itself, so a record holding one
// compares unequal to its own copy after a round trip.
Object documentOf(QByteArrayView json)
{
    return Object::parse(json, NonFiniteReals::asText);
}

} // namespace

// These stand outside the unnamed namespace so that other sources can link to them; each hands its
// record to `written`, where the type selects the overload.
QByteArray toJson(const FileInfo& file) { return written(file); }
QByteArray toJson(const ColourInfo& colour) { return written(colour); }
QByteArray toJson(const PictureInfo& picture) { return written(picture); }
QByteArray toJson(const VideoInfo& video) { return written(video); }
QByteArray toJson(const AudioTrackInfo& track) { return written(track); }
QByteArray toJson(const TimecodeInfo& timecode) { return written(timecode); }
QByteArray toJson(const ImageInfo& image) { return written(image); }
QByteArray toJson(const Measurements& measurements) { return written(measurements); }

// The template has no general definition, just these specialisations, so asking for another record
// type compiles but does not link. A new record needs a declaration in the header and a
// specialisation here.
template <>
FileInfo fromJson<FileInfo>(QByteArrayView json) { return readFile(documentOf(json)); }
template <>
ColourInfo fromJson<ColourInfo>(QByteArrayView json) { return readColour(documentOf(json)); }
template <>
PictureInfo fromJson<PictureInfo>(QByteArrayView json) { return readPicture(documentOf(json)); }
template <>
VideoInfo fromJson<VideoInfo>(QByteArrayView json) { return readVideo(documentOf(json)); }
template <>
AudioTrackInfo fromJson<AudioTrackInfo>(QByteArrayView json) { return readTrack(documentOf(json)); }
template <>
TimecodeInfo fromJson<TimecodeInfo>(QByteArrayView json) { return readTimecode(documentOf(json)); }
template <>
ImageInfo fromJson<ImageInfo>(QByteArrayView json) { return readImage(documentOf(json)); }
// Reads the whole document; an error in any nested record leaves as an exception, so a caller
// never receives a partly filled result.
template <>
Measurements fromJson<Measurements>(QByteArrayView json) { return readMeasurements(documentOf(json)); }

} // namespace tarnwick::Preflight
