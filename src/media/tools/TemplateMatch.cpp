/*
 * Finds where and at what size a template picture lies in a gray plane, and compares pictures by
 * coarse colour. Template and searched picture go through the same grayPlane() filters, so their
 * values can be correlated directly. find() renders the template at a ladder of sizes, lets Search
 * score each position through Fourier transforms and area sums, then repeats this for a few sizes
 * around the winner. The colour functions work apart from that search, on the pictures themselves,
 * and can check a rect it returned.
 */
#include "media/tools/TemplateMatch.h"

#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnwick::TemplateMatch {
namespace {

// Cut from each side of a rendered template. It is wider than the 5-pixel reach of
// subtractLocalMean(), so no value that is kept had its averaging window clipped by the template's
// edge.
constexpr int kMargin = 6;
// Together with the margins this makes 16 + 2 * 6 = 28 pixels the least width and height of a
// rendered template.
constexpr int kMinimumCore = 16;
constexpr int kSmallestPlane = 16;
constexpr int kLargestPlane = 256;
constexpr float kMinimumEnergy = 3.6e-5f;  // per core pixel
constexpr double kMinimumVariance = 1e-6;  // per core pixel
// Factors on the winning ladder scale. Ladder steps are 5 % apart, so 2.5 % either way covers
// about half a step; 1.0 is absent because that size has already been scored.
constexpr std::array<double, 4> kRefinements{0.975, 0.9875, 1.0125, 1.025};

// Sizes from 1 down to 0.95 to the power 31, about 0.204, largest first. The static is filled on
// first use, which C++ makes safe between threads.
const std::array<double, 32>& ladder()
{
    static const std::array<double, 32> scales = [] {
        std::array<double, 32> made{};
        for (int k = 0; k < 32; ++k)
            made[k] = std::pow(0.95, k);
        return made;
    }();
    return scales;
}

int rounded(double value)
{
    return int(std::round(value));
}

// The image drawn stretched to width × height on opaque black, so what is
// transparent stays black.
QImage drawn(const QImage& image, int width, int height, QImage::Format format)
{
    // A null canvas, as when its memory cannot be had, is reported as a null image too, so callers
    // test only the result.
    if (image.isNull() || width <= 0 || height <= 0)
        return {};
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::black);
    {
        // The inner block ends the painter before the canvas is converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), image);
    }
    return canvas.convertToFormat(format);
}

// A template rendered and cut to its core, mean-free.
struct Template {
    int width = 0;   // the core's
    int height = 0;
    std::vector<float> values;
    // Sum of the squared mean-free values, the template's half of the normalisation in
    // Search::take().
    float energy = 0;
    int fullWidth = 0;  // as rendered, margin included
    int fullHeight = 0;
    // Relative to the largest size that fits the plane, not to the template image's own pixels.
    double scale = 0;
};

// `fitted` is the full width at scale 1. With aspect 2, fitted 256 and scale 0.95 the template is
// rendered at 243 × 122 and its core is 231 × 110. None means that this size is skipped, not that
// the search fails.
std::optional<Template> prepared(const QImage& image, double aspect, double fitted, double scale, int planeWidth,
                                 int planeHeight)
{
    const int fullWidth = rounded(scale * fitted);
    const int fullHeight = rounded(scale * fitted / aspect);
    // Refining can ask for a scale above 1, and a size that then passes the plane is dropped here.
    // Search relies on this: each template it gets fits at one place at least.
    if (fullWidth - 2 * kMargin < kMinimumCore || fullHeight < kMinimumCore + 2 * kMargin || fullWidth > planeWidth
        || fullHeight > planeHeight)
        return std::nullopt;
    // With `fit` false the side limit is not read, so 0 will do.
    const std::optional<Plane> rendered = grayPlane(image, 0, fullWidth, fullHeight, false);
    if (!rendered)
        return std::nullopt;
    Template made{fullWidth - 2 * kMargin, fullHeight - 2 * kMargin, {}, 0, fullWidth, fullHeight, scale};
    made.values.reserve(std::size_t(made.width) * std::size_t(made.height));
    double sum = 0;
    for (int y = 0; y < made.height; ++y)
        for (int x = 0; x < made.width; ++x) {
            const float value = rendered->values[std::size_t(y + kMargin) * std::size_t(fullWidth) + std::size_t(x + kMargin)];
            made.values.push_back(value);
            sum += value;
        }
    // With the mean taken out, the values sum to zero and the mean of the picture under them drops
    // out of the correlation. take() can therefore use the plain product sum without correcting it
    // for each place.
    const float mean = float(sum / double(made.values.size()));
    double energy = 0;
    for (float& value : made.values) {
        value -= mean;
        energy += double(value) * double(value);
    }
    made.energy = float(energy);
    // Drops a template that is nearly flat, whose score would be mostly noise, and keeps the
    // divisor in take() above zero.
    if (made.energy / float(made.values.size()) <= kMinimumEnergy)
        return std::nullopt;
    return made;
}

