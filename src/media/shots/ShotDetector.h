#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>
#include <vector>

// A cheap detector of rough shots, for the storyboard and the frame
// samplers of the visual search: four tiny frames a second, compared inside
// their black borders, no content prints. It shares nothing with ShotDetect.
// It never throws: whatever goes wrong gives no shots, and its users then
// sample evenly. Clips longer than 30 minutes are not examined. Blocking;
// any thread, several at once.
namespace tarnwick::ShotDetector {

struct Shot {
    double start = 0;
    double end = 0;
    friend bool operator==(const Shot&, const Shot&) = default;
};

// One sampled frame: its brightness (587 G + 114 B + 299 R) / 1000 and a
// colour code of the top two bits of blue (bits 0–1), green (2–3) and red
// (4–5), one byte each per pixel, row-major.
struct Small {
    int width = 0;
    int height = 0;
    std::vector<quint8> luma;
    std::vector<quint8> bins;
};

// The small of 32-bit pixels whose bytes are blue, green, red and a
// fourth, `stride` bytes a row.
Small small(const uchar* pixels, int width, int height, qsizetype stride);

// The rows and columns that hold content, inclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The rows and columns brighter than 24 somewhere in the frames of the
// first frame's size, when they keep at least 30 % of each side; else the
// whole frame. None without frames.
std::optional<Box> contentBox(const std::vector<Small>& smalls);

// The share of the box's pixels of each colour code and the mean
// brightness (0…1) of 9 × 16 cells of the box.
struct Signature {
    std::vector<float> hist;
    std::vector<float> luma;
};
Signature signature(const Small& small, const Box& box);

// 0.25 × the summed histogram difference + 0.5 × min(1, 3 × the mean cell
// difference): 0…1.
float distance(const Signature& a, const Signature& b);

// The frames (i: between frames i − 1 and i) where a new shot begins: a
// clear peak of the consecutive distances `d1`, at least twice the steps
// just before and after it unless it is above 0.42, that the
// distances two frames apart `d2` confirm on both sides, at least 0.4 s
// after the last.
std::vector<int> cuts(const std::vector<double>& times, const std::vector<float>& d1, const std::vector<float>& d2);

// The shots the cuts open, the last one ending at `duration`.
QList<Shot> shotsFor(const std::vector<double>& times, const std::vector<int>& cuts, double duration);

// The size frames are sampled at: 64 on the longer side, at least 8 on the
// shorter; 64 × 36 for a size that cannot be read.
QSize sampleSize(QSize stored);

// The longest clip examined, seconds.
inline constexpr double kLongestClip = 1800;

// What a pass over a video keeps: a small every quarter second and the
// moment it shows, and the container's duration.
struct Samples {
    std::vector<Small> smalls;
    std::vector<double> times;
    double duration = 0;
};

// The samples of the video at native `path`: its best video track decoded
// to its end, a frame taken when it is shown at least a quarter second
// after the last one taken (a frame without a time is passed over), scaled
// to sampleSize of the stored size. None when the file cannot be read to
// its end, is not 0 to 1800 s long (by its container) or yields no frame.
std::optional<Samples> sample(const QByteArray& path);

// The shots of the samples: compared inside their content box, cut by the
// rule of `cuts`.
QList<Shot> shotsOf(const Samples& samples);

// sample, then shotsOf.
std::optional<QList<Shot>> detect(const QByteArray& path);

// The same behind a one-entry cache keyed by the path and the file's
// modification time in whole seconds: an unchanged file is answered
// without being opened, a stored none too.
std::optional<QList<Shot>> shots(const QByteArray& path);

} // namespace tarnwick::ShotDetector
