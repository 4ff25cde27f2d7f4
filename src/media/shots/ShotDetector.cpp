/*
 * Finds the shots of a short clip from tiny pictures taken about every quarter second. The clip is
 * decoded on the calling thread while a second thread shrinks the frames taken, and both must
 * finish before the samples are used. One box without dark borders is then found for all the
 * pictures, each picture is reduced to a signature inside it, and distances one and two samples
 * apart decide where the cuts lie. The cuts become intervals that cover the whole duration. The
 * latest result is kept under a lock for the next call on the same file.
 */
#include "media/shots/ShotDetector.h"

#include "media/video/FrameReader.h"
#include "media/video/MediaInput.h"
#include "platform/threads/Handoff.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace tarnwick::ShotDetector {

namespace {

constexpr int kLongSide = 64;
constexpr double kSampleEvery = 0.25;
constexpr int kRows = 9;
constexpr int kColumns = 16;
// Frames taken but not yet scaled, each as large as the video.
constexpr size_t kTakenInFlight = 4;

using Frame = std::unique_ptr<AVFrame, FreeFrame>;

// A frame taken and the moment it shows.
struct Taken {
    // Owns its own reference to the decoded data, so the frame outlives the reader's next step and
    // can be freed on the scaling thread.
    Frame frame;
    double time = 0;
};

// The upper median: the element at count / 2 of the sorted values.
float upperMedian(std::vector<float> values)
{
    if (values.empty())
        return 0;
    // The values came by value, so sorting leaves the caller's list alone. Of four values the
    // third smallest is returned.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Reads four bytes a pixel in the order blue, green, red and one unused; stride is in bytes and
// may be larger than the row. Negative sizes count as 0 and give an empty picture.
Small small(const uchar* pixels, int width, int height, qsizetype stride)
{
    Small made;
    made.width = std::max(0, width);
    made.height = std::max(0, height);
    made.luma.resize(size_t(made.width) * made.height);
    made.bins.resize(made.luma.size());
    for (int y = 0; y < made.height; ++y) {
        const uchar* row = pixels + y * stride;
        for (int x = 0; x < made.width; ++x) {
            const int b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2];
            const size_t at = size_t(y) * made.width + x;
            made.luma[at] = quint8((587 * g + 114 * b + 299 * r) / 1000);
            // The top two bits of each channel make a number from 0 to 63, red highest and blue
            // lowest: red 200, green 100, blue 50 gives 48 + 4 + 0 = 52.
            made.bins[at] = quint8((b >> 6) | ((g >> 4) & 0x0C) | ((r >> 2) & 0x30));
        }
    }
    return made;
}

// Finds the part of the picture that is ever lit, so that black bars do not water down the
// distances. Every row and column keeps its brightest value over all samples, and so a single dark
// scene does not shrink the box.
std::optional<Box> contentBox(const std::vector<Small>& smalls)
{
    if (smalls.empty())
        return std::nullopt;
    const int width = smalls.front().width;
    const int height = smalls.front().height;
    std::vector<int> rows(size_t(std::max(0, height)), 0);
    std::vector<int> columns(size_t(std::max(0, width)), 0);
    for (const Small& one : smalls) {
        // The maxima are indexed by the first picture's size, so pictures of another size are left
        // out.
        if (one.width != width || one.height != height)
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int luma = one.luma[size_t(y) * width + x];
                rows[y] = std::max(rows[y], luma);
                columns[x] = std::max(columns[x], luma);
            }
    }
    const Box whole{0, 0, width - 1, height - 1};
    const auto bright = [](int luma) { return luma > 24; };
    const auto top = std::find_if(rows.begin(), rows.end(), bright);
    const auto left = std::find_if(columns.begin(), columns.end(), bright);
    if (top == rows.end() || left == columns.end())
        return whole;
    const int first = int(top - rows.begin());
    // Searching from the end gives the last bright row, inclusive: with rows 4 to 31 of 36 lit,
    // rend minus the iterator is 32 and last is 31.
    const int last = int(rows.rend() - std::find_if(rows.rbegin(), rows.rend(), bright)) - 1;
    const int firstColumn = int(left - columns.begin());
    const int lastColumn = int(columns.rend() - std::find_if(columns.rbegin(), columns.rend(), bright)) - 1;
    // A box under three tenths of either side is more likely a small bright spot in a dark clip
    // than a frame with bars, so the whole picture is used. Of 36 rows at least 11 must remain.
    if ((last - first + 1) * 10 >= 3 * height && (lastColumn - firstColumn + 1) * 10 >= 3 * width)
        return Box{firstColumn, first, lastColumn, last};
    return whole;
}