// Summed-area tables of the plane's values and squares.
struct AreaSums {
    int stride = 0;
    std::vector<double> sums;
    std::vector<double> squares;

    // The tables have one more row and column than the plane, left at zero, so that a window
    // touching the top or left edge needs no special case. Each entry is the running sum of its
    // own row plus the entry above it.
    explicit AreaSums(const Plane& plane) : stride(plane.width + 1)
    {
        sums.assign(std::size_t(stride) * std::size_t(plane.height + 1), 0);
        squares = sums;
        for (int y = 0; y < plane.height; ++y) {
            double row = 0, rowSquares = 0;
            for (int x = 0; x < plane.width; ++x) {
                const double value = plane.values[std::size_t(y) * std::size_t(plane.width) + std::size_t(x)];
                row += value;
                rowSquares += value * value;
                const std::size_t at = std::size_t(y + 1) * std::size_t(stride) + std::size_t(x + 1);
                sums[at] = sums[at - std::size_t(stride)] + row;
                squares[at] = squares[at - std::size_t(stride)] + rowSquares;
            }
        }
    }
    // For the plane 1 2 / 3 4 the table is 0 0 0 / 0 1 3 / 0 4 10, and the single value at x 1, y
    // 1 comes out as 10 - 4 - 3 + 1 = 4. Width and height are the window's, in plane pixels.
    static double window(const std::vector<double>& table, int stride, int x, int y, int width, int height)
    {
        auto at = [&](int column, int row) { return table[std::size_t(row) * std::size_t(stride) + std::size_t(column)]; };
        return at(x + width, y + height) - at(x, y + height) - at(x + width, y) + at(x, y);
    }
};

struct Best {
    float score = 0;
    QRectF rect;
    double scale = 0;
};

// Holds the plane's transform and area sums so that all templates share them. The plane is kept by
// reference and must outlive the search. The work matrices are reused from pair to pair, so one
// Search cannot score from two threads at once. `scale_` is computed from `pair_` and must stay
// declared after it.
class Search {
public:
    // A template never reaches past the plane at a place that is scored,
    // so a cyclic correlation of the plane's own size never wraps: the
    // transforms are the plane's size (rounded up to one OpenCV transforms
    // fast), not twice it.
    explicit Search(const Plane& plane)
        : plane_(plane), areas_(plane),
          pair_(cv::getOptimalDFTSize(plane.height), cv::getOptimalDFTSize(plane.width), CV_32FC2, cv::Scalar(0, 0)),
          scale_(1.0f / float(pair_.rows * pair_.cols))
    {
        // The plane goes into the real channel only. Rows and columns added by the rounding up
        // stay zero.
        for (int y = 0; y < plane.height; ++y)
            for (int x = 0; x < plane.width; ++x)
                pair_.at<cv::Vec2f>(y, x)[0] = plane.values[std::size_t(y) * std::size_t(plane.width) + std::size_t(x)];
        // This also overwrites `pair_` with row transforms, which is why score() clears it before
        // each use.
        forward(plane.height, picture_);
    }

