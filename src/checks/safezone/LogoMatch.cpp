/*
 * Finds a logo of unknown size in a gray picture by normalised cross-correlation, computed through
 * Fourier transforms, and confirms the place by colour. prepare() crops the logo to its opaque
 * part and makes one transformed template per plausible width; this depends on the plane's size
 * but not its content, so the result can serve many frames. find() transforms a plane of that same
 * size once, correlates it with all templates in parallel, and returns the strongest peak whose
 * colours fit. Templates are kept in two parts, so that several background levels behind a
 * transparent logo are scored from one transform.
 */
#include "checks/safezone/LogoMatch.h"

#include <QPainter>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tarnwick::LogoMatch {
namespace {

constexpr int kOpaqueAlpha = 24;    // above it a pixel belongs to the logo
constexpr int kSampleAlpha = 160;   // above it a pixel gives a colour sample
// 24 columns by 12 rows give at most 288 samples, whatever the logo's size.
constexpr int kSampleColumns = 24;
constexpr int kSampleRows = 12;
constexpr int kBorder = 6;          // around a template, so its smoothing sees the background
constexpr int kSmallestWidth = 14;
constexpr int kSmallestHeight = 8;
// Compared with the mean squared deviation, so it stands for a standard deviation of 0.006.
constexpr float kFlatEnergy = 3.6e-5f;     // per template pixel
// Also a mean square: a standard deviation of 0.001 within the window.
constexpr double kFlatSpread = 1e-6;       // per window pixel
constexpr float kCandidateScore = 0.6f;
constexpr std::size_t kCandidatesPerScale = 3;
// Mean difference per channel, with channels running from 0 to 1, so 0.2 is 51 steps out of 255.
constexpr float kColourDistance = 0.2f;
// Weights between the logo over black (0) and over white (1); each one stands for a gray
// background.
constexpr std::array<float, 5> kBackgrounds{0, 0.25f, 0.5f, 0.75f, 1};
// The unscaled forward and inverse transforms multiply a correlation by
// the grid's cell count.
constexpr float kGridCells = float(kGridSide) * float(kGridSide);

// 0.06 × 1.12^k for k = 0…20, each kept while at most 0.6 of the plane's
// width.
const std::vector<double>& widthFactors()
{
    // A function-local static is built once, on first use, even when several threads arrive
    // together.
    static const std::vector<double> factors = [] {
        std::vector<double> made;
        // The last step is 0.06 × 9.646, about 0.579, so with these numbers all 21 factors pass
        // the limit.
        for (int k = 0; k <= 20; ++k)
            if (const double factor = 0.06 * std::pow(1.12, k); factor <= 0.6)
                made.push_back(factor);
        return made;
    }();
    return factors;
}

// What the rest needs of the logo: the picture for the templates, and colours at positions given
// as fractions of the crop, which hold at any drawn size.
struct Opaque {
    QImage crop;  // premultiplied, its transparency kept
    std::vector<Sample> samples;
};

// Finds the bounding box of the visible pixels, samples colours inside it and cuts it out. Gives
// nothing for a null image or one without a pixel above kOpaqueAlpha.
std::optional<Opaque> opaquePart(const QImage& logo)
{
    if (logo.isNull() || logo.width() <= 0 || logo.height() <= 0)
        return std::nullopt;
    // This format fixes the byte order as red, green, blue, alpha on every platform, which the
    // indexing by 4 * x + 3 below relies on.
    const QImage pixels = logo.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        return std::nullopt;
    // The box starts inside out, so the first visible pixel sets all four edges, and a right edge
    // still at -1 means none was found.
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x)
            if (row[4 * x + 3] > kOpaqueAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return std::nullopt;
    const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
    Opaque made;
    for (int k = 0; k < kSampleRows; ++k) {
        // Samples sit at cell centres, so v stays below 1 and the row inside the box. For a box
        // 100 pixels high the first is row 4 (0.042 × 100) and the last row 95.
        const double v = (k + 0.5) / kSampleRows;
        const uchar* row = pixels.constScanLine(top + int(std::floor(v * boxHeight)));
        for (int l = 0; l < kSampleColumns; ++l) {
            const double u = (l + 0.5) / kSampleColumns;
            const uchar* pixel = row + 4 * (left + int(std::floor(u * boxWidth)));
            // Fainter pixels would show much of the background in the frame, so their own colour
            // proves little. The list may end up empty; find() then goes without the colour test.
            if (pixel[3] <= kSampleAlpha)
                continue;
            // The channels are premultiplied, so dividing by alpha restores the plain colour from
            // 0 to 1: a stored 100 with alpha 200 gives 0.5.
            const float alpha = pixel[3];
            made.samples.push_back({float(u), float(v), pixel[0] / alpha, pixel[1] / alpha, pixel[2] / alpha});
        }
    }
    made.crop = pixels.copy(left, top, boxWidth, boxHeight);
    if (made.crop.isNull())
        return std::nullopt;
    return made;
}

// The gray template of the logo drawn at w × h over an opaque background,
// cut from the plane of a canvas with a border, row by row.
std::optional<std::vector<float>> templateOver(const QImage& crop, int w, int h, Qt::GlobalColor background)
{
    QImage canvas(w + 2 * kBorder, h + 2 * kBorder, QImage::Format_RGB32);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(background);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(kBorder, kBorder, w, h), crop);
    }
    const std::optional<TemplateMatch::Plane> plane =
        TemplateMatch::grayPlane(canvas, 0, canvas.width(), canvas.height(), false);
    if (!plane)
        return std::nullopt;
    std::vector<float> inner;
    inner.reserve(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Skips the border: the row for y = 0 starts at kBorder full rows plus kBorder pixels into
        // the plane.
        const float* row = plane->values.data() + std::size_t(y + kBorder) * std::size_t(plane->width) + kBorder;
        inner.insert(inner.end(), row, row + w);
    }
    return inner;
}

