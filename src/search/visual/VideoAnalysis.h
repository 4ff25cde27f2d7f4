#pragma once

#include "search/visual/PictureAnalysis.h"
#include "search/visual/VisualAsset.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

// The visual record of a video: its duration and shown size, and the labels,
// text lines and colours gathered from at most 40 frames taken inside its
// shots or, without shots, at even times. Blocking (each frame is decoded,
// recognised and classified): worker threads only; several videos may be
// analysed at once.
namespace tarnwick::VisualAnalysis {

// The most frames one video is read in, the spacing of times inside a long
// shot, how far from its time a frame may be taken, and its largest side.
inline constexpr int kVideoFrames = 40;
inline constexpr double kShotSpacing = 10;
inline constexpr double kFrameTolerance = 0.5;

// A video file. corruptFile when it has no video track, no positive
// duration or no frame that decodes.
VisualAsset analyzeVideo(const QUrl& file, const Services& services = {});

// Even times over `duration` seconds: from the smaller of half the duration
// and 0.5 s, every max(duration ÷ count, 2) s while below the duration, at
// most `count` of them; the single time 0 when none fits.
QList<double> sampleTimes(int count, double duration);

// What the frames of one video showed, gathered frame by frame.
class VideoEvidence {
public:
    // One decoded frame at `time`: its labels, lines and colours.
    void add(double time, const QList<VisualAsset::Label>& labels, const QList<VisualAsset::TextBox>& lines,
             const QList<VisualAsset::Swatch>& colors);

    int decodedFrames() const { return decoded_; }
    // Every label at its best confidence, most confident first, at most 40.
    QList<VisualAsset::Label> labels() const;
    // Every label's name, also beyond the 40, with the time it was most
    // confident.
    QMap<QString, double> labelTimes() const;
    // Each line once, with the time it was first seen: a line of the same
    // text whose centre lies within 0.1 of a kept one's in both directions
    // is the same line again.
    const QList<VisualAsset::TextBox>& text() const { return lines_; }
    // At most 5 colours, each name's shares summed and divided by the
    // decoded frames, largest first.
    QList<VisualAsset::Swatch> colors() const;

private:
    struct Best {
        double confidence = 0;
        double time = 0;
    };
    struct ColourSum {
        double share = 0;
        QString hex;
    };

    int decoded_ = 0;
    QList<QString> labelOrder_;
    QHash<QString, Best> best_;
    QList<VisualAsset::TextBox> lines_;
    QList<QString> colourOrder_;
    QHash<QString, ColourSum> colours_;
};

} // namespace tarnwick::VisualAnalysis
