/*
 * Turns the stored values of a brand guide into the titles, labels, colours and ordered rules that
 * a card shows. The percentage texts build on one another: wholePercent makes a whole number of a
 * fraction, shareText joins a colour's two limits, and colourDetail and colourToolTip set that
 * text among the colour's codes. A limit that yields no whole number drops out at the first step,
 * so the later ones treat it as not set.
 */
#include "ui/brand/BrandCardPieces.h"

#include "platform/text/Localization.h"
#include "ui/brand/BrandSpotPicture.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCardPieces {
namespace {

// A percentage of a limit, or none when it has none that a whole number
// holds.
std::optional<qint64> percentage(const std::optional<double>& limit)
{
    if (!limit)
        return std::nullopt;
    return wholePercent(*limit, PercentRounding::truncated);
}

} // namespace

QString topicTitle(const QString& topic)
{
    static const QHash<QString, QString> titles{{u"colour"_s, u"Colour"_s}, {u"type"_s, u"Typography"_s},
                                                {u"logo"_s, u"Logo"_s},     {u"layout"_s, u"Layout"_s},
                                                {u"imagery"_s, u"Imagery"_s}};
    // The lookup falls back to "Other" before localising, so the fallback is translated like the
    // known titles.
    return localized(titles.value(topic, u"Other"_s));
}

QString roleTitle(const QString& role)
{
    static const QHash<QString, QString> titles{
        {u"headline"_s, u"Headlines"_s}, {u"subhead"_s, u"Subheads"_s}, {u"body"_s, u"Body"_s},
        {u"caption"_s, u"Captions"_s},   {u"ui"_s, u"UI"_s},            {u"accent"_s, u"Accent"_s},
        {u"fallback"_s, u"Fallback"_s}};
    if (const auto title = titles.constFind(role); title != titles.cend())
        return localized(*title);
    // A role of the guide's own is its word, not a key: shown as written,
    // each word starting upper case.
    QString title = role.toLower();
    // A word starts after any character that is neither letter nor digit: "semi-bold" becomes
    // "Semi-Bold". A digit also uses up the start, so "2nd level" becomes "2nd Level".
    bool wordStart = true;
    for (QChar& character : title) {
        if (wordStart && character.isLetterOrNumber())
            character = character.toUpper();
        wordStart = !character.isLetterOrNumber();
    }
    return title;
}

QString rulesGroupLabel(const QString& topic, qsizetype count)
{
    // Both values go into one arg call, which fills the places in a single pass; a "%1" inside a
    // title would not be taken for a place.
    return pseudoMarked(localized(u"%1 · %2"_s).arg(topicTitle(topic), QString::number(count)));
}

bool isDont(const BrandGuide::Rule& rule) { return rule.kind == u"dont"_s; }

QList<BrandGuide::Rule> dosFirst(const QList<BrandGuide::Rule>& rules)
{
    QList<BrandGuide::Rule> ordered = rules;
    // The partition has to be stable to keep the stored order within each kind: don't A, do B,
    // don't C, do D becomes B, D, A, C. It works on a copy, so the caller's list is unchanged.
    std::ranges::stable_partition(ordered, [](const BrandGuide::Rule& rule) { return !isDont(rule); });
    return ordered;
}

QColor colorFromHex(const QString& hex)
{
    const QString digits = hex.startsWith(u'#') ? hex.mid(1) : hex;
    // The swatch colour reads the same number but drops every "#": a code
    // with a second one is no number here.
    if (digits.contains(u'#'))
        return QColor(Qt::black);
    return swatchColor(digits);
}

std::optional<QString> shareText(const BrandGuide::Color& color)
{
    const std::optional<qint64> least = percentage(color.minShare);
    const std::optional<qint64> most = percentage(color.maxShare);
    // Presence is tested, not value, so a lower limit of 0 still counts: 0 and 0.4 give "0–40%".
    // The pair is tested first, since either single test would also match it and lose the other
    // limit.
    if (least && most)
        return pseudoMarked(localized(u"%1–%2%"_s).arg(QString::number(*least), QString::number(*most)));
    if (most)
        return pseudoMarked(localized(u"≤ %1%"_s).arg(QString::number(*most)));
    if (least)
        return pseudoMarked(localized(u"≥ %1%"_s).arg(QString::number(*least)));
    return std::nullopt;
}

std::optional<qint64> wholePercent(double fraction, PercentRounding rounding)
{
    if (!std::isfinite(fraction))
        return std::nullopt;
    // The billionth added away from zero absorbs the error of binary
    // fractions, far below any share or ratio a guide states.
    const double percent = std::abs(fraction * 100) + 1e-9;
    // Works on the magnitude, with the sign put back at the end, so both roundings mirror around
    // zero: 0.29 and -0.29 truncate to 29 and -29.
    const double whole = rounding == PercentRounding::truncated ? std::trunc(percent) : std::round(percent);
    // Tested before the cast, as converting a double beyond the integer's range is undefined. A
    // finite fraction can still arrive here infinite, as 1e307 does once multiplied by 100.
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return fraction < 0 ? -qint64(whole) : qint64(whole);
}

QString colourTitle(const BrandGuide::Color& color)
{
    if (!color.name.isEmpty())
        return color.name;
    return color.pantone.value_or(color.hex);
}

std::optional<QString> colourDetail(const BrandGuide::Color& color, bool large)
{
    const std::optional<QString> shares = shareText(color);
    // A small row without limits gets no second line; a large one still shows its hex alone.
    if (!large && !shares)
        return std::nullopt;
    return shares ? color.hex + u" · "_s + *shares : color.hex;
}

QString colourToolTip(const BrandGuide::Color& color)
{
    QStringList parts{color.specLine()};
    // An empty role is skipped like a missing one, so the joined text has no separator with
    // nothing after it.
    if (color.role && !color.role->isEmpty())
        parts.append(*color.role);
    if (const std::optional<QString> shares = shareText(color))
        parts.append(pseudoMarked(localized(u"%1 of a layout"_s).arg(*shares)));
    return parts.join(u" · "_s);
}

QString tintsLabel(qsizetype count)
{
    return pseudoMarked(
        localized(u"%1 tints and special colours — on palette, not for leading"_s).arg(QString::number(count)));
}

} // namespace tarnwick::BrandCardPieces