// Describes one picture inside the box by the share of each of the 64 colour bins and the mean
// brightness of 9 × 16 cells. The box edges are inclusive, and a box that is empty or reaches past
// the right or bottom edge gives all zeros.
Signature signature(const Small& one, const Box& box)
{
    Signature made{std::vector<float>(64, 0.0f), std::vector<float>(kRows * kColumns, 0.0f)};
    const int rows = box.bottom - box.top + 1;
    const int columns = box.right - box.left + 1;
    if (rows <= 0 || columns <= 0 || box.bottom >= one.height || box.right >= one.width)
        return made;
    std::vector<int> counts(made.luma.size(), 0);
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const size_t at = size_t(y) * one.width + x;
            made.hist[one.bins[at]] += 1;
            // Cells are counted from the box's corner, not the picture's: in a box of rows 4 to
            // 31, y = 18 gives 14 × 9 / 28, cell row 4.
            const int cell = std::min(kRows - 1, (y - box.top) * kRows / rows) * kColumns
                             + std::min(kColumns - 1, (x - box.left) * kColumns / columns);
            made.luma[cell] += float(one.luma[at]) / 255.0f;
            ++counts[cell];
        }
    for (float& share : made.hist)
        share /= float(rows * columns);
    for (size_t k = 0; k < made.luma.size(); ++k)
        if (counts[k] > 0)
            made.luma[k] /= float(counts[k]);
    return made;
}

// Gives 0 for equal signatures and 1 at most, half from colour and half from brightness. The bin
// shares differ by 2 in total at most, and the brightness half is full at a mean difference of
// 1/3. A colour sum of 0.8 and a mean of 0.1 give 0.2 + 0.15 = 0.35.
float distance(const Signature& a, const Signature& b)
{
    float colour = 0;
    for (size_t k = 0; k < a.hist.size() && k < b.hist.size(); ++k)
        colour += std::abs(a.hist[k] - b.hist[k]);
    float brightness = 0;
    const size_t cells = std::min(a.luma.size(), b.luma.size());
    for (size_t k = 0; k < cells; ++k)
        brightness += std::abs(a.luma[k] - b.luma[k]);
    const float mean = cells > 0 ? brightness / float(cells) : 0.0f;
    return 0.25f * colour + 0.5f * std::min(1.0f, 3.0f * mean);
}

// Returns the indices of the samples that open a new shot, ascending. d1[k] is the distance from
// sample k to k + 1 and d2[k] from k to k + 2, so the step into sample i is d1[i − 1]. Times must
// ascend.
std::vector<int> cuts(const std::vector<double>& times, const std::vector<float>& d1, const std::vector<float>& d2)
{
    const int n = int(times.size());
    const int c = int(d1.size());
    std::vector<int> found;
    if (n < 2)
        return found;
    double last = times[0];
    for (int i = 1; i < n && i - 1 < c; ++i) {
        const float w = d1[i - 1];
        std::vector<float> neighbours;
        // Up to seven steps on either side, leaving out the step itself and the ones next to it:
        // for i = 20 these are steps 11 to 17 and 21 to 27. The median keeps another cut nearby
        // from raising the level.
        for (int k = std::max(0, i - 9); k < std::min(i + 8, c); ++k)
            if (std::abs(k - (i - 1)) >= 2)
                neighbours.push_back(d1[k]);
        const float m = upperMedian(std::move(neighbours));
        bool peak = true;
        // The step must be at least as high as the two before and the two after it; equal steps
        // both count as peaks.
        for (int k = std::max(0, i - 3); k <= std::min(i + 1, c - 1); ++k)
            peak = peak && w >= d1[k];
        // A cut is one step; motion that builds up (a box growing across
        // the picture) tops a ramp of steps nearly as high, so below the
        // plain level the peak must be twice the steps beside it.
        float beside = i >= 2 ? d1[i - 2] : 0.0f;
        if (i < c)
            beside = std::max(beside, d1[i]);
        // With m = 0.05 and w = 0.3, a neighbouring step of 0.1 lets the cut pass, while one of
        // 0.2 would ask for more than 0.4. Above 0.42 neither the peak nor the surroundings
        // matter.
        const bool passes = w > 0.42f || (peak && w > 0.08f && w > 3 * m && w > 2 * beside);
        if (!passes)
            continue;
        // Samples i − 1 and i + 1 look alike, so sample i is a passing flash.
        if (i - 1 < int(d2.size()) && d2[i - 1] < 0.5f * w)
            continue;
        // Sample i looks like i − 2, so this step is only the return from a flash.
        if (i >= 2 && i - 2 < int(d2.size()) && d2[i - 2] < 0.5f * w)
            continue;
        // Counted from the first sample until a cut is found. The earlier of two close cuts stays,
        // whichever is stronger.
        if (times[i] - last < 0.4)
            continue;
        found.push_back(i);
        last = times[i];
    }
    return found;
}

