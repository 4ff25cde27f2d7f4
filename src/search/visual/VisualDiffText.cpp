/*
 * Finds how the text of two pictures differs and puts a whole comparison into words. textChanges()
 * pairs boxes in two passes, first by wording and then by place, and whatever stays unpaired was
 * removed or added. describe() turns those changes, the size, the background and the changed
 * regions into localised lines, using position() for the places. Coordinates are shares of the
 * picture from 0 to 1; text boxes count upwards, while changes and position() count down from the
 * top.
 */
#include "search/visual/VisualDiff.h"

#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::VisualDiff {
namespace {

// Shares of the picture's width or height: a shift of up to 1% on both axes counts as not moved.
constexpr double kStill = 0.01;
// How far apart two box centres may lie and still count as one place whose wording changed.
constexpr double kSamePlaceAcross = 0.08;
constexpr double kSamePlaceUpDown = 0.06;
// Text of up to 32 UTF-16 units is shown whole; 33 units are cut to 30 plus the ellipsis, so the
// cut form is never longer than the limit.
constexpr qsizetype kWholeText = 32;
constexpr qsizetype kCutText = 30;
constexpr int kMostRegionLines = 6;
// Checked only while regions are added; text changes are all listed, even beyond it.
constexpr qsizetype kMostLines = 12;

// Case and outer spaces do not count when wordings are matched; spaces inside do.
QString key(const QString& text)
{
    return text.toLower().trimmed();
}

struct Centre {
    double x;
    double y;
};

Centre centre(const VisualAsset::TextBox& box)
{
    return {box.x + box.width / 2, box.y + box.height / 2};
}

QString shown(const QString& text)
{
    return text.size() <= kWholeText ? text : text.left(kCutText) + QStringLiteral("…");
}

// The sign is chosen after rounding, so -0.4 gives "+0" and -0.6 gives "-1".
QString signedPixels(double offset)
{
    const long pixels = std::lround(offset);
    return pixels >= 0 ? QStringLiteral("+%1").arg(pixels) : QString::number(pixels);
}

QString percent(double share)
{
    return QString::number(std::lround(share * 100));
}

} // namespace

TextChange TextChange::added(const QString& text, double x, double y)
{
    return {Kind::added, text, {}, x, y, 0, 0};
}

TextChange TextChange::removed(const QString& text, double x, double y)
{
    return {Kind::removed, text, {}, x, y, 0, 0};
}

TextChange TextChange::moved(const QString& text, double dx, double dy)
{
    return {Kind::moved, text, {}, 0, 0, dx, dy};
}

TextChange TextChange::changed(const QString& from, const QString& to)
{
    return {Kind::changed, from, to, 0, 0, 0, 0};
}

// Both passes take the first match and remove it from `left`, so a box is used once. With "OK"
// twice in `from` and once in `to`, the first pairs by wording and the second goes on to the pass
// by place. The result lists moves first, then replacements and removals, then additions.
QList<TextChange> textChanges(const QList<VisualAsset::TextBox>& from, const QList<VisualAsset::TextBox>& to)
{
    QList<VisualAsset::TextBox> left = to;
    QList<TextChange> moved, replaced, added;
    QList<VisualAsset::TextBox> unmatched;
    for (const VisualAsset::TextBox& box : from) {
        const QString wanted = key(box.text);
        const auto same = std::find_if(left.begin(), left.end(),
                                       [&](const VisualAsset::TextBox& other) { return key(other.text) == wanted; });
        if (same == left.end()) {
            unmatched.append(box);
            continue;
        }
        // Read before the erase below, which invalidates `same`. A box whose centre drops from 0.9
        // to 0.8 has dy -0.1 here and is reported as +0.1, downwards.
        const double dx = centre(*same).x - centre(box).x, dy = centre(*same).y - centre(box).y;
        left.erase(same);
        // Boxes count up from the bottom; changes count down from the top.
        if (std::abs(dx) > kStill || std::abs(dy) > kStill)
            moved.append(TextChange::moved(box.text, dx, -dy));
    }
    // Runs only after every wording has been tried, so a box that merely moved cannot be taken as
    // the replacement of whatever stood near its new place.
    for (const VisualAsset::TextBox& box : unmatched) {
        const Centre here = centre(box);
        const auto there = std::find_if(left.begin(), left.end(), [&](const VisualAsset::TextBox& other) {
            const Centre at = centre(other);
            return std::abs(at.x - here.x) < kSamePlaceAcross && std::abs(at.y - here.y) < kSamePlaceUpDown;
        });
        if (there == left.end()) {
            replaced.append(TextChange::removed(box.text, here.x, 1 - here.y));
            continue;
        }
        replaced.append(TextChange::changed(box.text, there->text));
        left.erase(there);
    }
    for (const VisualAsset::TextBox& box : std::as_const(left))
        added.append(TextChange::added(box.text, centre(box).x, 1 - centre(box).y));
    return moved + replaced + added;
}

