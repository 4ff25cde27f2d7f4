#pragma once

#include "checks/preflight/PreflightMeasurements.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>

#include <utility>

namespace tarnwick {

// Judges the measurements of one file against one profile: run() appends
// the findings of the rule groups in a fixed order (file and container;
// then, with a video stream, video format, colour and picture, or for a
// video file without one a single "VIDEO_MISSING"; audio with loudness;
// duration; timecode; and a still image's facts). A warn or fail finding
// passes through the profile's severity map before it is appended. No
// file access, no state beyond its fields: one engine per file, on any
// thread.
struct ComplianceEngine {
    Preflight::Measurements m;
    PreflightProfile profile;
    QList<Preflight::Item> items;

    // Called once per engine; never fails.
    void run();

    // The rate a file's timecodes are written at: the measured rate of the
    // picture analysis, else the video stream's nominal rate, else 25.
    double timecodeFrameRate() const;
    // Runs as timecode ranges at that rate, drop-frame when the file's
    // timecode is.
    QString runList(const QList<Preflight::Run>& runs, qsizetype limit) const;
    // One run as "start–end (2.0 s)".
    QString runText(const Preflight::Run& run) const;

    // The rule groups, in the order run() calls them.
    void checkFile();
    // Codec, resolution, the size in the name, aspect, pixel aspect,
    // rotation, frame rate, scan, bit depth, chroma, bitrate, keyframes.
    void checkVideo(const Preflight::VideoInfo& video);
    // Primaries, transfer, matrix, missing and contradicting tags, range,
    // dynamic range.
    void checkColour(const Preflight::VideoInfo& video);
    // Black at the head, the tail and inside, white, freeze, flashing,
    // dropped frames, levels and cuts of the picture analysis.
    void checkPicture(const Preflight::VideoInfo& video);
    // The track count, each track's format, channels and loudness, the
    // sound's length against the picture's, or the missing sound.
    void checkAudio();
    // One track's loudness and signal findings, the names after `prefix`
    // ("" or "Track 2 "): integrated, sound mix, true peak, range, maxima,
    // silence, dropouts, silent and identical channels, clipping, DC
    // offset, phase.
    void checkLoudness(const MediaConvert::LoudnessResult& loudness, const QString& prefix);
    // The mix's class, and against EBU R 128 when the name says EBU.
    void checkSoundMix(const MediaConvert::LoudnessResult& loudness, const QString& prefix);
    // The length against the standard lengths (nearest in frames) and the
    // shortest and longest allowed; one finding for every file.
    void checkDuration();
    // The start timecode, its drop-frame mode and its rate against the
    // picture's; one finding for a video file, none for other kinds.
    void checkTimecode();
    void checkImage(const Preflight::ImageInfo& image);

    // Whether the file's name without its extension has "EBU" as one of
    // its runs of letters and digits, in any case.
    bool nameSaysEBU() const;

    // "NAME_SIZE" in `section` when the file's name holds a picture size:
    // a pass when it is the measured one, else a failure that says whether
    // the two are swapped.
    void checkNameSize(qint64 width, qint64 height, Preflight::Section section);
    // The black leader or tail finding of `run` (none when there is no
    // black there) against `max` seconds, 0 allowing none; before the
    // severity map.
    Preflight::Item blackRunItem(const QString& code, const QString& name, const std::optional<Preflight::Run>& run,
                                 const std::optional<double>& max) const;

private:
    // Appends a finding; a warn or fail goes through the severity map
    // under its code first.
    void add(Preflight::Item item);
    // The rate judged against the allowed ones and the constant-rate rule.
    void checkFrameRate(const Preflight::VideoInfo& video);
    void checkAudioFormat(const Preflight::AudioTrackInfo& track, const QString& prefix);
    void checkAudioChannels(const Preflight::AudioTrackInfo& track, const QString& prefix);
    bool dropFrame() const;
};

// One finding of a rule group; a text it has nothing to say in is empty.
Preflight::Item finding(Preflight::Section section, const QString& code, const QString& name, const QString& value,
                        Preflight::Status status, const QString& expected = {}, const QString& fix = {},
                        const QString& note = {});

// The class of a mix by its integrated loudness and true peak ("EBU R 128 —
// TV (−23.0 LUFS)", "web / social media level, …", "silent"), and whether
// it meets EBU R 128 for television.
std::pair<QString, bool> loudnessClass(double integrated, double truePeak);

// "Remux or re-export as MOV" (the first allowed container in capitals)
// when the file's extension is not among a non-empty `allowed`; empty
// otherwise.
QString remuxFix(const Preflight::FileInfo& file, const QList<QString>& allowed);

} // namespace tarnwick
