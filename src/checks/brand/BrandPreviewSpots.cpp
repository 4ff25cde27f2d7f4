/*
 * Turns the colours a document paints with into judged, placed spots. RGB, CMYK and spot colour
 * uses become one list of candidates, most used first. Each is checked against the spots already
 * made, judged against the guide and then searched for on the marker raster. The limit is applied
 * in order of use, and only the spots that were made are sorted by rank.
 */
#include "checks/brand/BrandPreview.h"

#include "checks/brand/LogoColours.h"
#include "platform/colour/ManagedColour.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandPreview {
namespace {

// Spots nearer than this ΔE to one already made are the same colour.
constexpr double kDuplicateDistance = 3;
// How much farther than the guide's tolerance a colour may lie in Lab and
// still match: CMYK colours are compared through their naive hex, which
// strays further.
constexpr double kRgbReach = 2;
// With a guide tolerance of 4, an RGB colour matches up to ΔE 8 and a CMYK colour up to 10.
constexpr double kCmykReach = 2.5;
constexpr double kNeutralChroma = 6;
// A visible colour at exactly this distance is already too far, and the colour is then searched
// for as it is.
constexpr double kSnapDistance = 35;
// Channel tolerances of the marker search: first the page's own colour,
// then the candidate's hex, which for CMYK is far from what is shown.
constexpr int kMarkerTolerance = 40;
// Wider than the first tolerance because the naive hex of a CMYK colour can differ clearly from
// the pixels drawn for it.
constexpr int kCmykRetryTolerance = 90;
constexpr int kMostErosions = 60;

// A colour before it is judged. Whenever cmyk is set, source is set too, and placed relies on that
// when it reads the source without a check.
struct Candidate {
    QString hex;
    std::optional<QString> source;
    qint64 uses = 0;
    std::optional<QList<qint64>> cmyk;
};

QList<Candidate> candidates(const DocumentColor& colour, const BrandGuide& guide)
{
    QList<Candidate> found;
    for (auto use = colour.rgbUses.cbegin(); use != colour.rgbUses.cend(); ++use)
        found.append({use.key(), std::nullopt, use.value(), std::nullopt});
    for (auto use = colour.cmykUses.cbegin(); use != colour.cmykUses.cend(); ++use) {
        const QList<qint64> inks = DocumentColor::cmykValues(use.key());
        // The text below reads four inks by index, so a key that gives another number of values is
        // left out.
        if (inks.size() != 4)
            continue;
        // managedHex reads this text back: one letter before each number, a space between parts,
        // and the inks in this order.
        const QString source = u"C%1 M%2 Y%3 K%4"_s.arg(inks[0]).arg(inks[1]).arg(inks[2]).arg(inks[3]);
        found.append({BrandGuide::hex(inks), source, use.value(), inks});
    }
    for (auto use = colour.spotUses.cbegin(); use != colour.spotUses.cend(); ++use) {
        const QString name = BrandCheck::spotName(use.key());
        // A spot colour only has a colour when the guide names it.
        if (const std::optional<BrandGuide::Color> named = guide.color(name))
            found.append({named->hex, name, use.value(), std::nullopt});
    }
    // The sort is stable, so among equally used colours RGB comes before CMYK and CMYK before spot
    // colours, as they were appended.
    std::ranges::stable_sort(found, std::greater<>(), &Candidate::uses);
    return found;
}

// Compares with the spots already made only; a candidate that was skipped hides no later one. A
// distance that cannot be worked out counts as no duplicate.
bool isNearDuplicate(const QString& hex, const QList<Spot>& made)
{
    return std::ranges::any_of(made, [&](const Spot& spot) {
        const std::optional<double> distance = BrandGuide::deltaE(spot.hex, hex);
        return distance && *distance <= kDuplicateDistance;
    });
}

// The match, its ΔE, the nearest colour and neutrality of a candidate.
void judge(const Candidate& candidate, const BrandGuide& guide, Spot& spot)
{
    const bool guideHasCmyk =
        std::ranges::any_of(guide.colors, [](const BrandGuide::Color& color) { return color.cmyk.has_value(); });
    // Inks are compared directly when the guide gives any, which avoids the detour through a naive
    // hex. A miss is not final: the colour goes on to the Lab comparison below.
    if (candidate.cmyk && guideHasCmyk) {
        if (const auto nearest = guide.nearestColor(*candidate.cmyk); nearest && nearest->second <= guide.cmykTolerance) {
            spot.match = nearest->first;
            spot.deltaE = 0;
            return;
        }
    }
    const auto nearest = guide.nearestColor(candidate.hex);
    const double reach = guide.colorTolerance * (candidate.cmyk ? kCmykReach : kRgbReach);
    if (nearest && nearest->second <= reach) {
        spot.match = nearest->first;
        spot.deltaE = nearest->second;
        return;
    }
    // Logo colours are asked only after the guide colours have failed, so a guide colour within
    // reach wins. A CMYK colour is tried by its inks first, then by its hex.
    std::optional<BrandGuide::Color> logo;
    if (candidate.cmyk)
        logo = BrandCheck::matchingLogoColor(*candidate.cmyk, guide);
    if (!logo)
        logo = BrandCheck::matchingLogoColor(candidate.hex, guide);
    if (logo) {
        spot.match = logo;
        spot.deltaE = 0;
        return;
    }
    // Reached only without a match, so a spot never has both match and nearest. If the guide
    // offers no nearest colour, deltaE keeps its initial 99.
    if (nearest) {
        spot.nearest = nearest->first;
        spot.deltaE = nearest->second;
    }
    // Both bounds are strict: a = 5.9 and b = -5.9 is neutral, a = 6 is not. A hex without a Lab
    // value is not neutral.
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(candidate.hex);
    spot.neutral = lab && std::abs(lab->a) < kNeutralChroma && std::abs(lab->b) < kNeutralChroma;
}

// Searches twice: first for the colour as the page is likely to show it, then for the document's
// own value. None when both searches find no pixel.
std::optional<QPointF> placed(const Candidate& candidate, QRgb own, const MarkerPage& page)
{
    // A CMYK colour is looked for as its profile shows it, and by its naive hex if the profile
    // gives nothing.
    const QString display = candidate.cmyk ? managedHex(*candidate.source).value_or(candidate.hex) : candidate.hex;
    const QRgb target = rgb(snap(display, page.visible)).value_or(rgb(display).value_or(own));
    if (std::optional<QPointF> point = markerPoint(target, page.raster, kMarkerTolerance, page.imageAreas))
        return point;
    return markerPoint(own, page.raster, candidate.cmyk ? kCmykRetryTolerance : kMarkerTolerance, page.imageAreas);
}

// Takes a point as fractions of the page, the unit the image areas must share.
bool isExcluded(double x, double y, const QList<QRectF>& areas)
{
    return std::ranges::any_of(areas, [&](const QRectF& area) { return area.contains(x, y); });
}

} // namespace

