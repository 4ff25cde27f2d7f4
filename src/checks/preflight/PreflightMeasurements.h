#pragma once

#include "checks/preflight/PreflightKind.h"
#include "media/audio/LoudnessResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// Everything measured about one file before a profile judges it: the file
// as a whole, its video stream with colour tags and picture analysis, its
// audio tracks with their loudness, the start timecode and a still image's
// facts. Plain values compared field by field; any thread.
//
// JSON: each record is an object whose keys are its field names; absent
// optionals are left out (null reads as absent), lists are arrays ([] when
// empty), the kind is its raw text and a loudness result is written in its
// own coding. Real numbers that are not finite, as a damaged file can give,
// are written as "-Infinity", "Infinity" or "NaN". Reading requires every
// field that is not optional, checks every JSON type and ignores unknown
// keys; it throws JsonReadError naming the key.
namespace tarnwick::Preflight {

// A stretch of time in seconds from the start of the media; the loudness
// meter's dropouts are the same record.
using Run = MediaConvert::LoudnessResult::Run;

struct FileInfo {
    QString name;       // extension included
    QString ext;        // lower case, without the dot
    QString container;  // container or image format as measured
    qint64 sizeBytes = 0;
    double duration = 0;  // seconds
    qint64 videoStreams = 0;
    qint64 audioStreams = 0;
    qint64 timecodeStreams = 0;
    qint64 otherStreams = 0;  // data, text, metadata
    bool readable = true;
    qint64 decodeErrors = 0;
    std::optional<QString> encoder;
    std::optional<QString> created;  // ISO 8601

    friend bool operator==(const FileInfo&, const FileInfo&) = default;
};

struct ColourInfo {
    // The tags as the stream states them; the colour checks normalise them.
    std::optional<QString> primaries;
    std::optional<QString> transfer;
    std::optional<QString> matrix;
    std::optional<bool> fullRange;  // false: video (limited) range
    bool isHDR = false;             // the transfer names PQ or HLG
    std::optional<qint64> maxCLL;   // cd/m²
    std::optional<qint64> maxFALL;  // cd/m²
    bool hasMasteringDisplay = false;

    friend bool operator==(const ColourInfo&, const ColourInfo&) = default;
};

// What the analysis of the decoded pictures found; `analysed` false keeps
// every other field at its start.
struct PictureInfo {
    qint64 frames = 0;
    double fpsMeasured = 0;  // 0 when not measured
    bool constantFrameRate = true;
    QList<Run> blackRuns;
    QList<Run> whiteRuns;
    QList<Run> freezeRuns;
    QList<Run> flashRuns;
    qint64 duplicateFrames = 0;
    QList<Run> droppedFrameGaps;
    qint64 cuts = 0;
    std::optional<QList<double>> cutTimes;  // seconds
    double crushedBlacksPercent = 0;        // 0–100
    double clippedWhitesPercent = 0;        // 0–100
    bool analysed = false;
    bool cancelled = false;  // stopped before the end of the file

    friend bool operator==(const PictureInfo&, const PictureInfo&) = default;
};

struct VideoInfo {
    QString codec;    // shown name: "H.264", "ProRes 422 HQ"
    QString codecID;  // the profiles' word: "h264", "prores422hq"
    std::optional<QString> profile;
    std::optional<QString> level;
    qint64 storedWidth = 0;
    qint64 storedHeight = 0;
    qint64 displayWidth = 0;
    qint64 displayHeight = 0;
    double pixelAspect = 1.0;  // horizontal spacing over vertical
    qint64 rotation = 0;       // degrees players are asked to turn: 0, 90, 180, 270
    double fpsNominal = 0;     // as the container declares it
    bool interlaced = false;
    std::optional<QString> fieldOrder;  // "TFF" or "BFF"
    double bitrate = 0;                 // bits per second
    std::optional<QString> bitrateMode; // "CBR" or "VBR"
    qint64 bitDepth = 8;
    std::optional<QString> chroma;  // "4:2:0", "4:2:2", "4:4:4"
    std::optional<qint64> keyframeInterval;     // frames, on average
    std::optional<qint64> maxKeyframeInterval;  // frames
    std::optional<bool> hasBFrames;
    ColourInfo colour;
    PictureInfo picture;

