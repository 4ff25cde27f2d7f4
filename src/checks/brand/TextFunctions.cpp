/*
 * Small helpers that the brand checks use to compare colours, count and order entries, and put
 * guide values into words. They keep no state between calls, and those that sort do so in place
 * and preserve the order of equal entries. The colour texts build on one another: a role's list is
 * made of single colour lines, whose shares go through the same truncating percentage.
 */
#include "checks/brand/TextFunctions.h"

#include "checks/brand/GuideText.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// The distance taken for a colour that cannot be read.
constexpr double kUnreadable = 99;
// Guides rarely name more colours of one role; a longer list would only
// crowd the text it is written into.
constexpr qsizetype kMostColorLines = 14;

double distance(const QString& color, const QString& target)
{
    return BrandGuide::deltaE(color, target).value_or(kUnreadable);
}

QString percent(double share)
{
    return wholePercent(share) + u'%';
}

} // namespace

QString wholePercent(double share)
{
    // 0.29 × 100 comes out a hair below 29 in binary.
    const double hundredfold = std::round(share * 100 * 1e6) / 1e6;
    // Cut, not rounded: 0.299 gives 29. The rounding to six decimals above only removes binary
    // noise and does not lift real fractions.
    return QString::number(std::trunc(hundredfold), 'f', 0);
}

QString lettersAndDigits(const QString& text)
{
    return BrandAnalyzer::lettersAndNumbers(text);
}

QString fallbackSuffix(const QString& fontName)
{
    return u" — fallback for "_s + fontName;
}

std::optional<QString> mostCommon(const QList<QString>& texts)
{
    QHash<QString, qsizetype> counts;
    qsizetype most = 0;
    for (const QString& text : texts)
        most = std::max(most, ++counts[text]);
    // A second pass over the list rather than the hash, whose order is not defined, so a tie goes
    // to the text that comes first: b, a, a, b gives b. An empty list falls through to none.
    for (const QString& text : texts) {
        if (counts.value(text) == most)
            return text;
    }
    return std::nullopt;
}

// Strictly closer, so equal distances give false both ways. Two unreadable colours are equally
// far, and a readable one wins while its distance is below kUnreadable.
bool isCloser(const QString& a, const QString& b, const QString& target)
{
    return distance(a, target) < distance(b, target);
}

QList<QString> colorNames(const QList<BrandGuide::Color>& colors)
{
    QList<QString> names;
    names.reserve(colors.size());
    for (const BrandGuide::Color& color : colors)
        names.append(color.name + u' ' + color.hex);
    return names;
}

// Largest second member first: (1, 5), (2, 9), (3, 5) becomes (2, 9), (1, 5), (3, 5), the two
// fives keeping their order.
void sortPairsByCount(QList<std::pair<qsizetype, qsizetype>>& pairs)
{
    std::ranges::stable_sort(pairs, std::greater<>(), &std::pair<qsizetype, qsizetype>::second);
}

QMap<double, qsizetype> frequentEntries(const QMap<double, qsizetype>& counts)
{
    constexpr qsizetype kLeast = 40;
    QMap<double, qsizetype> kept;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry) {
        // The limit is inclusive: a count of 40 stays and 39 goes, so the result may be empty.
        if (entry.value() >= kLeast)
            kept.insert(entry.key(), entry.value());
    }
    return kept;
}

void sortRulesDontFirst(QList<BrandGuide::Rule>& rules)
{
    // Stable, so the rules keep the guide's order within both the "dont" part and the rest.
    std::ranges::stable_partition(rules, [](const BrandGuide::Rule& rule) { return rule.kind == u"dont"_s; });
}

// With shares of 0.1 and 0.3 the line reads "Red #E30613 (min 10%, max 30% of the layout)"; with
// neither, the brackets are left out.
QString colorLine(const BrandGuide::Color& color)
{
    QString line = color.name + u' ' + color.hex;
    QList<QString> parts;
    if (color.minShare)
        parts.append(u"min "_s + percent(*color.minShare));
    if (color.maxShare)
        parts.append(u"max "_s + percent(*color.maxShare));
    if (!parts.isEmpty())
        line += u" ("_s + parts.join(u", "_s) + u" of the layout)"_s;
    return line;
}

QString colorLines(const QString& role, const BrandGuide& guide)
{
    const QList<BrandGuide::Color> colors = guide.colorsWithRole(role);
    QList<QString> lines;
    // The smaller of the two numbers is taken because first() must not be asked for more entries
    // than the list has.
    for (const BrandGuide::Color& color : colors.first(std::min(kMostColorLines, colors.size())))
        lines.append(colorLine(color));
    return lines.join(u", "_s);
}

} // namespace tarnwick::BrandCheck
