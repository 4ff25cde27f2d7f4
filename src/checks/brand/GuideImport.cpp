/*
 * Builds a brand guide straight from a PDF. guide reads the page texts and looks for colours in
 * three places, going on to the next when the last gave none: values written in the text, CMYK
 * colours painted in the document, and colours seen in rendered pages. For the text, sections
 * walks the pages and sorts swatch values under primary or secondary headings, and primaryColors
 * and secondaryColors group them into colours. Fonts, printed colour names and legal lines are
 * added at the end.
 */
#include "checks/brand/GuideImport.h"
#include "checks/brand/BaseFamily.h"
#include "checks/brand/BookPages.h"
#include "checks/brand/ColourSpecs.h"
#include "checks/brand/PrintedSwatches.h"
#include "core/jobs/CancelFlag.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfPageRender.h"
#include "media/documents/PdfSource.h"
#include "platform/text/Graphemes.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"

#include <QFileInfo>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandImport {
namespace {

// The largest distance, in UTF-16 units, between neighbouring values of one colour.
constexpr qsizetype kWindow = 160;
constexpr int kPicturePages = 6;
// An A4 page comes to about 331 by 468 pixels.
constexpr double kPictureDpi = 40;

enum class Section { none, primary, secondary };

// Each page's swatch values by the section they stand in.
struct SectionedSpecs {
    QList<Spec> primary;
    QList<Spec> secondary;
    // True even when no value stands under the heading.
    bool hasPrimaryHeading = false;
};

QList<SectionedSpecs> sections(const QStringList& pages)
{
    QList<SectionedSpecs> result;
    // Carried from page to page: a section lasts until a heading of the other kind, so swatches on
    // a following page without headings still belong to it.
    Section state = Section::none;
    for (const QString& text : pages) {
        const QString lowered = text.toLower();
        QList<std::pair<qsizetype, Section>> markers;
        for (const qsizetype at : headingOffsets(primaryHeadings(), lowered))
            markers.append({at, Section::primary});
        for (const qsizetype at : headingOffsets(secondaryHeadings(), lowered))
            markers.append({at, Section::secondary});
        // The offsets were gathered list by list; the walk below needs them merged by position.
        std::ranges::stable_sort(markers, {}, &std::pair<qsizetype, Section>::first);
        SectionedSpecs page;
        page.hasPrimaryHeading = std::ranges::any_of(
            markers, [](const auto& marker) { return marker.second == Section::primary; });
        qsizetype consumed = 0;
        for (const Spec& spec : swatchSpecs(specs(text), text)) {
            // Applies the headings up to the value's place. Values come in order of location, so
            // one pass is enough: with primary at 10 and secondary at 200, a value at 50 is
            // primary and one at 250 secondary. A value before the book's first heading goes to
            // neither list.
            while (consumed < markers.size() && markers[consumed].first <= spec.location)
                state = markers[consumed++].second;
            if (state == Section::primary)
                page.primary.append(spec);
            else if (state == Section::secondary)
                page.secondary.append(spec);
        }
        // Headings after the page's last value, or on a page without values, still set the section
        // the next page starts in.
        if (!markers.isEmpty())
            state = markers.back().second;
        result.append(page);
    }
    return result;
}

bool holdsHex(const QList<BrandGuide::Color>& colors, const QString& hex)
{
    return std::ranges::any_of(colors, [&](const BrandGuide::Color& color) { return color.hex == hex; });
}

void appendNew(QList<BrandGuide::Color>& into, const QList<BrandGuide::Color>& colors)
{
    // `into` grows while it is searched, so repeats within `colors` are dropped as well.
    for (const BrandGuide::Color& color : colors) {
        if (!holdsHex(into, color.hex))
            into.append(color);
    }
}

// Near grey by Lab: both colour axes within 6.
bool isNearGrey(const QString& hex)
{
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(hex);
    // A hex that gives no Lab value does not count as grey.
    return lab && std::abs(lab->a) < 6 && std::abs(lab->b) < 6;
}

QString capitalisedWords(const QString& text)
{
    // The split keeps empty parts, so double spaces survive the join.
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty())
            word = leftCharacters(word, 1).toUpper() + word.sliced(leftCharacters(word, 1).size());
    }
    return words.join(u' ');
}

QList<BrandGuide::Color> pictureColoursOf(Poppler::Document& document, const PictureColours& colours)
{
    QList<BrandGuide::Color> used;
    for (int index = 0; index < std::min(document.numPages(), kPicturePages); ++index) {
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        const std::optional<QImage> picture = page ? PdfPageRender::render(*page, kPictureDpi) : std::nullopt;
        if (!picture)
            continue;
        for (const PictureColour& swatch : colours(*picture, 4)) {
            // Compares with the colours taken from earlier pages and from this one. A pair without
            // a distance counts as 0 apart, and so as too close.
            const bool apart = std::ranges::all_of(used, [&](const BrandGuide::Color& color) {
                return BrandGuide::deltaE(color.hex, swatch.hex).value_or(0) >= 8;
            });
            // A share of exactly 0.04 is still too small. The colours made here get no role.
            if (swatch.share > 0.04 && !isNearGrey(swatch.hex) && apart) {
                BrandGuide::Color color;
                color.hex = swatch.hex;
                color.name = capitalisedWords(swatch.name);
                used.append(color);
            }
        }
    }
    return used;
}