// With a template that sums to zero, a window's own average brightness drops out of the
// correlation, so the plane needs no such correction. The values must not be empty.
void removeMean(std::vector<float>& values)
{
    double sum = 0;
    for (float value : values)
        sum += value;
    const float mean = float(sum / double(values.size()));
    for (float& value : values)
        value -= mean;
}

// Builds the template for one size, or nothing if drawing fails or it is too flat to match. It
// keeps the logo over black (a) and the difference from white to black (d), each with its mean
// removed, plus the sums needed to norm any mixture of them.
std::optional<Scale> scaleOf(const QImage& crop, int w, int h)
{
    const std::optional<std::vector<float>> black = templateOver(crop, w, h, Qt::black);
    std::optional<std::vector<float>> white = templateOver(crop, w, h, Qt::white);
    if (!black || !white)
        return std::nullopt;
    std::vector<float> a = *black;
    std::vector<float>& d = *white;
    // Blending is linear in the background, so the logo over level t is a + t × d. A pixel of 0.4
    // over black and 0.9 over white has d = 0.5, and over 0.5 it shows 0.65.
    for (std::size_t index = 0; index < d.size(); ++index)
        d[index] -= a[index];
    removeMean(a);
    removeMean(d);
    // These give the energy at any level without another pass over the pixels: the squared norm of
    // a + t × d is P + 2tQ + t²R.
    double P = 0, Q = 0, R = 0;
    for (std::size_t index = 0; index < a.size(); ++index) {
        P += double(a[index]) * a[index];
        Q += double(a[index]) * d[index];
        R += double(d[index]) * d[index];
    }
    // Written as a negation so that a NaN is turned away as well.
    if (!(float(P) / float(w * h) > kFlatEnergy))
        return std::nullopt;
    cv::Mat grid(kGridSide, kGridSide, CV_32FC2, cv::Scalar(0, 0));
    for (int y = 0; y < h; ++y) {
        auto* row = grid.ptr<cv::Vec2f>(y);
        // One complex grid carries both parts, a as the real and d as the imaginary channel, so a
        // single transform serves both. The cells outside the template stay zero.
        for (int x = 0; x < w; ++x)
            row[x] = {a[std::size_t(y) * std::size_t(w) + std::size_t(x)], d[std::size_t(y) * std::size_t(w) + std::size_t(x)]};
    }
    Scale made{w, h, float(P), float(Q), float(R), {}};
    // The last argument tells the transform that only the first h rows hold data, which spares it
    // the empty ones.
    cv::dft(grid, made.spectrum, 0, h);
    // Has to match the layout of the plane's spectrum in Correlation, since the two are multiplied
    // cell by cell. Transposing in place works because the grid is square.
    cv::transpose(made.spectrum, made.spectrum);
    return made;
}

