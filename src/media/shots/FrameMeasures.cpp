/*
 * Measures frames one by one and gathers the arrays that the choice of cuts reads. Each added
 * frame is reduced to a histogram and a brightness grid and compared with up to three frames
 * before it, which also fills in scores of earlier frames that had to wait for their successors.
 * Content prints cost more, so they are made only at a fixed step and around frames whose change
 * stands out. Frames must be added in the order they show, and finishing comes last because it
 * moves the result out of the builder.
 */
#include "media/shots/FrameMeasures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tarnwick::ShotDetect {

namespace {

constexpr int kRows = 18;
constexpr int kColumns = 32;
// The comparisons in add reach back three frames at most.
constexpr size_t kKeptFrames = 3;

} // namespace

FrameSignature signature(const QImage& frame)
{
    FrameSignature made;
    const int width = frame.width();
    const int height = frame.height();
    // The pixels are read as four bytes each, so other depths give an empty signature, which the
    // distances below count as no change.
    if (width <= 0 || height <= 0 || frame.depth() != 32)
        return made;
    std::array<int, 48> bins{};
    std::array<float, kRows * kColumns> sums{};
    std::array<int, kRows * kColumns> visits{};
    int visited = 0;
    for (int y = 0; y < height; y += 2) {
        const uchar* row = frame.constScanLine(y);
        const int cellRow = std::min(kRows - 1, y * kRows / height);
        for (int x = 0; x < width; x += 2) {
            const uchar* pixel = row + 4 * x;
            const int b = pixel[0], g = pixel[1], r = pixel[2];
            ++bins[r >> 4];
            ++bins[16 + (g >> 4)];
            ++bins[32 + (b >> 4)];
            // In a 256 × 144 frame the pixel x = 200, y = 100 falls in column 25 of row 12, cell
            // 409.
            const int cell = cellRow * kColumns + std::min(kColumns - 1, kColumns * x / std::max(1, width));
            // The weights add up to 256 and 256 × 255 = 65280, so white gives 1.
            sums[cell] += float(54 * r + 183 * g + 19 * b) / 65280.0f;
            ++visits[cell];
            ++visited;
        }
    }
    if (visited == 0)
        return made;
    made.empty = false;
    for (size_t k = 0; k < bins.size(); ++k)
        made.histogram[k] = float(bins[k]) / float(visited);
    for (size_t k = 0; k < sums.size(); ++k)
        made.luma[k] = visits[k] > 0 ? sums[k] / float(visits[k]) : 0.0f;
    return made;
}

float colourDistance(const FrameSignature& a, const FrameSignature& b)
{
    if (a.empty || b.empty)
        return 0;
    float sum = 0;
    for (size_t k = 0; k < a.histogram.size(); ++k)
        sum += std::abs(a.histogram[k] - b.histogram[k]);
    // Each third can differ by 2 at most, so 6 is the largest sum. Black against pure red differs
    // only in the red third and gives 1/3.
    return std::min(sum / 6.0f, 1.0f);
}

float changeScore(const FrameSignature& before, const FrameSignature& after)
{
    float lumaTerm = 0;
    if (!before.empty && !after.empty) {
        float sum = 0;
        for (size_t k = 0; k < before.luma.size(); ++k)
            sum += std::abs(before.luma[k] - after.luma[k]);
        // A mean difference of 0.4 already fills this term. With a mean of 0.2 and a colour
        // distance of 0.5 the score is 0.3 + 0.2 = 0.5.
        lumaTerm = std::min(1.0f, 2.5f * sum / float(before.luma.size()));
    }
    return std::min(1.0f, 0.6f * colourDistance(before, after) + 0.4f * lumaTerm);
}

bool isCandidate(const std::vector<float>& change, size_t i)
{
    if (i == 0 || i >= change.size() || change[i] < 0.08f)
        return false;
    // Frame 0 is left out, as its change is a filler: i = 20 averages frames 8 to 19, i = 5 only 1
    // to 4. Frame 1 has nothing to be compared with and passes on its size alone.
    const size_t first = i > 12 ? i - 12 : 1;
    if (first >= i)
        return true;
    const float mean = std::accumulate(change.begin() + qsizetype(first), change.begin() + qsizetype(i), 0.0f)
                       / float(i - first);
    return mean <= 0.01f || change[i] >= 1.5f * mean;
}

