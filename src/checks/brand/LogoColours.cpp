#include "checks/brand/LogoColours.h"

#include "platform/text/Localization.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

const QString kCmyk = u"cmyk:"_s;
const QString kRgb = u"rgb:"_s;
const QString kSpot = u"spot:"_s;

// The pages a brand book is read from, as the guide reader reads them.
constexpr int kBookPages = 40;

BrandGuide::Color logoNamed(const QString& name, const QString& hex)
{
    BrandGuide::Color color;
    color.hex = hex;
    color.name = name;
    color.role = u"logo"_s;
    return color;
}

bool isTinted(const QString& hex)
{
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(hex);
    return !lab || std::abs(lab->a) >= 6 || std::abs(lab->b) >= 6;
}

QSet<QString> entriesOf(const DocumentColor& page)
{
    QSet<QString> entries;
    for (auto use = page.cmykUses.keyBegin(); use != page.cmykUses.keyEnd(); ++use) {
        if (!BrandGuide::isNeutral(DocumentColor::cmykValues(*use)))
            entries.insert(kCmyk + *use);
    }
    for (auto use = page.rgbUses.keyBegin(); use != page.rgbUses.keyEnd(); ++use) {
        if (isTinted(*use))
            entries.insert(kRgb + *use);
    }
    for (auto use = page.spotUses.keyBegin(); use != page.spotUses.keyEnd(); ++use) {
        // The registration and no-ink separations belong to every mark.
        if (*use != u"All"_s && *use != u"None"_s)
            entries.insert(kSpot + QString(*use).replace(u' ', u"%20"_s));
    }
    return entries;
}

} // namespace

QStringList markColors(const QList<QUrl>& files)
{
    QStringList found;
    for (const QUrl& file : files) {
        if (QFileInfo(file.path()).suffix().toLower() != u"pdf"_s)
            continue;
        const std::optional<QList<DocumentColor>> pages = DocumentColor::perPage(file, kBookPages);
        for (const QString& entry : recurringMarkColors(pages.value_or(QList<DocumentColor>()))) {
            if (!found.contains(entry))
                found.append(entry);
        }
    }
    return found;
}

QStringList recurringMarkColors(const QList<DocumentColor>& pages)
{
    QMap<QString, qint64> counts;
    qint64 used = 0;
    for (const DocumentColor& page : pages) {
        if (!page.hasUses())
            continue;
        ++used;
        for (const QString& entry : entriesOf(page))
            ++counts[entry];
    }
    if (used < 3)
        return {};
    const qint64 need = std::max<qint64>((used + 1) / 2, 3);
    QList<std::pair<QString, qint64>> kept;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() >= need)
            kept.append({count.key(), count.value()});
    }
    // The map already holds the entries in text order, so a stable sort by
    // count leaves equal counts in it.
    std::ranges::stable_sort(kept, std::greater<>(), &std::pair<QString, qint64>::second);
    QStringList entries;
    for (const auto& [entry, count] : kept)
        entries.append(entry);
    return entries;
}

QString spotName(const QString& value)
{
    return QString(value).replace(u"%20"_s, u" "_s).replace(u"#20"_s, u" "_s);
}

std::optional<BrandGuide::Color> markLogoColor(const QString& markEntry)
{
    const QString name = localized(u"Logo colour"_s);
    if (markEntry.startsWith(kCmyk)) {
        const QList<qint64> cmyk = DocumentColor::cmykValues(markEntry.sliced(kCmyk.size()));
        if (cmyk.size() != 4)
            return std::nullopt;
        BrandGuide::Color color = logoNamed(name, BrandGuide::hex(cmyk));
        color.cmyk = cmyk;
        return color;
    }
    if (markEntry.startsWith(kRgb))
        return logoNamed(name, markEntry.sliced(kRgb.size()));
    if (markEntry.startsWith(kSpot))
        return logoNamed(spotName(markEntry.sliced(kSpot.size())), u"#808080"_s);
    return std::nullopt;
}

QList<BrandGuide::Color> logoColors(const BrandGuide& guide)
{
    QList<BrandGuide::Color> colors;
    for (const QString& entry : guide.markColors) {
        if (const std::optional<BrandGuide::Color> color = markLogoColor(entry))
            colors.append(*color);
    }
    return colors;
}

std::optional<BrandGuide::Color> matchingLogoColor(const QList<qint64>& cmyk, const BrandGuide& guide)
{
    for (const QString& entry : guide.markColors) {
        if (!entry.startsWith(kCmyk))
            continue;
        const std::optional<BrandGuide::Color> color = markLogoColor(entry);
        if (color && BrandGuide::cmykDistance(cmyk, *color->cmyk) <= guide.cmykTolerance)
            return color;
    }
    return std::nullopt;
}

std::optional<BrandGuide::Color> matchingLogoColor(const QString& hex, const BrandGuide& guide)
{
    for (const QString& entry : guide.markColors) {
        if (!entry.startsWith(kRgb))
            continue;
        const std::optional<BrandGuide::Color> color = markLogoColor(entry);
        const std::optional<double> distance = BrandGuide::deltaE(hex, color->hex);
        if (distance ? *distance <= guide.colorTolerance : guide.colorTolerance >= 99)
            return color;
    }
    return std::nullopt;
}

} // namespace tarnwick::BrandCheck