QString Spot::label() const
{
    if (match && match->pantone && !match->pantone->isEmpty()) {
        // Put in capitals before the test, so "Pantone 185 C" is not given a second prefix, while
        // "185 c" becomes "PANTONE 185 C".
        const QString name = match->pantone->toUpper();
        return name.startsWith(u"PANTONE"_s) ? name : u"PANTONE "_s + name;
    }
    if (source)
        return *source;
    return hex.toUpper();
}

std::optional<QString> Spot::roleLabel() const
{
    if (!match || !match->role)
        return std::nullopt;
    const QString& role = *match->role;
    if (role == u"primary"_s)
        return localized(u"primary"_s);
    if (role == u"secondary"_s)
        return localized(u"secondary"_s);
    if (role == u"text"_s)
        return localized(u"text colour"_s);
    if (role == u"tint"_s)
        return localized(u"tint"_s);
    if (role == u"other"_s)
        return localized(u"special"_s);
    return std::nullopt;
}

int Spot::rank() const
{
    if (!match)
        return neutral ? 6 : 7;
    // The position in this list is the rank, so its order must stay. A role added to guides needs
    // an entry here and a word in roleLabel; without them it ranks 5 and has no label.
    static const QStringList roles{u"primary"_s, u"secondary"_s, u"text"_s, u"tint"_s, u"other"_s};
    const qsizetype place = match->role ? roles.indexOf(*match->role) : -1;
    return place < 0 ? 5 : int(place);
}

QList<Spot> spots(const DocumentColor& colour, const BrandGuide& guide, int limit, const MarkerPage& page)
{
    QList<Spot> made;
    for (const Candidate& candidate : candidates(colour, guide)) {
        // Tested before each candidate, so a limit of 0 or less gives no spots. Skipped candidates
        // do not use up the limit.
        if (made.size() >= limit)
            break;
        const std::optional<QRgb> own = rgb(candidate.hex);
        if (!own || isNearDuplicate(candidate.hex, made))
            continue;
        Spot spot;
        spot.hex = candidate.hex;
        spot.source = candidate.source;
        judge(candidate, guide, spot);
        // Each guide colour is marked once, by its most used shade.
        if (spot.match && std::ranges::any_of(made, [&](const Spot& earlier) {
                return earlier.match && earlier.match->hex == spot.match->hex && earlier.match->name == spot.match->name;
            }))
            continue;
        // Placed last, as the raster search is the costly step and skipped candidates need none. A
        // spot whose colour is not found is kept without a point.
        spot.point = placed(candidate, *own, page);
        made.append(std::move(spot));
    }
    // Sorting after the limit means that a little used primary colour does not push out a more
    // used one of lower rank.
    return sorted(std::move(made));
}

std::optional<QString> managedHex(const QString& source)
{
    QList<double> numbers;
    for (const QString& part : source.split(u' ', Qt::SkipEmptyParts)) {
        bool read = false;
        // Skipping empty parts above guarantees a first character to cut. The letter itself is not
        // checked, so the position alone decides which ink a number is.
        const double value = part.sliced(1).toDouble(&read);
        if (read)
            numbers.append(value);
    }
    if (numbers.size() != 4)
        return std::nullopt;
    return ManagedColour::hex({numbers[0], numbers[1], numbers[2], numbers[3]});
}

