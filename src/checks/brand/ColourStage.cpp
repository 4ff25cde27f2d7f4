/*
 * Prepares what the model reads about a book's colours and turns its answer into the guide's
 * palette. colorPagesText builds a scored block for each page worth showing, spends a character
 * budget on the best ones and puts them back in page order. applyColors resolves the answer's
 * names to swatches through pickSwatches and hands them to addColor role by role. Since addColor
 * skips a hex the list already holds, the order of those calls decides which role a colour gets.
 */
#include "checks/brand/ColourStage.h"
#include "checks/brand/AnswerValues.h"
#include "checks/brand/ColourSpecs.h"
#include "checks/brand/FreeRules.h"
#include "platform/text/Graphemes.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

constexpr qsizetype kDigestBudget = 16'000;
constexpr qsizetype kMostListedNames = 16;
// A page with 16 distinct names lists them all; one with 17 lists six and “… 11 more”.
constexpr qsizetype kNamesOfALongList = 6;

struct Block {
    // Position in the page list, kept so that the chosen blocks can return to reading order after
    // the sort by score.
    qsizetype index = 0;
    qint64 score = 0;
    QString text;
};

// The block of one page, or none when it has neither swatches nor colour
// words.
std::optional<Block> pageBlock(const Page& page, qsizetype index, const QList<Swatch>& swatches)
{
    // Must be spelled exactly as Swatch::page is, or the page finds none of its own swatches.
    const QString label = page.doc + u" p"_s + QString::number(page.number);
    QList<Swatch> own;
    for (const Swatch& swatch : swatches) {
        if (swatch.page == label)
            own.append(swatch);
    }
    const qint64 words = topicScore(Topic::colours, page.text);
    if (own.isEmpty() && words <= 0)
        return std::nullopt;
    QStringList names;
    QStringList main;
    for (const Swatch& swatch : own) {
        if (!swatch.name.isEmpty())
            names.append(swatch.name);
        if (swatch.main)
            main.append(swatch.name);
    }
    // Repeats go first, so that both the limit and the “N more” count distinct names.
    names.removeDuplicates();
    if (names.size() > kMostListedNames) {
        const qsizetype left = names.size() - kNamesOfALongList;
        names = names.mid(0, kNamesOfALongList);
        names.append(u"… "_s + QString::number(left) + u" more"_s);
    }
    // The cut to 900 or 400 characters comes last, so colour-code lines use up none of the
    // allowance.
    QString text = u'[' + label + u"] "_s +
                   leftCharacters(compactLines(withoutColourLines(page.text)), own.isEmpty() ? 900 : 400);
    if (!names.isEmpty())
        text += u"\n  Swatches: "_s + names.join(u", "_s);
    if (!main.isEmpty())
        text += u"\n  Marked “main colour”: "_s + main.join(u", "_s);
    // Nameless swatches are not listed but still count here: a topic score of 3 and 5 swatches
    // give 8.
    return Block{index, words + own.size(), text};
}

} // namespace

BrandGuide::Color fillCodes(const BrandGuide::Color& color, const QList<Swatch>& swatches)
{
    const auto same = std::find_if(swatches.cbegin(), swatches.cend(), [&](const Swatch& swatch) {
        return swatch.color.hex.toUpper() == color.hex.toUpper();
    });
    if (same == swatches.cend())
        return color;
    // The first swatch of this hex supplies both codes; a code it lacks is not looked for in later
    // swatches.
    BrandGuide::Color filled = color;
    filled.cmyk = color.cmyk ? color.cmyk : same->color.cmyk;
    filled.pantone = color.pantone ? color.pantone : same->color.pantone;
    return filled;
}

QList<BrandGuide::Color> fillCodes(const QList<BrandGuide::Color>& colors, const QList<Swatch>& swatches)
{
    QList<BrandGuide::Color> filled;
    for (const BrandGuide::Color& color : colors)
        filled.append(fillCodes(color, swatches));
    return filled;
}

QString colorPagesText(const QList<Page>& pages, const QList<Swatch>& swatches)
{
    QList<Block> blocks;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (std::optional<Block> block = pageBlock(pages[index], index, swatches))
            blocks.append(std::move(*block));
    }
    // Stable, so that of two pages with equal scores the earlier one gets at the budget first.
    std::ranges::stable_sort(blocks, std::greater{}, &Block::score);
    QList<Block> taken;
    qsizetype total = 0;
    for (const Block& block : blocks) {
        const qsizetype length = characterCount(block.text);
        // With 9,000 taken, a block of 8,000 is passed over, but a later one of 6,500 still fits
        // at 15,500. The newlines added by the join are not counted.
        if (total + length < kDigestBudget) {
            total += length;
            taken.append(block);
        }
    }
    std::ranges::sort(taken, {}, &Block::index);
    QStringList texts;
    for (const Block& block : std::as_const(taken))
        texts.append(block.text);
    return texts.join(u'\n');
}