    friend bool operator==(const VideoInfo&, const VideoInfo&) = default;
};

struct AudioTrackInfo {
    qint64 index = 0;  // among the file's audio tracks
    QString codec;
    qint64 channels = 0;
    std::optional<QString> layout;
    double sampleRate = 0;  // hertz
    std::optional<qint64> bitDepth;  // absent for compressed codecs
    double bitrate = 0;              // bits per second
    double duration = 0;             // seconds
    std::optional<QString> language;
    std::optional<QString> name;
    std::optional<MediaConvert::LoudnessResult> loudness;  // absent when not analysed
    bool analysed = false;

    friend bool operator==(const AudioTrackInfo&, const AudioTrackInfo&) = default;
};

struct TimecodeInfo {
    QString start;  // "hh:mm:ss:ff", ";" before the frames under drop-frame
    qint64 startFrames = 0;
    bool dropFrame = false;
    double fps = 0;

    friend bool operator==(const TimecodeInfo&, const TimecodeInfo&) = default;
};

struct ImageInfo {
    QString format;  // in capitals: "JPEG", "PNG", "TIFF", "HEIC"
    qint64 width = 0;
    qint64 height = 0;
    std::optional<double> dpi;
    qint64 depth = 8;  // bits per component
    QString colourModel;  // "RGB", "Gray", "CMYK"
    std::optional<QString> profileName;  // absent when none is embedded
    bool hasAlpha = false;
    qint64 orientation = 1;  // EXIF, 1 to 8; 1 is upright
    std::optional<QString> camera;
    std::optional<QString> dateTaken;
    bool hasGPS = false;
    qint64 frames = 1;  // more than 1 for animations and multi-page files

    friend bool operator==(const ImageInfo&, const ImageInfo&) = default;
};

struct Measurements {
    Kind kind;
    FileInfo file;
    std::optional<VideoInfo> video;  // absent for stills and files without video
    QList<AudioTrackInfo> audio;
    std::optional<TimecodeInfo> timecode;
    std::optional<ImageInfo> image;  // a still whose header could be read
    // How far the audio's length is from the video's, in seconds, 0 or more.
    std::optional<double> avDurationMismatch;

    explicit Measurements(Kind kind) : kind(kind) {}

    friend bool operator==(const Measurements&, const Measurements&) = default;
};

QByteArray toJson(const FileInfo& file);
QByteArray toJson(const ColourInfo& colour);
QByteArray toJson(const PictureInfo& picture);
QByteArray toJson(const VideoInfo& video);
QByteArray toJson(const AudioTrackInfo& track);
QByteArray toJson(const TimecodeInfo& timecode);
QByteArray toJson(const ImageInfo& image);
QByteArray toJson(const Measurements& measurements);

// Reads one record from a JSON document holding it; throws JsonReadError.
template <typename Record>
Record fromJson(QByteArrayView json);
template <>
FileInfo fromJson<FileInfo>(QByteArrayView json);
template <>
ColourInfo fromJson<ColourInfo>(QByteArrayView json);
template <>
PictureInfo fromJson<PictureInfo>(QByteArrayView json);
template <>
VideoInfo fromJson<VideoInfo>(QByteArrayView json);
template <>
AudioTrackInfo fromJson<AudioTrackInfo>(QByteArrayView json);
template <>
TimecodeInfo fromJson<TimecodeInfo>(QByteArrayView json);
template <>
ImageInfo fromJson<ImageInfo>(QByteArrayView json);
template <>
Measurements fromJson<Measurements>(QByteArrayView json);

} // namespace tarnwick::Preflight