// Expects y counted from the top. The borders 0.34 and 0.66 belong to the middle third: (0.5, 0.1)
// gives "top", (0.1, 0.5) "left" and (0.1, 0.1) "top-left".
QString position(double x, double y)
{
    const char* across = x < 0.34 ? "left" : x > 0.66 ? "right" : "centre";
    const char* upDown = y < 0.34 ? "top" : y > 0.66 ? "bottom" : "middle";
    const bool centreAcross = x >= 0.34 && x <= 0.66, middleUpDown = y >= 0.34 && y <= 0.66;
    if (centreAcross && middleUpDown)
        return localized(QStringLiteral("centre"));
    if (centreAcross)
        return localized(QString::fromLatin1(upDown));
    if (middleUpDown)
        return localized(QString::fromLatin1(across));
    return localized(QStringLiteral("%1-%2").arg(QString::fromLatin1(upDown), QString::fromLatin1(across)));
}

QStringList describe(const ImageResult& result)
{
    QStringList lines;
    if (result.width != result.otherWidth || result.height != result.otherHeight)
        lines.append(localized(QStringLiteral("Size changed: %1×%2 → %3×%4"))
                         .arg(result.width)
                         .arg(result.height)
                         .arg(result.otherWidth)
                         .arg(result.otherHeight));
    if (result.backgroundChanged)
        lines.append(localized(QStringLiteral("Background colour changed")));
    for (const TextChange& change : result.textChanges) {
        switch (change.kind) {
        case TextChange::Kind::added:
            // The two-argument arg() fills both places in one pass, so a "%2" inside the picture's
            // own text is not taken for a placeholder.
            lines.append(localized(QStringLiteral("Text added “%1” (%2)"))
                             .arg(shown(change.text), position(change.x, change.y)));
            break;
        case TextChange::Kind::removed:
            lines.append(localized(QStringLiteral("Text removed “%1” (%2)"))
                             .arg(shown(change.text), position(change.x, change.y)));
            break;
        case TextChange::Kind::moved:
            // Shares become pixels of the first picture: dx 0.05 at a width of 1000 reads "+50
            // px".
            lines.append(localized(QStringLiteral("“%1” moved %2 px, %3 px"))
                             .arg(shown(change.text), signedPixels(change.dx * double(result.width)),
                                  signedPixels(change.dy * double(result.height))));
            break;
        case TextChange::Kind::changed:
            lines.append(localized(QStringLiteral("Text changed “%1” → “%2”")).arg(shown(change.text), shown(change.to)));
            break;
        }
    }
    // Regions fill only the room left: after nine earlier lines at most three follow, and after
    // twelve none.
    for (int index = 0; index < std::min(kMostRegionLines, int(result.regions.size())) && lines.size() < kMostLines;
         ++index) {
        const Region& region = result.regions[index];
        lines.append(localized(QStringLiteral("Region %1: %2, %3% of the picture, %4% pixels changed"))
                         .arg(index + 1)
                         .arg(position(region.x + region.width / 2, region.y + region.height / 2),
                              percent(region.width * region.height), percent(region.share)));
    }
    // Reached when no difference earned a line of its own. Two decimals keep small shares visible:
    // 0.0004 reads "0.04%".
    if (lines.isEmpty())
        lines.append(result.changedShare > 0
                         ? localized(QStringLiteral("%1% of pixels differ (minor)"))
                               .arg(QString::number(result.changedShare * 100, 'f', 2))
                         : localized(QStringLiteral("Identical")));
    return lines;
}

} // namespace tarnwick::VisualDiff