    // Correlates the templates two at a time and keeps a place that scores
    // strictly higher than the best so far; `keepScale` says whether the
    // best takes the template's scale.
    void score(const std::vector<Template>& templates, std::optional<Best>& best, bool keepScale)
    {
        // An odd count leaves the last template alone, with the imaginary channel zero.
        for (std::size_t first = 0; first < templates.size(); first += 2) {
            const Template* second = first + 1 < templates.size() ? &templates[first + 1] : nullptr;
            pair_.setTo(cv::Scalar(0, 0));
            place(pair_, templates[first], 0);
            if (second)
                place(pair_, *second, 1);
            forward(std::max(templates[first].height, second ? second->height : 0), spectrum_);
            // The last argument conjugates the template's spectrum, which makes the product a
            // correlation instead of a convolution. For a pair A + iB of real templates the
            // inverse is corr(A) - i corr(B), so the second result is read from channel 1 with its
            // sign turned.
            cv::mulSpectrums(picture_, spectrum_, spectrum_, 0, true);
            // Only the rows of places where the lower template fits are
            // read back.
            const int placed =
                plane_.height - std::min(templates[first].height, second ? second->height : plane_.height) + 1;
            // For a plane 128 high and cores 110 and 104 high, 128 - 104 + 1 = 25 rows are needed.
            inverse(placed);
            take(templates[first], product_, 0, 1.0f, best, keepScale);
            if (second)
                take(*second, product_, 1, -1.0f, best, keepScale);
        }
    }

private:
    // The 2-D transform of `pair_`, whose rows from `rows` on are zero,
    // stored transposed: the rows that hold anything, then every column.
    void forward(int rows, cv::Mat& transposed)
    {
        // A view into `pair_`, so the transform happens in place. Rows left out are zero, and
        // their transform would be zero as well.
        cv::Mat filled = pair_.rowRange(0, rows);
        cv::dft(filled, filled, cv::DFT_ROWS);
        // After transposing, the columns lie in rows and the same row-wise call transforms them.
        // The result stays transposed; the plane and the templates are both stored so, and their
        // spectra line up.
        cv::transpose(pair_, transposed);
        cv::dft(transposed, transposed, cv::DFT_ROWS);
    }

    // The inverse of the transposed `spectrum_` into the first `rows` rows
    // of `product_`: every column, then those rows only.
    void inverse(int rows)
    {
        cv::dft(spectrum_, spectrum_, cv::DFT_INVERSE | cv::DFT_ROWS);
        // Taking the first `rows` columns of the transposed matrix gives the first `rows` rows of
        // the result, so the last pass skips rows nobody reads.
        cv::transpose(spectrum_.colRange(0, rows), product_);
        cv::dft(product_, product_, cv::DFT_INVERSE | cv::DFT_ROWS);
    }

    // The core sits at the origin, so the correlation at (x, y) belongs to the core's top-left
    // corner being there.
    static void place(cv::Mat& pair, const Template& made, int channel)
    {
        for (int y = 0; y < made.height; ++y)
            for (int x = 0; x < made.width; ++x)
                pair.at<cv::Vec2f>(y, x)[channel] = made.values[std::size_t(y) * std::size_t(made.width) + std::size_t(x)];
    }

    // Visits every place where the whole core lies on the plane, row by row. The score is the
    // correlation divided by the root of window variance times template energy, which keeps it
    // within -1 to 1 apart from rounding.
    void take(const Template& made, const cv::Mat& product, int channel, float sign, std::optional<Best>& best,
              bool keepScale) const
    {
        const double pixels = double(made.width) * double(made.height);
        for (int y = 0; y + made.height <= plane_.height; ++y) {
            for (int x = 0; x + made.width <= plane_.width; ++x) {
                const double sum = AreaSums::window(areas_.sums, areas_.stride, x, y, made.width, made.height);
                const double squares = AreaSums::window(areas_.squares, areas_.stride, x, y, made.width, made.height);
                // The sum of squared deviations, not divided by the pixel count, to match the
                // template's energy.
                const double variance = squares - sum * sum / pixels;
                // The limit grows with the core: 1000 pixels need more than 0.001. Written as a
                // negated "greater than", it also skips a NaN, and it keeps the root below from
                // being zero.
                if (!(variance > pixels * kMinimumVariance))
                    continue;
                // OpenCV's transforms are unscaled here, so a forward and an inverse pass multiply
                // by rows times columns; `scale_` undoes that.
                const float correlation = sign * product.at<cv::Vec2f>(y, x)[channel] * scale_;
                const float score = float(correlation / std::sqrt(variance * double(made.energy)));
                // The first place with enough contrast is taken whatever its score, even a
                // negative one. On a tie the earlier place stays, which in the ladder pass means
                // the larger template.
                if (best && !(score > best->score))
                    continue;
                // Goes back from the core to the whole template. A core at x 0 on a plane 256 wide
                // gives -6 / 256, about -0.023, and the right side can pass 1 in the same way.
                const QRectF rect(double(x - kMargin) / plane_.width, double(y - kMargin) / plane_.height,
                                  double(made.fullWidth) / plane_.width, double(made.fullHeight) / plane_.height);
                best = Best{score, rect, keepScale || !best ? made.scale : best->scale};
            }
        }
    }