QStringList embeddedFamilies(const QUrl& pdf)
{
    QStringList families;
    QStringList keys;
    for (const QString& font : baseFonts(pdf)) {
        const QString family = baseFamily(font);
        const QString key = BrandGuide::familyKey(family);
        // Families with the same key are listed once, under the first spelling met.
        if (!keys.contains(key)) {
            keys.append(key);
            families.append(family);
        }
    }
    return families;
}

// A colour takes the first printed label of its hex.
void nameFromBook(QList<BrandGuide::Color>& colors, const QStringList& pages)
{
    QList<BrandAnalyzer::Swatch> named;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The document name stays empty, as just the labels and hex values are used here.
        for (const BrandAnalyzer::Swatch& swatch : BrandAnalyzer::swatches({QString(), index + 1, pages[index]})) {
            if (!swatch.name.isEmpty())
                named.append(swatch);
        }
    }
    for (BrandGuide::Color& color : colors) {
        // The labels were gathered in page order, so the earliest one for a hex wins. It replaces
        // a name such as “Brand blue”; a colour without a label keeps the name it has.
        const auto label = std::ranges::find_if(named, [&](const BrandAnalyzer::Swatch& swatch) {
            return swatch.color.hex.compare(color.hex, Qt::CaseInsensitive) == 0;
        });
        if (label != named.end())
            color.name = label->name;
    }
}

// Up to three lines of 31 to 219 characters that speak of marks or rights.
QString legalLines(const QString& text)
{
    // Brings the various line and page separators down to one, so that a single split finds the
    // lines.
    static const IcuRegex lineBreaks(u"[\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]"_s);
    QStringList found;
    for (const QString& line : lineBreaks.replaceAll(text, u"\n"_s).split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = trimmedOfSpacesAndTabs(line);
        // Measured after trimming, so indentation does not count towards the limits: 30 characters
        // are too few, 31 are enough.
        const qsizetype length = characterCount(trimmed);
        const bool legal = trimmed.contains(u'®') || trimmed.contains(u'™') ||
                           trimmed.contains(u"all rights"_s, Qt::CaseInsensitive) ||
                           trimmed.contains(u"trademark"_s, Qt::CaseInsensitive);
        if (length >= 31 && length <= 219 && legal && found.size() < 3)
            found.append(trimmed);
    }
    return found.join(u'\n');
}

QList<BrandGuide::Color> textColours(const QStringList& pages)
{
    const QList<BrandGuide::Color> primary = primaryColors(pages);
    QList<BrandGuide::Color> kept = primary;
    // A grey stays when the book gives it a CMYK value as well.
    kept.removeIf([](const BrandGuide::Color& color) { return !color.cmyk && isNearGrey(color.hex); });
    // When nothing but such greys was found, they are the primaries after all.
    QList<BrandGuide::Color> colors = named(kept.isEmpty() ? primary : kept, u"primary"_s);
    // Checked against the primaries that were kept, so a grey removed above can return as a
    // secondary if it also stands in that section. Without primaries the secondaries are not
    // looked up, and the empty result sends guide on to the painted colours.
    if (!colors.isEmpty())
        colors += named(secondaryColors(pages, colors), u"secondary"_s);
    return colors;
}

} // namespace

const QStringList& primaryHeadings()
{
    // Searched as plain substrings of lower-cased text, in running prose as much as in headings.
    // Entries must therefore be lower case, and a stem such as “основн” covers the word's endings.
    static const QStringList words{u"primary"_s,     u"main colour"_s, u"main color"_s,  u"core colour"_s,
                                   u"core color"_s,  u"core palette"_s, u"brand colour"_s, u"brand color"_s,
                                   u"key colour"_s,  u"key color"_s,   u"основн"_s,      u"первичн"_s,
                                   u"главн"_s,       u"фирменн"_s,     u"ключев"_s};
    return words;
}

const QStringList& secondaryHeadings()
{
    // primaryColors also uses these words to pass over pages in its fallback, so an entry added
    // here can change the primaries too.
    static const QStringList words{u"secondary"_s,   u"tertiary"_s,      u"accent"_s,        u"extended"_s,
                                   u"supporting"_s,  u"support colour"_s, u"support color"_s, u"additional"_s,
                                   u"complementary"_s, u"neutral"_s,      u"greys"_s,         u"grays"_s,
                                   u"вторичн"_s,     u"дополнительн"_s,  u"акцент"_s,        u"расширен"_s,
                                   u"вспомогательн"_s, u"нейтральн"_s};
    return words;
}

QList<qsizetype> headingOffsets(const QStringList& words, const QString& lowered)
{
    QList<qsizetype> offsets;
    for (const QString& word : words) {
        // Moves on by the word's length, so no entry may be empty: the search would stay at the
        // same place and not end.
        for (qsizetype at = lowered.indexOf(word); at >= 0; at = lowered.indexOf(word, at + word.size()))
            offsets.append(at);
    }
    // Hits were collected word by word; sections relies on positions.
    std::ranges::sort(offsets);
    return offsets;
}

