/*
 * Measures how much of a picture each brand colour covers and turns the result into report items.
 * colorShareChecks first looks for a rule that needs measuring, then calls colorShares, which
 * shrinks the picture, sorts its pixels into colour buckets and gives each bucket one class
 * through classOf. Classes of 0 and up are positions in the reference list, so that list must stay
 * unchanged while pixels are counted. Shares are keyed by the guide's own hex text, which is how
 * roleShare and the checks find them again.
 */
#include "checks/brand/ColourShares.h"

#include "checks/brand/TextFunctions.h"
#include "checks/preflight/ComplianceEngine.h"
#include "platform/colour/ManagedColour.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

constexpr int kCensusSide = 240;
// How far past the guide's tolerance a pixel still counts for a colour:
// pictures blur and compress the edges of flat colour.
constexpr double kReachOfTolerance = 1.5;
// Off-palette colours named in the warning.
constexpr qsizetype kNamedOffPalette = 3;
// Buckets of 64 levels a channel.
constexpr int kBuckets = 64 * 64 * 64;
// The special classes are negative so that they cannot be mistaken for a position in the reference
// list.
constexpr int kUnclassed = -1;
constexpr int kNeutral = -2;
constexpr int kOffPalette = -3;

// The label is the guide colour's hex even when the Lab value comes from its CMYK, so several
// references can add to one colour.
struct Reference {
    QString label;
    BrandGuide::Lab lab;
};

// Lightness plays no part, so white, black and the greys between them all pass. The bounds
// themselves are outside: an a of exactly 6 is not neutral.
bool isNeutral(const BrandGuide::Lab& lab)
{
    return lab.a > -6 && lab.a < 6 && lab.b > -6 && lab.b < 6;
}

// Screen values are all listed before print values, and classOf keeps the earlier reference on a
// tie, so a screen value wins at equal distance. A hex without a Lab value is left out, yet the
// same colour's CMYK can still be listed.
QList<Reference> references(const BrandGuide& guide)
{
    QList<Reference> list;
    for (const BrandGuide::Color& color : guide.colors) {
        if (const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(color.hex))
            list.append({color.hex, *lab});
    }
    // A colour given both ways counts for its screen and its print value.
    for (const BrandGuide::Color& color : guide.colors) {
        if (!color.cmyk)
            continue;
        std::optional<QString> printed = managedHex(*color.cmyk);
        // Without the profile the plain formula stands in, rather than
        // leaving the print value out.
        if (!printed && color.cmyk->size() == 4)
            printed = BrandGuide::hex(*color.cmyk);
        if (const std::optional<BrandGuide::Lab> lab = printed ? BrandGuide::lab(*printed) : std::nullopt)
            list.append({color.hex, *lab});
    }
    return list;
}

QString bytesHex(int red, int green, int blue)
{
    return QString::asprintf("#%02X%02X%02X", red, green, blue);
}

// Returns the position of the nearest reference within reach, else one of the negative classes.
// The channels must lie in 0 to 255, or the hex would grow beyond six digits.
int classOf(int red, int green, int blue, const QList<Reference>& refs, double reach)
{
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(bytesHex(red, green, blue));
    if (!lab)
        return kOffPalette;
    qsizetype nearest = -1;
    double nearestDistance = 0;
    for (qsizetype index = 0; index < refs.size(); ++index) {
        const double distance = BrandGuide::deltaE(*lab, refs[index].lab);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = index;
            nearestDistance = distance;
        }
    }
    // Brand colours are tried before grey, so a brand's own grey or black claims its pixels.
    if (nearest >= 0 && nearestDistance <= reach)
        return int(nearest);
    return isNeutral(*lab) ? kNeutral : kOffPalette;
}

// The picture small, over white: a see-through pixel of a PNG or a page
// is paper, not the black its stored bytes would say.
QImage census(const QImage& picture)
{
    // A 960 × 480 picture has scale 0.25 and becomes 240 × 120; smaller pictures are enlarged. For
    // 5000 × 10 the height comes to 0.48, which would be cut to 0, hence the minimum of 1.
    const double scale = double(kCensusSide) / std::max(picture.width(), picture.height());
    const int width = std::max(1, int(picture.width() * scale));
    const int height = std::max(1, int(picture.height() * scale));
    // This format stores red, green, blue, alpha in that byte order on every machine, which the
    // pixel loop in colorShares relies on.
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    // Smoothing would mix neighbouring flat colours into shades the picture does not contain.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, width, height), picture);
    painter.end();
    return bitmap;
}

} // namespace