// Turns cuts into shots that join end to end from 0 to the duration. The cuts are not sorted here
// and must come in ascending order, as cuts gives them; one at or past the duration is dropped
// because it would open a shot with no length.
QList<Shot> shotsFor(const std::vector<double>& times, const std::vector<int>& cuts, double duration)
{
    std::vector<double> bounds{0};
    for (const int cut : cuts)
        if (cut >= 0 && cut < int(times.size()) && times[cut] < duration)
            bounds.push_back(times[cut]);
    QList<Shot> made;
    for (size_t k = 0; k < bounds.size(); ++k)
        made.append({bounds[k], k + 1 < bounds.size() ? bounds[k + 1] : duration});
    return made;
}

// Keeps the shape with the longer side at 64 and the shorter at 8 or more: 1920 × 1080 gives 64 ×
// 36, 1080 × 1920 gives 36 × 64, and 3840 × 100 is held at 64 × 8. An unknown size is taken as 64
// × 36.
QSize sampleSize(QSize stored)
{
    const int w = std::abs(stored.width()), h = std::abs(stored.height());
    if (w <= 0 || h <= 0)
        return {kLongSide, 36};
    const int shorter = std::max(8, int(std::lround(64.0 * std::min(w, h) / std::max(std::max(w, h), 1))));
    return w >= h ? QSize(kLongSide, shorter) : QSize(shorter, kLongSide);
}

// Collects the small pictures and their times, or nothing when the file does not open, its length
// is unknown or too long, it has no video that can be decoded, reading breaks off or no picture
// results.
std::optional<Samples> sample(const QByteArray& path)
{
    std::optional<MediaInput> media = MediaInput::open(path);
    if (!media)
        return std::nullopt;
    AVFormatContext* format = media->format();
    // The container's own length: a stream's would let a long file through.
    const double duration =
        format->duration != AV_NOPTS_VALUE && format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0;
    // An unknown length became 0 above and is turned away here too, before a decoder is opened.
    if (!(std::isfinite(duration) && duration > 0 && duration <= kLongestClip))
        return std::nullopt;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return std::nullopt;
    AVStream& stream = *format->streams[index];
    const std::unique_ptr<AVCodecContext, FreeCodec> decoder = openDecoder(stream);
    if (!decoder)
        return std::nullopt;
    // At 64 pixels the deblocking cannot be seen, and leaving it out makes
    // the decoding, nearly all of the pass, a good deal quicker.
    decoder->skip_loop_filter = AVDISCARD_ALL;
    decoder->flags2 |= AV_CODEC_FLAG2_FAST;
    const QSize size = sampleSize({stream.codecpar->width, stream.codecpar->height});
    const double base = av_q2d(stream.time_base);
    const double start = format->start_time == AV_NOPTS_VALUE ? 0 : double(format->start_time) / AV_TIME_BASE;

    // The frames taken are scaled on a thread beside the decoding, which
    // their scaling from the full size would otherwise hold up.
    Samples taken;
    taken.duration = duration;
    Handoff<Taken> handoff(kTakenInFlight);
    // Until the join below, only this thread touches the pictures and times in taken, so they need
    // no lock.
    std::jthread scaling([&handoff, &taken, size] {
        std::unique_ptr<SwsContext, FreeScaler> scaler;
        std::vector<uchar> pixels(size_t(size.width()) * size.height() * 4);
        while (const std::optional<Taken> next = handoff.pop()) {
            const AVFrame& frame = *next->frame;
            // The call reuses the old context or frees it and makes another, so the pointer must
            // be released first, or it could be freed twice.
            scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                              AVPixelFormat(frame.format), size.width(), size.height(),
                                              AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
            uint8_t* const rows[4] = {pixels.data(), nullptr, nullptr, nullptr};
            const int strides[4] = {size.width() * 4, 0, 0, 0};
            if (scaler && sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides)
                              == size.height()) {
                // Picture and time are added together, only after a complete scaling, which keeps
                // the two lists matched by index. The pixel buffer can be reused because small has
                // already reduced it to its own arrays.
                taken.smalls.push_back(small(pixels.data(), size.width(), size.height(), strides[0]));
                taken.times.push_back(next->time);
            }
        }
    });
    // Declared after the thread, so it ends before the thread is joined.
    const auto ending = qScopeGuard([&handoff] { handoff.close(); });

    FrameReader reader(*media, stream, *decoder);
    // Starting at 0 passes over frames that show before the file's start.
    double next = 0;
    while (const AVFrame* frame = reader.next()) {
        const int64_t stamp = frame->best_effort_timestamp;
        const double time = double(stamp) * base - start;
        // Only the frames taken are converted.
        if (stamp == AV_NOPTS_VALUE || time < next || !frame->data[0] || frame->width <= 0 || frame->height <= 0)
            continue;
        // Counted from the frame just taken, not from a fixed grid: at 25 fps the frames at 0,
        // 0.28 and 0.56 s are taken.
        next = time + kSampleEvery;
        // A frame that cannot be held is passed over, its slot used up.
        if (Frame held{av_frame_clone(frame)})
            handoff.push({std::move(held), time});
    }
    handoff.close();
    // Only after the join are the pictures complete and may this thread read them.
    scaling.join();
    // The reading did not complete.
    if (reader.failure)
        return std::nullopt;
    if (taken.smalls.empty())
        return std::nullopt;
    return taken;
}

