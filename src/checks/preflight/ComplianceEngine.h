#pragma once

#include "checks/preflight/PreflightMeasurements.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>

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
    void checkVideo(const Preflight::VideoInfo& video);
    void checkColour(const Preflight::VideoInfo& video);
    void checkPicture(const Preflight::VideoInfo& video);
    void checkAudio();
    void checkDuration();
    void checkTimecode();
    void checkImage(const Preflight::ImageInfo& image);

private:
    // Appends a finding; a warn or fail goes through the severity map
    // under its code first.
    void add(Preflight::Item item);
    bool dropFrame() const;
};

// "Remux or re-export as MOV" (the first allowed container in capitals)
// when the file's extension is not among a non-empty `allowed`; empty
// otherwise.
QString remuxFix(const Preflight::FileInfo& file, const QList<QString>& allowed);

} // namespace tarnwick