ColorShares colorShares(const QImage& picture, const BrandGuide& guide)
{
    // A null picture would give census a longer side of 0 to divide by.
    if (picture.isNull() || guide.colors.isEmpty())
        return {};
    const QImage bitmap = census(picture);
    if (bitmap.isNull())
        return {};
    const QList<Reference> refs = references(guide);
    // With a tolerance of 10 the reach is 15, so a pixel at distance 14 still counts for the
    // colour and one at 16 does not.
    const double reach = kReachOfTolerance * guide.colorTolerance;

    // Remembers the class of each bucket, so the Lab conversion and the search through the
    // references run once per bucket met, not once per pixel.
    std::vector<int> classes(kBuckets, kUnclassed);
    std::vector<qsizetype> referenceCounts(size_t(refs.size()), 0);
    QHash<int, qsizetype> offBuckets;
    qsizetype offCount = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* pixel = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, pixel += 4) {
            // Dropping the low two bits leaves 64 levels: 200, 16, 47 becomes 50, 4, 11 and so
            // bucket 205067.
            const int bucket = (pixel[0] / 4) * 4096 + (pixel[1] / 4) * 64 + pixel[2] / 4;
            int& kind = classes[size_t(bucket)];
            if (kind == kUnclassed)
                kind = classOf(pixel[0], pixel[1], pixel[2], refs, reach);
            // Neutral pixels are counted nowhere but stay in the total, so the shares and the
            // off-palette share need not add up to 1.
            if (kind >= 0) {
                ++referenceCounts[size_t(kind)];
            } else if (kind == kOffPalette) {
                ++offCount;
                ++offBuckets[bucket];
            }
        }
    }

    const double total = double(bitmap.width()) * bitmap.height();
    ColorShares measured;
    for (qsizetype index = 0; index < refs.size(); ++index) {
        // Adds up the screen and print references of one colour. A colour without pixels gets no
        // entry, and readers take 0 for it.
        if (referenceCounts[size_t(index)] > 0)
            measured.shares[refs[index].label] += double(referenceCounts[size_t(index)]) / total;
    }
    measured.offPaletteShare = double(offCount) / total;
    // A hash has no fixed order, so the buckets are copied into a list and sorted before the first
    // few are taken.
    QList<std::pair<qsizetype, qsizetype>> buckets;
    for (auto entry = offBuckets.cbegin(); entry != offBuckets.cend(); ++entry)
        buckets.append({entry.key(), entry.value()});
    sortPairsByCount(buckets);
    for (const auto& [bucket, count] : buckets.first(std::min(kNamedOffPalette, buckets.size()))) {
        // Undoes the packing to the bucket's lowest levels: bucket 205067 gives 200, 16, 44, so
        // the colour named may be up to 3 lower per channel than the pixels were.
        const int red = int(bucket / 4096) * 4;
        const int green = int(bucket / 64 % 64) * 4;
        const int blue = int(bucket % 64) * 4;
        measured.offPalette.append({bytesHex(red, green, blue), double(count) / total});
    }
    return measured;
}

double roleShare(const QString& role, const BrandGuide& guide, const ColorShares& measured)
{
    double sum = 0;
    for (const BrandGuide::Color& color : guide.colors) {
        if (color.role != role)
            continue;
        const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(color.hex);
        // White or black given a role would otherwise bring in all the paper or text of the
        // layout.
        if (lab && isNeutral(*lab))
            continue;
        sum += measured.shares.value(color.hex, 0);
    }
    return sum;
}

std::optional<QString> managedHex(const QList<qint64>& cmyk)
{
    // Checked first because four entries are read by position below.
    if (cmyk.size() != 4)
        return std::nullopt;
    return ManagedColour::hex({double(cmyk[0]), double(cmyk[1]), double(cmyk[2]), double(cmyk[3])});
}

