#pragma once

#include "media/shots/ContentPrint.h"
#include "media/shots/ShotTypes.h"

#include <QImage>

#include <array>
#include <deque>
#include <optional>
#include <vector>

// The per-frame measures of the analysis pass, taken from frames handed in
// decoding order: a colour histogram and a grid of brightness per frame,
// the change, settle and back scores between them, and content prints twice
// a second and around each frame that may open a shot. Pure computation on
// pictures; any thread, one builder per pass.
namespace tarnwick::ShotDetect {

// What the measures compare of one frame.
struct FrameSignature {
    // 16 bins each of red, green and blue (value >> 4), each third summing
    // to 1; all 0 when no pixel was visited.
    std::array<float, 48> histogram{};
    // Mean brightness (0…1) of 18 rows × 32 columns of cells, row-major.
    std::array<float, 18 * 32> luma{};
    bool empty = true;
};

// The signature of a 32-bit frame whose bytes are blue, green, red and a
// fourth one (QImage::Format_RGB32 or ARGB32 on this byte order), from every
// second pixel of every second row.
FrameSignature signature(const QImage& frame);

// Half the summed difference of the histograms' thirds, at most 1; 0 when
// either is empty.
float colourDistance(const FrameSignature& a, const FrameSignature& b);

// change of frame i against i − 1: 0.6 × colour + 0.4 × min(1, 2.5 × the
// mean brightness difference of the cells), at most 1.
float changeScore(const FrameSignature& before, const FrameSignature& after);

// Whether frame i may open a shot, so the pass prints the frames around it:
// a change of at least 0.08 that stands out from the twelve frames before
// (their mean at most 0.01, or the change at least 1.5 times it).
bool isCandidate(const std::vector<float>& change, size_t i);

// Frames between periodic prints: about half a second, at least one.
int printStep(double fps);

class AnalysisBuilder {
public:
    explicit AnalysisBuilder(double fps, const ContentPrint& print = ContentPrint::standard());

    // The next frame, shown at `time` seconds.
    void add(double time, const QImage& frame);
    size_t count() const { return made_.times.size(); }

    // The measures of every frame added (at least one); `duration` is the
    // file's when above 0, else the last frame's time.
    Analysis finish(double duration);

private:
    std::optional<ContentPrint::Print> printOf(const QImage& picture) const;

    const ContentPrint& print_;
    const int step_;
    Analysis made_;
    // The signatures and pictures of the last three frames, newest last.
    std::deque<FrameSignature> signatures_;
    std::deque<QImage> pictures_;
    bool lastWasCandidate_ = false;
    std::optional<ContentPrint::Print> lastPeriodic_;
};

} // namespace tarnwick::ShotDetect