struct Candidate {
    int x = 0;
    int y = 0;
    float score = 0;
};

// At most three places per width, a place near one already held (within
// half the template each way) improving it instead of joining.
void offer(std::vector<Candidate>& list, const Candidate& candidate, int w, int h)
{
    // The list is kept best first, so its last entry is the one to beat once it is full. This
    // rejects most offers before any search or sort.
    if (list.size() == kCandidatesPerScale && !(candidate.score > list.back().score))
        return;
    if (list.empty()) {
        list.push_back(candidate);
        return;
    }
    // For a 40 × 20 template, a place fewer than 20 columns and fewer than 10 rows away counts as
    // the same find.
    const auto near = std::find_if(list.begin(), list.end(), [&](const Candidate& held) {
        return std::abs(held.x - candidate.x) < w / 2 && std::abs(held.y - candidate.y) < h / 2;
    });
    if (near == list.end())
        list.push_back(candidate);
    else if (candidate.score > near->score)
        *near = candidate;
    // Restores the order the first test relies on; the stable sort leaves earlier places ahead on
    // equal scores. A fourth entry may exist until the cut below.
    std::stable_sort(list.begin(), list.end(), [](const Candidate& one, const Candidate& other) { return one.score > other.score; });
    if (list.size() > kCandidatesPerScale)
        list.pop_back();
}

// Holds what all template sizes share for one plane: its spectrum and the running sums of values
// and squares. The constructor does this costly part once; candidates() then adds the places for
// one size.
class Correlation {
public:
    explicit Correlation(const TemplateMatch::Plane& plane) : width_(plane.width), height_(plane.height)
    {
        // The matrix wraps the plane's memory without copying and asks for a mutable pointer,
        // though the values are only read. The plane must outlive this constructor, but not the
        // object.
        const cv::Mat values(plane.height, plane.width, CV_32F, const_cast<float*>(plane.values.data()));
        // Sums are kept in double, as a window's total is the small difference of large ones. Both
        // tables have one extra row and column of zeros at the top and left.
        cv::integral(values, sums_, squares_, CV_64F, CV_64F);
        cv::Mat grid(kGridSide, kGridSide, CV_32FC2, cv::Scalar(0, 0));
        for (int y = 0; y < plane.height; ++y) {
            const float* from = values.ptr<float>(y);
            auto* row = grid.ptr<cv::Vec2f>(y);
            for (int x = 0; x < plane.width; ++x)
                row[x][0] = from[x];
        }
        cv::dft(grid, grid, 0, plane.height);
        cv::transpose(grid, spectrum_);
    }