// 25 fps gives 13 frames; a rate of 0 counts as 1 fps and gives 1.
int printStep(double fps) { return std::max(1, int(std::lround(std::max(fps, 1.0) / 2))); }

// The print is held by reference and must outlive the builder.
AnalysisBuilder::AnalysisBuilder(double fps, const ContentPrint& print) : print_(print), step_(printStep(fps))
{
    made_.fps = fps;
}

std::optional<ContentPrint::Print> AnalysisBuilder::printOf(const QImage& picture) const
{
    return picture.isNull() ? std::nullopt : print_.make(picture);
}

void AnalysisBuilder::add(double time, const QImage& frame)
{
    const size_t i = made_.times.size();
    made_.times.push_back(time);
    FrameSignature current = signature(frame);
    // Taken before the current frame joins the deque, so before(1) is the previous frame; k must
    // not exceed the frames held, which the tests on i below ensure.
    const size_t held = signatures_.size();
    // signatures_[held - k] is frame i − k.
    const auto before = [&](size_t k) -> const FrameSignature& { return signatures_[held - k]; };

    made_.change.push_back(i == 0 ? 0.0f : changeScore(before(1), current));
    // A provisional 1, lowered once the next two frames arrive. When frame 10 is a flash, frames 9
    // and 11 look alike and settle[10] drops to about 0; a flash of two frames shows between 9 and
    // 12.
    made_.settle.push_back(1.0f);
    if (i >= 2)
        made_.settle[i - 1] = colourDistance(before(2), current);
    if (i >= 3)
        made_.settle[i - 2] = std::min(made_.settle[i - 2], colourDistance(before(3), current));
    if (i < 2)
        made_.back.push_back(1.0f);
    else if (i == 2)
        made_.back.push_back(colourDistance(before(2), current));
    else
        made_.back.push_back(std::min(colourDistance(before(2), current), colourDistance(before(3), current)));

    // Across the frame before, when it may open a shot: the frame before it
    // and this one, which a cut puts on its two sides.
    if (lastWasCandidate_ && pictures_.size() == kKeptFrames) {
        // The deque still ends at frame i − 1, so its front is i − 3: for i = 10, the prints of
        // frames 7 and 10 are stored under frame 9.
        const std::optional<ContentPrint::Print> oldest = printOf(pictures_.front());
        const std::optional<ContentPrint::Print> now = printOf(frame);
        if (oldest && now)
            if (const std::optional<float> distance = print_.distance(*oldest, *now))
                made_.cutDistance[int(i - 1)] = *distance;
    }
    // Set only after the block above has used the previous frame's answer.
    lastWasCandidate_ = isCandidate(made_.change, i);

    if (i % size_t(step_) == 0) {
        if (std::optional<ContentPrint::Print> periodic = printOf(frame)) {
            // Each distance belongs to the gap between two neighbouring print times, so there is
            // one fewer of them; the 0 for a failed comparison keeps the two lists in step.
            if (lastPeriodic_)
                made_.printDistance.push_back(print_.distance(*lastPeriodic_, *periodic).value_or(0.0f));
            made_.printTimes.push_back(time);
            lastPeriodic_ = std::move(periodic);
        }
    }

    signatures_.push_back(std::move(current));
    pictures_.push_back(frame);
    while (signatures_.size() > kKeptFrames) {
        signatures_.pop_front();
        pictures_.pop_front();
    }
}

Analysis AnalysisBuilder::finish(double duration)
{
    const size_t n = made_.times.size();
    // The last frames have too few successors for the settle rule.
    for (size_t o = std::max<size_t>(n, 3) - 2; o < n; ++o)
        made_.settle[o] = std::max(made_.settle[o], made_.change[o]);
    // Without frames there is no last time to fall back on, so the duration is passed on as given.
    made_.duration = duration > 0 || n == 0 ? duration : made_.times.back();
    return std::move(made_);
}

} // namespace tarnwick::ShotDetect
