/*
 * Builds ready-made measurement values for tests of the preflight, without measuring a file.
 * Larger sets are put together from smaller ones: the full video and the audio file take their
 * tracks from one track builder, which in turn takes its loudness from a loudness builder. One
 * video carries faults and unusual values, the other is a plain delivery. The functions share no
 * state and return a new value on a call, so a test may change its copy freely. They are inline so
 * that several source files of one program can include the header.
 */
#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QString>

#include <limits>

// Measurement sets as the measuring gives them, built in code: every field
// set to a value other than its start, so a field the JSON coding forgets
// or mixes up shows.
namespace tarnwick::test {

// The track number is taken off the integrated loudness, so tracks can be told apart after a round
// trip: track 0 has -23.1, track 2 has -25.1. The other values are the same for every track.
inline MediaConvert::LoudnessResult measuredLoudness(int track)
{
    MediaConvert::LoudnessResult loudness;
    loudness.integrated = -23.1 - track;
    loudness.range = 6.5;
    loudness.maxMomentary = -14.25;
    loudness.maxShortTerm = -17.5;
    loudness.truePeakDB = -1.3;
    loudness.samplePeakDB = -1.9;
    loudness.clippedRuns = 2;
    loudness.leadingSilence = 0.48;
    loudness.trailingSilence = 1.25;
    loudness.silentChannels = {3};
    loudness.phaseCorrelation = 0.82;
    loudness.duration = 30.04;
    loudness.dcOffset = 0.0012;
    loudness.identicalChannels = false;
    // Two spans of different length, 0.04 and 0.1, so that a lost, swapped or repeated entry
    // shows.
    loudness.dropouts = {{12.5, 12.54}, {20.0, 20.1}};
    return loudness;
}

// Digital silence: the meter's loudness and peaks are −∞.
inline MediaConvert::LoudnessResult silentLoudness()
{
    // JSON has no number for an infinity, so a set with these values shows whether the coding
    // carries them in some other way.
    constexpr double kSilence = -std::numeric_limits<double>::infinity();
    MediaConvert::LoudnessResult loudness;
    loudness.integrated = kSilence;
    loudness.maxMomentary = kSilence;
    loudness.maxShortTerm = kSilence;
    loudness.truePeakDB = kSilence;
    loudness.samplePeakDB = kSilence;
    // Silence from the start and silence up to the end both span the whole 30 seconds, so the two
    // overlap completely and must not be added up.
    loudness.leadingSilence = 30.0;
    loudness.trailingSilence = 30.0;
    loudness.silentChannels = {0, 1};
    loudness.duration = 30.0;
    loudness.identicalChannels = true;
    return loudness;
}

// Index 0 gives a 5.1 track with six channels, any other index a stereo track. The name counts
// from one, so index 0 is "Mix 1".
inline Preflight::AudioTrackInfo measuredTrack(int index)
{
    Preflight::AudioTrackInfo track;
    track.index = index;
    track.codec = QStringLiteral("pcm_s24le");
    track.channels = index == 0 ? 6 : 2;
    track.layout = index == 0 ? QStringLiteral("5.1") : QStringLiteral("stereo");
    track.sampleRate = 48000;
    track.bitDepth = 24;
    track.bitrate = 2304000;
    track.duration = 30.04;
    track.language = QStringLiteral("eng");
    track.name = QStringLiteral("Mix %1").arg(index + 1);
    track.loudness = measuredLoudness(index);
    track.analysed = true;
    return track;
}

// The values are chosen to fill fields, not to describe a believable file: HDR stands beside
// BT.709 tags, and the picture analysis is both finished and cancelled. `tracks` sets the stream
// count and the number of tracks appended, so the two agree; with 0 the set has no audio.
inline Preflight::Measurements videoSet(int tracks = 6)
{
    Preflight::Measurements set(Preflight::Kind::video);
    // The quotation marks make the JSON coding escape the name.
    set.file.name = QStringLiteral("spot_1920x1080 \"final\".mov");
    set.file.ext = QStringLiteral("mov");
    set.file.container = QStringLiteral("QuickTime / MOV");
    // Larger than a signed 32-bit integer can hold (2,147,483,647), and its last digit would be
    // lost in a single-precision float.
    set.file.sizeBytes = 4'000'000'001;
    set.file.duration = 30.04;
    set.file.videoStreams = 1;
    set.file.audioStreams = tracks;
    set.file.timecodeStreams = 1;
    set.file.otherStreams = 2;
    set.file.readable = true;
    set.file.decodeErrors = 3;
    set.file.encoder = QStringLiteral("Lavf60.16.100");
    set.file.created = QStringLiteral("2026-03-01T10:00:00Z");

    Preflight::VideoInfo video;
    video.codec = QStringLiteral("ProRes 422 HQ");
    video.codecID = QStringLiteral("prores422hq");
    video.profile = QStringLiteral("HQ");
    video.level = QStringLiteral("4.1");
    video.storedWidth = 1920;
    // 1088 is 68 × 16, the height coded in whole 16-pixel blocks, of which 1080 lines are shown.
    // Stored and displayed size therefore differ and cannot be mixed up unnoticed.
    video.storedHeight = 1088;
    video.displayWidth = 1920;
    video.displayHeight = 1080;
    video.pixelAspect = 1.0005;
    video.rotation = 90;
    // Comes to 29.97002997, the value given below as the measured rate. Over 30.04 seconds that
    // makes about 900 frames, the count set below.
    video.fpsNominal = 30000.0 / 1001.0;
    video.interlaced = true;
    video.fieldOrder = QStringLiteral("TFF");
    video.bitrate = 184'320'000.5;
    video.bitrateMode = QStringLiteral("VBR");
    video.bitDepth = 10;
    video.chroma = QStringLiteral("4:2:2");
    video.keyframeInterval = 1;
    video.maxKeyframeInterval = 12;
    video.hasBFrames = false;
    video.colour.primaries = QStringLiteral("ITU_R_709_2");
    video.colour.transfer = QStringLiteral("ITU_R_709_2");
    video.colour.matrix = QStringLiteral("ITU_R_709_2");
    video.colour.fullRange = false;
    video.colour.isHDR = true;
    video.colour.maxCLL = 1000;
    video.colour.maxFALL = 400;
    video.colour.hasMasteringDisplay = true;
    video.picture.frames = 900;
    video.picture.fpsMeasured = 29.97002997;
    video.picture.constantFrameRate = false;
    video.picture.blackRuns = {{0.0, 0.5}, {29.5, 30.04}};
    video.picture.whiteRuns = {{10.0, 10.2}};
    video.picture.freezeRuns = {{15.0, 17.25}};
    video.picture.flashRuns = {{5.0, 5.5}, {6.0, 6.5}};
    video.picture.duplicateFrames = 4;
    video.picture.droppedFrameGaps = {{8.0, 8.1}};
    // Must equal the number of entries in `cutTimes`.
    video.picture.cuts = 3;
    video.picture.cutTimes = QList<double>{2.5, 7.04, 19.9};
    video.picture.crushedBlacksPercent = 0.3;
    video.picture.clippedWhitesPercent = 0.4;
    video.picture.analysed = true;
    video.picture.cancelled = true;
    set.video = video;

    for (int index = 0; index < tracks; ++index)
        set.audio.append(measuredTrack(index));
    // The frame number fits the drop-frame timecode: 59 min 50 s is 3590 × 30 = 107700 frames,
    // less two for each of the 59 minutes except the five tenth ones, 2 × 54 = 108, which leaves
    // 107592.
    set.timecode = Preflight::TimecodeInfo{QStringLiteral("00:59:50;00"), 107592, true, 29.97};
    set.avDurationMismatch = 0.021;
    return set;
}

// A plain 1080p master as a delivery would bring it: 25 fps progressive
// H.264, tagged BT.709 in video range, analysed without a fault found.
// Tests change the one field they judge.
inline Preflight::Measurements deliverableVideoSet()
{
    Preflight::Measurements set(Preflight::Kind::video);
    set.file.name = QStringLiteral("spot.mov");
    set.file.ext = QStringLiteral("mov");
    set.file.container = QStringLiteral("QuickTime / MOV");
    set.file.sizeBytes = 40'000'000;
    set.file.duration = 30;
    set.file.videoStreams = 1;
    Preflight::VideoInfo video;
    video.codec = QStringLiteral("H.264");
    video.codecID = QStringLiteral("h264");
    // Stored and displayed size are the same here, so nothing is cropped.
    video.storedWidth = video.displayWidth = 1920;
    video.storedHeight = video.displayHeight = 1080;
    video.fpsNominal = 25;
    video.bitrate = 10'000'000;
    video.chroma = QStringLiteral("4:2:0");
    video.colour.primaries = QStringLiteral("ITU_R_709_2");
    video.colour.transfer = QStringLiteral("ITU_R_709_2");
    video.colour.matrix = QStringLiteral("ITU_R_709_2");
    video.colour.fullRange = false;
    // 30 seconds at 25 fps; a test that changes the duration or the rate has to change this too if
    // the three are to agree.
    video.picture.frames = 750;
    video.picture.fpsMeasured = 25;
    video.picture.analysed = true;
    set.video = video;
    return set;
}

// At 300 dpi the 7016 × 9933 pixels come to about 594 × 841 mm, which is A1. Orientation 6 is a
// quarter turn in EXIF, so the picture is shown with its width and height exchanged.
inline Preflight::Measurements stillSet()
{
    Preflight::Measurements set(Preflight::Kind::image);
    set.file.name = QStringLiteral("poster.tif");
    set.file.ext = QStringLiteral("tif");
    set.file.container = QStringLiteral("TIFF");
    set.file.sizeBytes = 52'000'000;
    Preflight::ImageInfo image;
    image.format = QStringLiteral("TIFF");
    image.width = 7016;
    image.height = 9933;
    image.dpi = 300;
    image.depth = 16;
    image.colourModel = QStringLiteral("CMYK");
    image.profileName = QStringLiteral("ISO Coated v2 (ECI)");
    image.hasAlpha = true;
    image.orientation = 6;
    image.camera = QStringLiteral("Phase One IQ4");
    image.dateTaken = QStringLiteral("2026:02:11 09:30:00");
    image.hasGPS = true;
    image.frames = 2;
    set.image = image;
    return set;
}

// Takes the 5.1 track and replaces its loudness as a whole, so no level from `measuredLoudness` is
// left in the set.
inline Preflight::Measurements audioFileSet()
{
    Preflight::Measurements set(Preflight::Kind::audio);
    set.file.name = QStringLiteral("mix.wav");
    set.file.ext = QStringLiteral("wav");
    set.file.container = QStringLiteral("WAV");
    set.file.sizeBytes = 17'280'044;
    set.file.duration = 30;
    set.file.audioStreams = 1;
    Preflight::AudioTrackInfo track = measuredTrack(0);
    track.loudness = silentLoudness();
    set.audio = {track};
    return set;
}

} // namespace tarnwick::test