    const Plane& plane_;
    AreaSums areas_;
    cv::Mat pair_;
    cv::Mat picture_;   // the plane's transform, transposed
    cv::Mat spectrum_;  // the pair's, transposed
    cv::Mat product_;   // the correlations' rows that are read
    float scale_;
};

} // namespace

// `values` must hold width × height floats. The matrix only wraps them, so the final copy writes
// the result back into the vector.
void smooth(std::vector<float>& values, int width, int height)
{
    if (values.empty())
        return;
    // The weights add up to 1, so an even area keeps its level.
    static const cv::Mat kKernel = (cv::Mat_<float>(5, 1) << 0.054f, 0.244f, 0.404f, 0.244f, 0.054f);
    // Rows, then columns, each tap past an edge reading the edge value.
    cv::Mat plane(height, width, CV_32F, values.data());
    cv::Mat filtered;
    cv::sepFilter2D(plane, filtered, CV_32F, kKernel, kKernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    filtered.copyTo(plane);
}

void subtractLocalMean(std::vector<float>& values, int width, int height)
{
    if (values.empty())
        return;
    constexpr int kReach = 5;
    cv::Mat plane(height, width, CV_32F, values.data());
    cv::Mat table;
    // The sums are complete before the first value changes, so updating in place does not disturb
    // later windows.
    cv::integral(plane, table, CV_64F);
    // Each column's and each row's window, clipped to the plane.
    std::vector<int> left(static_cast<std::size_t>(width)), right(left.size());
    // Each window runs from `left` up to but not including `right`.
    for (int x = 0; x < width; ++x) {
        left[std::size_t(x)] = std::max(0, x - kReach);
        right[std::size_t(x)] = std::min(width, x + kReach + 1);
    }
    for (int y = 0; y < height; ++y) {
        const int top = std::max(0, y - kReach), bottom = std::min(height, y + kReach + 1);
        const double* above = table.ptr<double>(top);
        const double* below = table.ptr<double>(bottom);
        float* row = values.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const int from = left[std::size_t(x)], to = right[std::size_t(x)];
            const double sum = below[to] - below[from] - above[to] + above[from];
            // Divides by the clipped size: at x 2, y 0 of a large plane the window is 8 columns by
            // 6 rows, so by 48.
            row[x] -= float(sum / double((to - from) * (bottom - top)));
        }
    }
}

// With `fit` the passed width and height are overwritten; without it they are used as given, and
// drawn() refuses sizes that are not positive.
std::optional<Plane> grayPlane(const QImage& image, int maxSide, int width, int height, bool fit)
{
    if (fit) {
        if (image.isNull() || maxSide <= 0)
            return std::nullopt;
        // With a limit of 256, an image of 1000 × 500 becomes 256 × 128, while one of 100 × 50
        // keeps its size. A very thin image whose short side would round to 0 gets 1 pixel
        // instead.
        const double reduce = std::min(double(maxSide) / double(std::max(image.width(), image.height())), 1.0);
        width = std::max(rounded(image.width() * reduce), 1);
        height = std::max(rounded(image.height() * reduce), 1);
    }
    // Opaque, drawn on black: premultiplied words are the colours.
    const QImage colours = drawn(image, width, height, QImage::Format_ARGB32_Premultiplied);
    if (colours.isNull())
        return std::nullopt;
    Plane plane{width, height, std::vector<float>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The 8-bit luma of the device's colours (BT.601 weights), not
            // Qt's colour-managed gray, which costs most of a search.
            const int luma = (77 * qRed(row[x]) + 150 * qGreen(row[x]) + 29 * qBlue(row[x]) + 128) >> 8;
            // The three weights add up to 256, so white gives luma 255 and a value of about 1.
            plane.values[std::size_t(y) * std::size_t(width) + std::size_t(x)] = float(luma) * (1.0f / 255.0f);
        }
    }
    // Two passes widen the smoothing to 4 pixels each way.
    smooth(plane.values, width, height);
    smooth(plane.values, width, height);
    subtractLocalMean(plane.values, width, height);
    return plane;
}