QString sharePercent(double share)
{
    // A trace such as 0.004 would round to 0% and look like none at all.
    if (share > 0 && share < 0.01)
        return u"<1%"_s;
    return QString::asprintf("%.0f%%", share * 100);
}

QList<Preflight::Item> colorShareChecks(const QImage& picture, const BrandGuide& guide)
{
    // A primary colour is enough without any share limit, since the balance and off-palette
    // warnings do not depend on limits.
    const bool anyRule = std::ranges::any_of(guide.colors, [](const BrandGuide::Color& color) {
        return color.role == u"primary"_s || color.minShare || color.maxShare;
    });
    if (!anyRule)
        return {};
    const ColorShares measured = colorShares(picture, guide);
    QList<Preflight::Item> items;
    for (const BrandGuide::Color& color : guide.colors) {
        if (!color.minShare && !color.maxShare)
            continue;
        const double share = measured.shares.value(color.hex, 0);
        // Limits of 0.20 and 0.40 read "at least 20%, at most 40%", while the tests below fail a
        // share only under 0.18 or over 0.42. Each colour with a limit yields exactly one item.
        QList<QString> limits;
        if (color.minShare)
            limits.append(u"at least "_s + sharePercent(*color.minShare));
        if (color.maxShare)
            limits.append(u"at most "_s + sharePercent(*color.maxShare));
        const QString expected = limits.join(u", "_s);
        const QString covers = color.name + u" covers "_s + sharePercent(share);
        // A tenth under the minimum or a twentieth over the maximum is
        // within what a picture's edges and compression blur.
        if (color.minShare && share < 0.9 * *color.minShare)
            items.append(finding(Preflight::Section::brand, u"BRAND_COLOUR_SHARE"_s, u"Colour share"_s, covers,
                                 Preflight::Status::fail, expected, u"Give "_s + color.name + u" more of the layout"_s));
        else if (color.maxShare && share > 1.05 * *color.maxShare)
            items.append(finding(Preflight::Section::brand, u"BRAND_COLOUR_SHARE"_s, u"Colour share"_s, covers,
                                 Preflight::Status::fail, expected, u"Reduce "_s + color.name));
        else
            items.append(finding(Preflight::Section::brand, u"BRAND_COLOUR_SHARE"_s, u"Colour share"_s,
                                 color.name + u' ' + sharePercent(share), Preflight::Status::pass, expected));
    }

    const double primary = roleShare(u"primary"_s, guide, measured);
    const double secondary = roleShare(u"secondary"_s, guide, measured);
    const bool hasSecondary = !guide.colorsWithRole(u"secondary"_s).isEmpty();
    // Both conditions must hold: secondary 0.15 against primary 0.12 warns, while 0.08 against
    // 0.02 does not, because so small an area cannot dominate.
    if (hasSecondary && secondary > 0.1 && secondary > primary)
        items.append(finding(Preflight::Section::brand, u"BRAND_PALETTE_BALANCE"_s, u"Palette balance"_s,
                             u"secondary colours "_s + sharePercent(secondary) + u" vs primary "_s +
                                 sharePercent(primary),
                             Preflight::Status::warn, u"primary colours lead"_s,
                             u"Dial the secondary palette down in first-impression layouts"_s));

    // The share covers all off-palette pixels, but only the most frequent buckets are named, so
    // the listed percentages can add up to less.
    if (measured.offPaletteShare > 0.05) {
        QList<QString> colours;
        for (const auto& [hex, share] : measured.offPalette)
            colours.append(hex + u' ' + sharePercent(share));
        items.append(finding(Preflight::Section::brand, u"BRAND_OFF_PALETTE"_s, u"Off-palette"_s,
                             sharePercent(measured.offPaletteShare) + u" of the layout: "_s + colours.join(u", "_s),
                             Preflight::Status::warn, {}, {},
                             u"Photos and illustrations count here too — flat colours in PDFs are checked by their "
                             u"CMYK above"_s));
    }
    return items;
}

} // namespace tarnwick::BrandCheck