QList<Shot> shotsOf(const Samples& samples)
{
    // One box serves all the samples, since signatures from different boxes would differ even for
    // the same scene.
    const std::optional<Box> box = contentBox(samples.smalls);
    if (!box)
        return {};
    std::vector<Signature> signatures;
    signatures.reserve(samples.smalls.size());
    for (const Small& one : samples.smalls)
        signatures.push_back(signature(one, *box));
    // For n samples there are n − 1 single steps and n − 2 double ones. A lone sample has neither,
    // so no cut is found and the clip is one shot.
    std::vector<float> d1, d2;
    for (size_t k = 0; k + 1 < signatures.size(); ++k)
        d1.push_back(distance(signatures[k], signatures[k + 1]));
    for (size_t k = 0; k + 2 < signatures.size(); ++k)
        d2.push_back(distance(signatures[k], signatures[k + 2]));
    return shotsFor(samples.times, cuts(samples.times, d1, d2), samples.duration);
}

// An empty optional means the clip could not be sampled; a clip without cuts still gives a list
// with one shot.
std::optional<QList<Shot>> detect(const QByteArray& path)
{
    const std::optional<Samples> samples = sample(path);
    if (!samples)
        return std::nullopt;
    return shotsOf(*samples);
}

// Remembers the last answer only, so switching between two files detects anew each time. A failed
// detection is remembered as well and is not tried again while the key stays the same.
std::optional<QList<Shot>> shots(const QByteArray& path)
{
    struct Entry {
        QByteArray key;
        std::optional<QList<Shot>> shots;
    };
    static std::mutex lock;
    static std::optional<Entry> cached;

    struct statx facts {};
    // The modification time is part of the key, so a file changed since then is read anew; when it
    // cannot be asked for, 0 stands in and the path alone decides.
    const qint64 changed =
        ::statx(AT_FDCWD, path.constData(), 0, STATX_MTIME, &facts) == 0 ? qint64(facts.stx_mtime.tv_sec) : 0;
    const QByteArray key = path + '|' + QByteArray::number(changed);
    {
        const std::lock_guard hold(lock);
        if (cached && cached->key == key)
            return cached->shots;
    }
    // Runs without the lock, so a long decode does not hold up other callers. Two calls at once
    // may both do the work, and the one that finishes last is kept.
    std::optional<QList<Shot>> found = detect(path);
    const std::lock_guard hold(lock);
    cached = Entry{key, found};
    return found;
}

} // namespace tarnwick::ShotDetector