    // Const, its work grids its own: several widths may be searched at once.
    void candidates(const Scale& scale, std::vector<TemplateMatch::Peak>& peaks) const
    {
        // The last places at which the template still lies wholly inside the plane. As the plane
        // fits the grid, these are free of the transform's wrap-around.
        const int lastRow = height_ - scale.h, lastColumn = width_ - scale.w;
        cv::Mat product;       // the spectra's product, transposed, then inverted along its rows
        cv::Mat correlations;  // the rows of windows inside the plane
        // Both transforms are transposed, so their product is too: the
        // inverse runs along every column, then along only the rows of
        // windows inside the plane.
        cv::mulSpectrums(spectrum_, scale.spectrum, product, 0, true);
        // The rows here are the picture's columns. For a plane 270 high and a template 30 high,
        // 241 results per column are kept for the second inverse.
        cv::dft(product, product, cv::DFT_INVERSE | cv::DFT_ROWS);
        cv::transpose(product.colRange(0, lastRow + 1), correlations);
        cv::dft(correlations, correlations, cv::DFT_INVERSE | cv::DFT_ROWS);
        // The template's norm at each background level; a level whose
        // energy is not positive is never scored. Dividing by the norms
        // here and by the window's spread once per place gives each
        // place's best level with one root.
        std::array<float, kBackgrounds.size()> inverseNorms{};
        bool anyLevel = false;
        for (std::size_t t = 0; t < kBackgrounds.size(); ++t) {
            const double level = kBackgrounds[t];
            // The squared norm of a + level × d, from the three stored sums.
            const double energy = double(scale.P) + 2 * level * double(scale.Q) + level * level * double(scale.R);
            inverseNorms[t] = energy > 0 ? float(1 / std::sqrt(energy)) : 0;
            anyLevel = anyLevel || energy > 0;
        }
        if (!anyLevel)
            return;
        const double pixels = double(scale.w) * double(scale.h);
        std::vector<Candidate> list;
        for (int y = 0; y <= lastRow; ++y) {
            const double* sumsAbove = sums_.ptr<double>(y);
            const double* sumsBelow = sums_.ptr<double>(y + scale.h);
            const double* squaresAbove = squares_.ptr<double>(y);
            const double* squaresBelow = squares_.ptr<double>(y + scale.h);
            const auto* row = correlations.ptr<cv::Vec2f>(y);
            for (int x = 0; x <= lastColumn; ++x) {
                const int end = x + scale.w;
                // Four corners give the sum over any window: all up to the lower right, less the
                // parts to the left and above, plus the corner subtracted twice.
                const double sum = sumsBelow[end] - sumsBelow[x] - sumsAbove[end] + sumsAbove[x];
                const double squares = squaresBelow[end] - squaresBelow[x] - squaresAbove[end] + squaresAbove[x];
                // The window's sum of squared deviations from its own mean: for the values 1 and 3
                // it is 10 - 16 / 2 = 2.
                const double spread = squares - sum * sum / pixels;
                // A nearly even window has no pattern to compare. Skipping it also keeps rounding
                // from putting zero or a negative number under the root below.
                if (!(spread > pixels * kFlatSpread))
                    continue;
                const float withA = row[x][0] / kGridCells;
                // The product was taken with the template's spectrum conjugated, which turns a + i
                // × d into a - i × d, so the share of d arrives with its sign reversed.
                const float withD = -row[x][1] / kGridCells;
                float best = -std::numeric_limits<float>::infinity();
                for (std::size_t t = 0; t < kBackgrounds.size(); ++t)
                    if (inverseNorms[t] > 0)
                        best = std::max(best, (withA + kBackgrounds[t] * withD) * inverseNorms[t]);
                // The spread is the same for every level, so it can be applied after the best is
                // chosen. The result is a correlation coefficient, near 1 for a perfect match.
                const float score = best * float(1 / std::sqrt(spread));
                if (score > kCandidateScore)
                    offer(list, {x, y, score}, scale.w, scale.h);
            }
        }
        // Places leave as fractions of the plane, so they fit the frame at any resolution: column
        // 48 of 480 becomes 0.1.
        for (const Candidate& held : list)
            peaks.push_back({held.score, QRectF(double(held.x) / width_, double(held.y) / height_,
                                                double(scale.w) / width_, double(scale.h) / height_)});
    }

private:
    int width_;
    int height_;
    cv::Mat sums_;
    cv::Mat squares_;
    cv::Mat spectrum_;      // the plane's, transposed
};

// Whether the frame's colours under the peak's samples are the logo's.
bool coloursMatch(const QImage& frame, const std::vector<Sample>& samples, const QRectF& rect)
{
    const int width = frame.width(), height = frame.height();
    float total = 0;
    for (const Sample& sample : samples) {
        // Maps a sample from the logo's box to the frame; the clamp catches positions that
        // rounding pushes over the edge.
        const int x = std::clamp(int((rect.x() + sample.u * rect.width()) * width), 0, width - 1);
        const int y = std::clamp(int((rect.y() + sample.v * rect.height()) * height), 0, height - 1);
        // Reads whole 32-bit pixels, so the frame has to be in a format such as the RGB32 that
        // drawnAt() makes.
        const QRgb pixel = reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x];
        total += (std::abs(qRed(pixel) / 255.0f - sample.r) + std::abs(qGreen(pixel) / 255.0f - sample.g)
                  + std::abs(qBlue(pixel) / 255.0f - sample.b))
            / 3;
    }
    // The average over all samples decides, so a few covered spots do not spoil a match. The
    // caller must pass at least one sample.
    return total / float(samples.size()) <= kColourDistance;
}

// Scales the whole frame to the plane's size, so the peaks' fractions point at the same places in
// both. A null result means there is nothing to compare.
QImage drawnAt(const QImage& frame, int width, int height)
{
    if (frame.isNull())
        return {};
    QImage canvas(width, height, QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width, height), frame);
    return canvas;
}

} // namespace

