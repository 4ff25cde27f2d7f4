/*
 * Judges one asset against a parsed query and gathers the score, reasons and time of the evidence.
 * Media, year, aspect and colours act as filters that reject the asset whether or not matching is
 * lenient. Labels, text terms and the wish for text come after them and reject it only in strict
 * matching. A position narrows which text boxes count and has no effect on labels or colours. The
 * first piece of evidence that has a time sets the time of the match.
 */
#include "search/query/MatchReasons.h"
#include "search/query/VisualQuery.h"

#include "platform/text/RootLowercase.h"
#include "search/visual/VisualAnalysis.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Swatch shares below this are specks, not a colour of the picture; they fail
// a colour even when matching is lenient.
constexpr double kMinimumColorShare = 0.08;
// Added to the summed share of a colour, so a colour that only just passes still scores at least
// 0.58.
constexpr double kColorWeight = 0.5;
// Text found in the place the phrase names counts for more than text found with no place asked,
// and both outweigh a hit in the file's name.
constexpr double kPlacedTextWeight = 1.7;
constexpr double kTextWeight = 1.2;
constexpr double kNameWeight = 0.5;
constexpr double kWantedTextWeight = 0.4;

bool fitsMedia(VisualQuery::Media media, const VisualAsset& asset)
{
    switch (media) {
    case VisualQuery::Media::all: return true;
    case VisualQuery::Media::images: return !asset.duration.has_value();
    case VisualQuery::Media::videos: return asset.duration.has_value();
    }
    return false;
}

// The calendar year of the creation time in local time; none for a time the
// calendar cannot hold.
std::optional<qint64> createdYear(const VisualAsset& asset)
{
    if (!asset.created)
        return std::nullopt;
    // Rounding down before the cut matters for times before 1970: -0.5 becomes -1, the last second
    // of 1969 in UTC, where cutting alone would give 0 and so 1970.
    const std::optional<qint64> seconds = MatchReasons::truncated(std::floor(*asset.created));
    // QDateTime holds about ±292 million years; anything near the edge of
    // 64 bits is no real creation time.
    constexpr qint64 kLimit = qint64(1) << 52;
    if (!seconds || *seconds > kLimit || *seconds < -kLimit)
        return std::nullopt;
    const QDateTime created = QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime();
    if (!created.isValid())
        return std::nullopt;
    return created.date().year();
}

bool fitsAspect(const QString& aspect, const VisualAsset& asset)
{
    // The general shapes accept several measured names, so "vertical" also takes a 4:5 picture.
    // "square", "16:9", "4:5" and "wide" need exactly the same name.
    const QString word = VisualAnalysis::aspectName(asset.width, asset.height);
    if (aspect == u"9:16")
        return word == u"9:16" || word == u"tall";
    if (aspect == u"vertical")
        return word == u"9:16" || word == u"tall" || word == u"portrait" || word == u"4:5";
    if (aspect == u"horizontal")
        return word == u"16:9" || word == u"landscape" || word == u"4:3" || word == u"wide";
    return word == aspect;
}

bool labelFits(const QString& name, const QString& term)
{
    // Compares whole parts between underscores at either end of the name: "dog" fits "hot_dog" but
    // not "dogma". A part in the middle of a longer name does not fit.
    return name == term || name.endsWith(u'_' + term) || name.startsWith(term + u'_');
}

// Text boxes have their origin at the lower-left corner, so "top" is a high y.
bool inWindow(const VisualAsset::TextBox& box, const VisualQuery& query)
{
    // The centre of the box decides, and neighbouring windows overlap: x 0.2 with width 0.3 gives
    // 0.35, which is both left and center. The negated comparisons make a coordinate that is not a
    // number fail an axis that was asked for.
    const double cx = box.x + box.width * 0.5;
    const double cy = box.y + box.height * 0.5;
    if (query.horizontal) {
        switch (*query.horizontal) {
        case VisualQuery::Horizontal::left: if (!(cx <= 0.4)) return false; break;
        case VisualQuery::Horizontal::center: if (!(std::abs(cx - 0.5) <= 0.2)) return false; break;
        case VisualQuery::Horizontal::right: if (!(cx >= 0.6)) return false; break;
        }
    }
    if (query.vertical) {
        switch (*query.vertical) {
        case VisualQuery::Vertical::top: if (!(cy >= 0.6)) return false; break;
        case VisualQuery::Vertical::middle: if (!(std::abs(cy - 0.5) <= 0.2)) return false; break;
        case VisualQuery::Vertical::bottom: if (!(cy <= 0.4)) return false; break;
        }
    }
    return true;
}

QString withPosition(QString text, const std::optional<QString>& position)
{
    if (position)
        text += u' ' + *position;
    return text;
}