std::optional<Peak> find(const QImage& templateImage, const Plane& plane)
{
    // The size of the value list is checked too, because the loops in Search index it without a
    // test.
    if (plane.width < kSmallestPlane || plane.width > kLargestPlane || plane.height < kSmallestPlane
        || plane.height > kLargestPlane || templateImage.isNull()
        || plane.values.size() != std::size_t(plane.width) * std::size_t(plane.height))
        return std::nullopt;
    // Drawn 36 times: in the painter's own format, converted once.
    const QImage source = templateImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double aspect = double(templateImage.width()) / double(templateImage.height());
    // The width of the largest rendering that keeps the template's shape inside the plane: a
    // square template on a 200 × 100 plane gives 100.
    const double fitted = std::min(aspect * plane.height, double(plane.width));
    std::vector<Template> templates;
    for (double scale : ladder())
        if (std::optional<Template> made = prepared(source, aspect, fitted, scale, plane.width, plane.height))
            templates.push_back(std::move(*made));
    if (templates.empty())
        return std::nullopt;
    // Made only once some size is usable, since building it already transforms the whole plane.
    Search search(plane);
    std::optional<Best> best;
    search.score(templates, best, true);
    if (!best)
        return std::nullopt;
    std::vector<Template> refined;
    // All four sizes are taken from the ladder's winner before any of them is scored.
    for (double factor : kRefinements)
        if (std::optional<Template> made =
                prepared(source, aspect, fitted, factor * best->scale, plane.width, plane.height))
            refined.push_back(std::move(*made));
    // A refined size replaces the best only by scoring higher. If none could be rendered, the
    // ladder's place is returned unchanged.
    search.score(refined, best, false);
    return Peak{best->score, best->rect};
}

// The image is stretched to a square whatever its shape, so signatures of differently shaped
// pictures have the same length for the same grid: 48 values for a grid of 4.
std::optional<std::vector<float>> colorSignature(const QImage& image, int grid)
{
    if (grid <= 0)
        return std::nullopt;
    const int side = 8 * grid;
    const QImage colours = drawn(image, side, side, QImage::Format_RGB888);
    if (colours.isNull())
        return std::nullopt;
    std::vector<float> signature;
    signature.reserve(std::size_t(grid) * std::size_t(grid) * 3);
    for (int blockY = 0; blockY < grid; ++blockY)
        for (int blockX = 0; blockX < grid; ++blockX) {
            std::array<int, 3> sums{};
            for (int y = 0; y < 8; ++y) {
                // Three bytes a pixel: block column 2 starts at byte 2 * 8 * 3 = 48.
                const uchar* row = colours.constScanLine(blockY * 8 + y) + std::size_t(blockX) * 8 * 3;
                for (int x = 0; x < 8; ++x)
                    for (int channel = 0; channel < 3; ++channel)
                        sums[std::size_t(channel)] += row[x * 3 + channel];
            }
            // Each block has 8 × 8 pixels, hence the 64.
            for (int sum : sums)
                signature.push_back(float(sum) / 64.0f);
        }
    return signature;
}

float colorDistance(const QImage& sample, const QImage& picture, const QRectF& rect)
{
    // Also the greatest difference possible, so a caller that accepts small distances turns the
    // place down.
    constexpr float kNotComparable = 255;
    const QRectF pixels(rect.x() * picture.width(), rect.y() * picture.height(), rect.width() * picture.width(),
                        rect.height() * picture.height());
    // A rect from find() may reach past the picture by the template's margin, so it is clipped
    // first. Rounding outward then cannot leave the picture, as its own edges are whole numbers.
    const QRect region = pixels.intersected(QRectF(0, 0, picture.width(), picture.height())).toAlignedRect();
    if (region.width() < 4 || region.height() < 4)
        return kNotComparable;
    const QImage part = picture.copy(region);
    const std::optional<std::vector<float>> ours = colorSignature(sample, 4);
    const std::optional<std::vector<float>> theirs = colorSignature(part, 4);
    if (part.isNull() || !ours || !theirs || ours->size() != theirs->size())
        return kNotComparable;
    float total = 0;
    for (std::size_t index = 0; index < ours->size(); ++index)
        total += std::abs((*ours)[index] - (*theirs)[index]);
    // The mean over all blocks and channels: 48 differences of 10 give 10.
    return total / float(ours->size());
}

} // namespace tarnwick::TemplateMatch