QList<Swatch> pickSwatches(const QString& key, const QJsonObject& answer, const QList<Swatch>& swatches)
{
    // The pointers lead into `swatches`, which must stay unchanged while this list is in use.
    QList<std::pair<QString, const Swatch*>> named;
    for (const Swatch& swatch : swatches) {
        if (!swatch.name.isEmpty())
            named.append({letterKey(swatch.name), &swatch});
    }
    QList<Swatch> picked;
    for (const QString& name : stringList(answer[key])) {
        const QString wanted = letterKey(name);
        // Also drops names made of punctuation alone, whose key is empty.
        if (characterCount(wanted) < 3)
            continue;
        const Swatch* exact = nullptr;
        const Swatch* suffix = nullptr;
        qsizetype suffixLength = 0;
        for (const auto& [swatchKey, swatch] : named) {
            // The first exact match, unless a later one is marked main.
            if (swatchKey == wanted && (!exact || (!exact->main && swatch->main)))
                exact = swatch;
            const qsizetype length = characterCount(swatchKey);
            // For “Deep Sky Blue”, Sky Blue (7 characters) beats Blue (4). A key of three
            // characters is too short to count, so Red does not answer to “Infrared”. Of equal
            // lengths the first stays.
            if (length > 3 && wanted.endsWith(swatchKey) && length > suffixLength) {
                suffix = swatch;
                suffixLength = length;
            }
        }
        if (const Swatch* chosen = exact ? exact : suffix)
            picked.append(*chosen);
    }
    // Two names in the answer can lead to the same swatch; its first place counts.
    QList<Swatch> once;
    for (const Swatch& swatch : std::as_const(picked)) {
        if (!once.contains(swatch))
            once.append(swatch);
    }
    return once;
}

void addColor(const Swatch& swatch, const QString& role, QList<BrandGuide::Color>& colors)
{
    if (std::any_of(colors.cbegin(), colors.cend(),
                    [&](const BrandGuide::Color& color) { return color.hex == swatch.color.hex; }))
        return;
    BrandGuide::Color color = swatch.color;
    color.role = role;
    if (!swatch.name.isEmpty())
        color.name = swatch.name;
    colors.append(color);
}

BrandGuide applyColors(const QJsonObject& answer, const QList<Swatch>& swatches, BrandGuide guide)
{
    const QList<Swatch> primary = pickSwatches(u"primary"_s, answer, swatches);
    const QList<Swatch> text = pickSwatches(u"text"_s, answer, swatches);
    QList<Swatch> secondary = pickSwatches(u"secondary"_s, answer, swatches);
    // A swatch listed as both secondary and text is a text colour.
    secondary.removeIf([&](const Swatch& swatch) { return text.contains(swatch) && !primary.contains(swatch); });
    // Text picks alone do not replace a palette.
    if (primary.isEmpty() && secondary.isEmpty())
        return guide;
    QList<BrandGuide::Color> colors;
    QSet<QString> familyWords;
    const QList<std::pair<const QList<Swatch>*, QString>> roles{
        {&primary, u"primary"_s}, {&secondary, u"secondary"_s}, {&text, u"text"_s}};
    for (const auto& [picks, role] : roles) {
        for (const Swatch& swatch : *picks) {
            addColor(swatch, role, colors);
            // Words are collected even when addColor skipped the colour. A picked Brand Blue gives
            // “brand” and “blue”, so an unpicked Blue 20 becomes a tint, while Light Blue becomes
            // other unless “light” is in a picked name too.
            for (const QString& word : swatch.name.toLower().split(u' ', Qt::SkipEmptyParts))
                familyWords.insert(word);
        }
    }
    // Goes over the picked swatches again; their hex is already in the list, so they keep their
    // role.
    for (const Swatch& swatch : swatches) {
        const QStringList words = swatch.name.toLower().split(u' ', Qt::SkipEmptyParts);
        addColor(swatch, !words.isEmpty() && familyWords.contains(words.front()) ? u"tint"_s : u"other"_s, colors);
    }
    for (BrandGuide::Color& color : colors) {
        // withRole sets the role as well as the name, so the colour's own role is passed back in
        // to keep it.
        if (color.name.isEmpty())
            color = BrandImport::withRole(color, color.role);
    }
    guide.colors = colors;
    return guide;
}

} // namespace tarnwick::BrandAnalyzer