std::optional<double> labelTime(const VisualAsset& asset, const QString& name)
{
    const auto found = asset.labelTimes.constFind(name);
    return found == asset.labelTimes.cend() ? std::nullopt : std::optional(*found);
}

} // namespace

std::optional<VisualQuery::Match> VisualQuery::match(const VisualAsset& asset, const QSet<QString>& nameTerms,
                                                     bool lenient) const
{
    if (!fitsMedia(media, asset))
        return std::nullopt;
    // An asset without a usable creation time gives an empty optional, which differs from the year
    // asked for, so it is rejected.
    if (year && createdYear(asset) != year)
        return std::nullopt;
    if (aspect && !fitsAspect(*aspect, asset))
        return std::nullopt;

    // The values follow the order of the fields in Match. The asset is copied only after the cheap
    // filters have passed.
    Match found{asset, 0, {}, std::nullopt, false, 0};

    for (const QString& color : colors) {
        double share = 0;
        bool any = false;
        // Swatches of the same name are added up before the threshold: shares of 0.25 and 0.125
        // give 0.375, a score of 0.875 and the reason "red 37%".
        for (const VisualAsset::Swatch& swatch : asset.colors) {
            if (swatch.name == color) {
                share += swatch.share;
                any = true;
            }
        }
        // Written so that a share that is no number fails too.
        if (!any || !(share >= kMinimumColorShare))
            return std::nullopt;
        found.score += share + kColorWeight;
        found.reasons.append(color + MatchReasons::cutPercent(share));
    }

    for (const QString& term : labelTerms) {
        const VisualAsset::Label* best = nullptr;
        for (const VisualAsset::Label& label : asset.labels) {
            // Of several fitting labels the most confident one counts, and the earlier one when
            // they are equal.
            if (labelFits(label.name, term) && (!best || label.confidence > best->confidence))
                best = &label;
        }
        if (!best) {
            if (!lenient)
                return std::nullopt;
            continue;
        }
        const std::optional<double> seen = labelTime(asset, best->name);
        if (!found.time)
            found.time = seen;
        // The underscores are replaced in a copy of the name. "traffic_light" with confidence 0.5
        // seen at 75 seconds reads "traffic light 50% at 1:15".
        found.reasons.append(QString(best->name).replace(u'_', u' ') + MatchReasons::cutPercent(best->confidence)
                             + timeSuffix(seen));
        found.score += best->confidence;
    }

    const std::optional<QString> position = positionLabel();
    for (const QString& term : textTerms) {
        const VisualAsset::TextBox* hit = nullptr;
        for (const VisualAsset::TextBox& box : asset.text) {
            // Terms are already lower case, so the box's text has to be lowered too. A box outside
            // the window does not end the search; a later one may still fit.
            if (lowercasedInRootLocale(box.text).contains(term) && inWindow(box, *this)) {
                hit = &box;
                break;
            }
        }
        if (hit) {
            found.score += position ? kPlacedTextWeight : kTextWeight;
            if (!found.time)
                found.time = hit->time;
            found.reasons.append(withPosition(u"“"_s + hit->text + u"”"_s, position) + timeSuffix(hit->time));
        } else if (nameTerms.contains(term) && !position) {
            // A file name has no place on the picture, so it cannot stand in for text once a
            // position is asked for.
            found.score += kNameWeight;
            found.reasons.append(u"name: "_s + term);
        } else if (!lenient) {
            return std::nullopt;
        }
    }

    if (wantsText) {
        const bool any = std::any_of(asset.text.begin(), asset.text.end(),
                                     [&](const VisualAsset::TextBox& box) { return inWindow(box, *this); });
        if (!any) {
            // Lenient matching ends here with what it has found so far.
            if (!lenient)
                return std::nullopt;
            return found;
        }
        found.score += kWantedTextWeight;
        // Text terms that were found have given their own reasons, so the general one is left for
        // a phrase without any.
        if (textTerms.isEmpty())
            found.reasons.append(withPosition(u"text"_s, position));
    }

    // A lenient match may come back with a score of 0 and no reasons when none of its labels or
    // text was found.
    if (lenient)
        return found;
    if (!colors.isEmpty() || !labelTerms.isEmpty() || !textTerms.isEmpty() || wantsText) {
        // Rejects a file whose only evidence is labels of zero confidence, and a score that is not
        // a number.
        if (found.score > 0)
            return found;
        return std::nullopt;
    }
    // Only media, year or aspect asked for: every file that passed fits
    // equally well.
    found.score = 1;
    // A media filter or a position adds no reason, so the list stays empty when neither year nor
    // aspect is set.
    if (year)
        found.reasons.append(QString::number(*year));
    if (aspect)
        found.reasons.append(*aspect);
    return found;
}

} // namespace tarnwick
