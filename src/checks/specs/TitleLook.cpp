/*
 * Measures how a burnt-in title looks in a frame and words how one look differs from others.
 * measure widens the title's box, scales that area to a small strip and splits its pixels into
 * text and background by their distance from the median brightness. typical condenses several
 * looks into one, and differences compares a look with such references. Boxes, heights and centres
 * are fractions of the frame with y growing downwards; colours run from 0 to 1.
 */
#include "checks/specs/TitleLook.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The fixed height and the width limits bound the work: a strip has between 8 × 32 = 256 and 256 ×
// 32 = 8192 pixels, whatever the frame's size.
constexpr int kStripHeight = 32;
constexpr int kNarrowestStrip = 8;
constexpr int kWidestStrip = 256;
// A pixel this far from the median brightness is no longer background.
constexpr double kBackgroundSpread = 0.12;
// The share of the strip's pixels, darkest deviation first, that are
// never text: text stands out beyond the 82nd percentile.
constexpr double kTextPercentile = 0.82;
// The most a plate's brightness may vary (standard deviation, 0…1).
constexpr double kFlatPlate = 0.035;

// Size sentences start at a fifth more (or a sixth less) height, and at
// five per cent of the frame in position; colour sentences at a mean
// channel difference of 0.2.
constexpr double kLargerRatio = 1.2;
constexpr double kShift = 0.05;
constexpr double kColourDistance = 0.2;
// Keeps the height ratio from dividing by zero.
constexpr double kLeastHeight = 1e-6;

// The value at `index` of the values in ascending order.
double ranked(std::vector<double> values, std::size_t index)
{
    // Works on a copy because nth_element reorders, and measure still needs its values in pixel
    // order. The index must be below the number of values.
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(index), values.end());
    return values[index];
}

// The upper median of a field over the looks.
double median(const QList<TitleLook>& looks, double TitleLook::*field)
{
    std::vector<double> values;
    values.reserve(std::size_t(looks.size()));
    for (const TitleLook& look : looks)
        values.push_back(look.*field);
    // Of three values this takes the second, of four the third: 0.04, 0.05, 0.06 and 0.07 give
    // 0.06. An empty list is not allowed; typical returns before that.
    const std::size_t middle = values.size() / 2;
    return ranked(std::move(values), middle);
}

QString percent(double fraction)
{
    return QString::number(std::lround(fraction * 100));
}

int channel(double value)
{
    // Cuts off instead of rounding: 0.5 gives 127, which hex writes as 7F.
    return std::clamp(int(value * 255), 0, 255);
}

} // namespace

std::optional<QRectF> TitleLook::sampleArea(const QRectF& box)
{
    // For a box at x 0.3, y 0.8, 0.4 wide and 0.04 high the margin is 0.014, and the area starts
    // at 0.293, 0.786 and measures 0.414 by 0.068. The sides get half the margin that top and
    // bottom get.
    const double margin = 0.35 * box.height();
    const QRectF widened(box.x() - margin / 2, box.y() - margin, box.width() + margin, box.height() + 2 * margin);
    const QRectF area = widened.intersected(QRectF(0, 0, 1, 1));
    // A box outside the frame leaves an empty area. Written as negations so that a NaN size is
    // refused too.
    if (!(area.width() > 0) || !(area.height() > 0))
        return std::nullopt;
    return area;
}

QSize TitleLook::stripSize(const QRectF& area, QSize frame)
{
    // Keeps the area's proportions in pixels: 0.2 by 0.068 of a 1920 × 1080 frame gives 167.3, so
    // 167 wide. At 0.414 wide it would be 346 and is held at 256, which squeezes the picture
    // sideways.
    const double wide = area.width() * kStripHeight * frame.width() / (area.height() * frame.height());
    const double clamped = std::clamp(std::isfinite(wide) ? std::floor(wide) : double(kWidestStrip),
                                      double(kNarrowestStrip), double(kWidestStrip));
    return {int(clamped), kStripHeight};
}