QList<BrandGuide::Color> primaryColors(const QStringList& pages)
{
    const QList<SectionedSpecs> walked = sections(pages);
    QList<BrandGuide::Color> result;
    bool headed = false;
    for (const SectionedSpecs& page : walked) {
        // Grouping runs page by page, so values on different pages do not join into one colour.
        appendNew(result, colors(page.primary, kWindow));
        headed = headed || page.hasPrimaryHeading;
    }
    // A primary heading with no usable colour under it falls through to the choice by page.
    if (headed && !result.isEmpty())
        return result;
    QList<BrandGuide::Color> best;
    QList<BrandGuide::Color> every;
    for (const QString& text : pages) {
        const QList<BrandGuide::Color> page = colors(swatchSpecs(specs(text), text), kWindow);
        appendNew(every, page);
        const QString lowered = text.toLower();
        // Looks at the whole page text, so one such word in a sentence is enough to rule the page
        // out as the best one.
        const bool secondary = std::ranges::any_of(secondaryHeadings(),
                                                   [&](const QString& word) { return lowered.contains(word); });
        // The strict comparison keeps the earliest of equals: pages with 3, 5 and 5 colours give
        // the second.
        if (!secondary && page.size() > best.size())
            best = page;
    }
    // When each page with colours holds a secondary word, the colours of all pages are taken
    // together.
    return best.isEmpty() ? every : best;
}

QList<BrandGuide::Color> secondaryColors(const QStringList& pages, const QList<BrandGuide::Color>& primary)
{
    QList<BrandGuide::Color> result;
    for (const SectionedSpecs& page : sections(pages)) {
        for (const BrandGuide::Color& color : colors(page.secondary, kWindow)) {
            // A colour that stands in both sections stays a primary, and a repeat on a later page
            // adds nothing.
            if (!holdsHex(result, color.hex) && !holdsHex(primary, color.hex))
                result.append(color);
        }
    }
    return result;
}

QList<BrandGuide::Color> documentColors(const DocumentColor& color, int limit)
{
    QList<std::pair<QString, qint64>> uses(color.cmykUses.keyValueBegin(), color.cmykUses.keyValueEnd());
    // Most used first, so that the limit cuts off the rarer colours.
    std::ranges::stable_sort(uses, std::greater{}, &std::pair<QString, qint64>::second);
    QList<BrandGuide::Color> found;
    for (const auto& [key, count] : uses) {
        const QList<qint64> inks = DocumentColor::cmykValues(key);
        qint64 sum = 0;
        for (const qint64 ink : inks)
            sum += ink;
        // The count of inks is tested before isNeutral, and a key without four of them gets no
        // further. Faint mixes go too: inks of 5, 5, 5 and 0 add up to 15 and are dropped, while a
        // sum of 16 passes that test.
        if (found.size() >= limit || inks.size() != 4 || BrandGuide::isNeutral(inks) || sum <= 15)
            continue;
        BrandGuide::Color made;
        made.hex = BrandGuide::hex(inks);
        made.cmyk = inks;
        found.append(made);
    }
    return found;
}

std::optional<BrandGuide> guide(const QUrl& pdf, const PictureColours& colours, const Recognizer& recognize)
{
    std::unique_ptr<DocumentConvert::PdfSource> source;
    try {
        source = std::make_unique<DocumentConvert::PdfSource>(pdf);
    } catch (const DocumentConvert::ConvertError&) {
        // Just a PDF that cannot be opened gives none; one without colours or fonts still gives a
        // guide.
        return std::nullopt;
    }
    const QString fileName = pdf.fileName();
    BrandGuide made(BrandGuide::newId(), leftCharacters(QFileInfo(fileName).completeBaseName(), kLongestName));
    made.sourceName = leftCharacters(fileName, kLongestName);

    // Local to this call, so the caller has no handle to stop the reading.
    const CancelFlag going;
    const QStringList pages = pageTexts(source->document(), kImportedPages, going, recognize, kImportedPages);
    // The joined text serves the typography check and the legal lines. Colours need the separate
    // pages, since value and heading positions count within one page.
    const QString text = pages.join(u'\n');

    made.colors = textColours(pages);
    if (made.colors.isEmpty()) {
        // Takes up to eight painted colours, with the primary role for each, as nothing here tells
        // primaries from secondaries.
        if (const std::optional<DocumentColor> painted = DocumentColor::analyze(pdf))
            made.colors = named(documentColors(*painted, 8), u"primary"_s);
    }
    // The last source, and the one that needs pages rendered.
    if (made.colors.isEmpty())
        made.colors = pictureColoursOf(source->document(), colours);
    // Embedded fonts count as the brand's when the text speaks of typography; otherwise the list
    // is left as it was.
    if (BrandAnalyzer::mentionsTypography(text))
        made.fonts = embeddedFamilies(pdf);
    // Has to follow all three colour sources, since a printed label replaces the name they gave.
    nameFromBook(made.colors, pages);
    made.notes = legalLines(text);
    return made;
}

} // namespace tarnwick::BrandImport