// The costly, reusable half of the search. Gives nothing when the logo has no visible part, the
// plane is empty or larger than the transform grid, or no size yields a usable template.
std::optional<Prepared> prepare(const QImage& logo, int width, int height)
{
    std::optional<Opaque> opaque = opaquePart(logo);
    if (!opaque || width <= 0 || height <= 0 || width > kGridSide || height > kGridSide)
        return std::nullopt;
    const double aspect = double(opaque->crop.width()) / double(opaque->crop.height());
    std::vector<std::pair<int, int>> sizes;
    for (double factor : widthFactors()) {
        // Both sides come from the unrounded width, so rounding is not applied twice. For a plane
        // 480 wide and an aspect of 2, the factor 0.06 gives 28.8 and 14.4, thus 29 × 14. At 200
        // wide it gives 12, which is too small and left out.
        const int w = int(std::round(factor * width));
        const int h = int(std::round(factor * width / aspect));
        if (w >= kSmallestWidth && h >= kSmallestHeight && w <= width && h <= height)
            sizes.emplace_back(w, h);
    }
    // Each width's transform is a grid of its own, and a one-off match
    // waits for all of them: they are made side by side.
    std::vector<std::optional<Scale>> made(sizes.size());
    // Each index writes to its own slot, so no lock is needed and the sizes stay in ascending
    // order whichever finishes first.
    cv::parallel_for_(cv::Range(0, int(sizes.size())), [&](const cv::Range& range) {
        for (int index = range.start; index < range.end; ++index)
            made[std::size_t(index)] = scaleOf(opaque->crop, sizes[std::size_t(index)].first, sizes[std::size_t(index)].second);
    });
    Prepared prepared{width, height, {}, std::move(opaque->samples)};
    // Sizes that gave no template leave an empty slot and are dropped here.
    for (std::optional<Scale>& scale : made)
        if (scale)
            prepared.scales.push_back(std::move(*scale));
    if (prepared.scales.empty())
        return std::nullopt;
    return prepared;
}

// Returns the best place whose colours agree, or nothing. The plane must have exactly the size
// given to prepare(), because the template sizes were derived from it; a mismatch ends the search
// at once.
std::optional<TemplateMatch::Peak> find(const Prepared& prepared, const TemplateMatch::Plane& plane, const QImage& frame)
{
    if (prepared.w != plane.width || prepared.h != plane.height || prepared.w <= 0 || prepared.h <= 0
        || plane.values.size() != std::size_t(plane.width) * std::size_t(plane.height))
        return std::nullopt;
    const Correlation correlation(plane);
    // The widths are searched side by side, each into a list of its own,
    // joined smallest width first as a search one by one would find them.
    std::vector<std::vector<TemplateMatch::Peak>> found(prepared.scales.size());
    cv::parallel_for_(cv::Range(0, int(prepared.scales.size())), [&](const cv::Range& range) {
        for (int index = range.start; index < range.end; ++index)
            correlation.candidates(prepared.scales[std::size_t(index)], found[std::size_t(index)]);
    });
    std::vector<TemplateMatch::Peak> peaks;
    for (const std::vector<TemplateMatch::Peak>& some : found)
        peaks.insert(peaks.end(), some.begin(), some.end());
    // Stable, so on equal scores the smaller width, which was joined first, stays in front.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const TemplateMatch::Peak& one, const TemplateMatch::Peak& other) { return one.score > other.score; });
    if (peaks.empty())
        return std::nullopt;
    if (prepared.samples.empty())
        return peaks.front();
    // The frame is scaled only once there are peaks to test, so pictures without a candidate skip
    // this cost.
    const QImage colours = drawnAt(frame, plane.width, plane.height);
    // Without a usable frame the colours cannot be checked, and the strongest gray match is
    // returned as it is.
    if (colours.isNull())
        return peaks.front();
    // Tried from the best score down, so a weaker place can win when a stronger one has the right
    // shape in the wrong colours.
    for (const TemplateMatch::Peak& peak : peaks)
        if (coloursMatch(colours, prepared.samples, peak.rect))
            return peak;
    return std::nullopt;
}

} // namespace tarnwick::LogoMatch