std::optional<QRgb> rgb(const QString& hex)
{
    QString digits = QString(hex).remove(u'#');
    if (digits.startsWith(u'+'))
        digits.remove(0, 1);
    // toUInt would take spaces and a "0x" too; only hex digits are a number.
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (digits.isEmpty() || !std::ranges::all_of(digits, isHexDigit))
        return std::nullopt;
    bool read = false;
    // More than 32 bits fails the read, so "1FFFFFFFF" gives none.
    const uint value = digits.toUInt(&read, 16);
    if (!read)
        return std::nullopt;
    // Higher bits are dropped: "FF112233" gives (17, 34, 51).
    return qRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QString snap(const QString& hex, const QStringList& visible)
{
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(hex);
    if (!lab)
        return hex;
    std::optional<std::pair<QString, double>> nearest;
    for (const QString& candidate : visible) {
        const std::optional<BrandGuide::Lab> other = BrandGuide::lab(candidate);
        if (!other)
            continue;
        const double distance = BrandGuide::deltaE(*lab, *other);
        // The strict comparison keeps the earlier of two equally near colours. Entries without a
        // Lab value were passed over above.
        if (!nearest || distance < nearest->second)
            nearest = {candidate, distance};
    }
    return nearest && nearest->second < kSnapDistance ? nearest->first : hex;
}

// Marks the matching pixels in a mask, shrinks the mask to its thickest parts, and returns the
// remaining pixel nearest their common centre.
std::optional<QPointF> markerPoint(QRgb colour, const BrandCheck::Raster& raster, int tolerance,
                                   const QList<QRectF>& excluding)
{
    const int width = raster.width, height = raster.height;
    // Four bytes are needed for each pixel. The product is formed in qsizetype so that large sides
    // do not overflow an int, and a raster that is too short is refused before a pixel is read.
    if (width < 1 || height < 1 || raster.bytes.size() < qsizetype(width) * height * 4)
        return std::nullopt;
    std::vector<char> set(size_t(width) * height, 0);
    bool any = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uchar* pixel = raster.pixel(x, y);
            // Pixels that are not almost opaque are left out. The half added to x and y tests the
            // pixel's centre, the same point that is returned at the end.
            if (pixel[3] < 250 || isExcluded((x + 0.5) / width, (y + 0.5) / height, excluding))
                continue;
            const int distance = std::abs(pixel[0] - qRed(colour)) + std::abs(pixel[1] - qGreen(colour))
                                 + std::abs(pixel[2] - qBlue(colour));
            // With a tolerance of 40, differences of 10, 10 and 10 add up to 30 and count; 20, 10
            // and 10 reach 40 and do not.
            if (distance < tolerance) {
                set[size_t(y) * width + x] = 1;
                any = true;
            }
        }
    }
    if (!any)
        return std::nullopt;
    // Eroding walks the marker away from thin edges and text into the
    // body of the colour; the last round that leaves something counts.
    for (int round = 0; round < kMostErosions; ++round) {
        // Each round writes to a new mask, as clearing pixels in place would change the neighbours
        // still to be tested. The outermost rows and columns are never kept, so the neighbour
        // indices stay inside the mask.
        std::vector<char> eroded(set.size(), 0);
        bool kept = false;
        for (int y = 1; y + 1 < height; ++y) {
            for (int x = 1; x + 1 < width; ++x) {
                const size_t at = size_t(y) * width + x;
                // A pixel stays only with all four side neighbours set: a 5 by 5 block shrinks to
                // 3 by 3, then to one pixel, while a line two pixels wide is gone after one round.
                if (set[at] && set[at - 1] && set[at + 1] && set[at - width] && set[at + width]) {
                    eroded[at] = 1;
                    kept = true;
                }
            }
        }
        // Leaving before the assignment keeps the last mask that is not empty. The count below is
        // therefore at least 1, and the division by it is valid.
        if (!kept)
            break;
        set = std::move(eroded);
    }
    double sumX = 0, sumY = 0;
    qint64 count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (set[size_t(y) * width + x]) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    const double centreX = sumX / count, centreY = sumY / count;
    // The centre can fall outside the colour, as in a ring or between two equal bodies, so the
    // marker goes to the set pixel nearest to it. On a tie the first in row order stays.
    std::optional<std::pair<int, int>> chosen;
    double least = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!set[size_t(y) * width + x])
                continue;
            const double distance = (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY);
            if (!chosen || distance < least) {
                chosen = {x, y};
                least = distance;
            }
        }
    }
    // In a raster 120 wide, column 60 gives 60.5 / 120, about 0.504.
    return QPointF((chosen->first + 0.5) / width, (chosen->second + 0.5) / height);
}

QList<Spot> sorted(QList<Spot> spots)
{
    // Stable, so spots of one rank stay in order of use when they come from spots.
    std::ranges::stable_sort(spots, {}, &Spot::rank);
    return spots;
}

} // namespace tarnwick::BrandPreview