std::optional<TitleLook> TitleLook::measure(const QImage& frame, const QRectF& box)
{
    if (frame.isNull())
        return std::nullopt;
    const std::optional<QRectF> area = sampleArea(box);
    if (!area)
        return std::nullopt;
    const QSize size = stripSize(*area, frame.size());
    QImage strip(size, QImage::Format_RGB32);
    // QImage is null when its memory could not be allocated.
    if (strip.isNull())
        return std::nullopt;
    // A new QImage has undefined contents, so it is filled before anything is drawn.
    strip.fill(Qt::black);
    {
        // The whole frame scaled and shifted so that exactly the area
        // covers the strip.
        const double sx = size.width() / (area->width() * frame.width());
        const double sy = size.height() / (area->height() * frame.height());
        // The painter ends with this block, before the strip's pixels are read.
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(-area->left() * frame.width() * sx, -area->top() * frame.height() * sy,
                                 frame.width() * sx, frame.height() * sy),
                          frame);
    }

    const std::size_t count = std::size_t(size.width()) * std::size_t(size.height());
    std::vector<double> luminance;
    luminance.reserve(count);
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            luminance.push_back((0.299 * qRed(row[x]) + 0.587 * qGreen(row[x]) + 0.114 * qBlue(row[x])) / 255);
    }
    // With background over more than half of the strip, the median is a background brightness.
    // Light text of 0.95 on 0.1 then deviates by 0.85, and dark text on a light ground stands out
    // just as well.
    const double middle = ranked(luminance, count / 2);
    std::vector<double> deviation(count);
    std::transform(luminance.begin(), luminance.end(), deviation.begin(),
                   [middle](double value) { return std::abs(value - middle); });
    // With 8192 pixels this is the value at index 6717, so roughly the top 18% can be text, more
    // when values tie.
    const double threshold = ranked(deviation, std::size_t(std::floor(kTextPercentile * double(count))));

    double red = 0, green = 0, blue = 0;
    std::size_t text = 0, background = 0;
    double sum = 0, squares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Both tests are needed. In an even strip every deviation and the threshold are 0, so all
        // pixels pass the first test and only the second keeps them from counting as text. Pixels
        // that are off the background but below the threshold count as neither.
        if (deviation[i] >= threshold && deviation[i] > kBackgroundSpread) {
            // Pixels were collected row by row, so the quotient is the row and the remainder the
            // column.
            const QRgb pixel = reinterpret_cast<const QRgb*>(strip.constScanLine(int(i) / size.width()))
                [int(i) % size.width()];
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++text;
        } else if (deviation[i] < kBackgroundSpread) {
            ++background;
            sum += luminance[i];
            squares += luminance[i] * luminance[i];
        }
    }
    // No text means no look, and it also keeps the averages below from dividing by zero.
    if (text == 0)
        return std::nullopt;

    bool plate = false;
    if (background > 1) {
        const double mean = sum / double(background);
        // Rounding can push the variance of an even background slightly below zero, whose root
        // would be NaN.
        const double spread = std::sqrt(std::max(0.0, squares / double(background) - mean * mean));
        // A plate must be even and also fill more than half of the strip: at least 4097 of 8192
        // pixels.
        plate = spread < kFlatPlate && 2 * background > count;
    }
    const double pixels = double(text) * 255;
    // Height and centre come from the box itself, not the widened area: y 0.8 and height 0.04 give
    // a centre of 0.82.
    return TitleLook{box.height(), box.y() + box.height() / 2, plate, red / pixels, green / pixels, blue / pixels};
}

QString TitleLook::hex() const
{
    return u"#%1%2%3"_s.arg(channel(r), 2, 16, QChar(u'0'))
        .arg(channel(g), 2, 16, QChar(u'0'))
        .arg(channel(b), 2, 16, QChar(u'0'))
        .toUpper();
}

std::optional<TitleLook> TitleLook::typical(const QList<TitleLook>& looks)
{
    if (looks.isEmpty())
        return std::nullopt;
    // A plate needs a true majority: one of two is not enough. Each field is condensed on its own,
    // so the result may equal none of the looks.
    const auto plated = std::count_if(looks.begin(), looks.end(), [](const TitleLook& look) { return look.plate; });
    return TitleLook{median(looks, &TitleLook::height), median(looks, &TitleLook::centerY), 2 * plated > looks.size(),
                     median(looks, &TitleLook::r),      median(looks, &TitleLook::g),       median(looks, &TitleLook::b)};
}

QStringList TitleLook::differences(const TitleLook& look, const std::optional<TitleLook>& sizeReference,
                                   const TitleLook& styleReference, const QString& group, const QString& subset)
{
    QStringList sentences;
    if (sizeReference) {
        const QString others = u" than in the other %1 %2 files"_s.arg(group, subset);
        // A height of 0.065 against 0.05 gives 1.3, "30% larger"; 0.04 gives 0.8, below 1 / 1.2,
        // "20% smaller".
        const double ratio = look.height / std::max(sizeReference->height, kLeastHeight);
        if (ratio >= kLargerRatio)
            sentences.append(u"titles are %1% larger"_s.arg(percent(ratio - 1)) + others);
        else if (ratio <= 1 / kLargerRatio)
            sentences.append(u"titles are %1% smaller"_s.arg(percent(1 - ratio)) + others);
        // Negative means nearer the top: 0.80 against 0.88 reads "8% of the frame higher".
        const double shift = look.centerY - sizeReference->centerY;
        if (std::abs(shift) >= kShift)
            sentences.append(u"titles sit %1% of the frame %2"_s.arg(percent(std::abs(shift)),
                                                                   shift < 0 ? u"higher"_s : u"lower"_s) +
                             others);
    }
    if (look.plate != styleReference.plate)
        sentences.append(look.plate ? u"titles have a background plate, the other %1 files don't"_s.arg(group)
                                    : u"titles have no background plate, the other %1 files do"_s.arg(group));
    // White against pure yellow differs by 1 in blue alone, a mean of 0.33, and is reported; a
    // blue of 0.5 gives 0.17 and is not.
    const double distance = (std::abs(look.r - styleReference.r) + std::abs(look.g - styleReference.g) +
                             std::abs(look.b - styleReference.b)) /
                            3;
    if (distance >= kColourDistance)
        sentences.append(
            u"title colour %1 differs from %2 in the other %3 files"_s.arg(look.hex(), styleReference.hex(), group));
    // An empty list means the looks match, which subtitleStyleItems reports as a pass.
    return sentences;
}

} // namespace tarnwick
