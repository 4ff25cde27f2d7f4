/*
 * Covers the steps that turn a brand book's text and embedded fonts into typefaces with roles.
 * Candidate names are gathered from pages and font names, a family is confirmed against the found
 * names or the text, and the text's own wording ties families to roles and percentages to
 * headings. The list helpers that sort and thin out typefaces are checked for what they remove and
 * for the order of what stays. Most tests are tables of small texts; one writes a real PDF and
 * reads it back.
 */
#include "checks/brand/BookPages.h"
#include "checks/brand/PageTexts.h"
#include "checks/brand/TypefaceNames.h"
#include "ModelAnswers.h"
#include "support/TempFolder.h"

#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace BrandAnalyzer;
using Typeface = BrandGuide::Typeface;
using test::modelAnswer;

QList<Page> pagesOf(const QStringList& texts)
{
    // Pages are numbered from 1: the size is read before the new page is appended, so the first
    // text gets 0 + 1.
    QList<Page> pages;
    for (const QString& text : texts)
        pages.append({u"book"_s, pages.size() + 1, text});
    return pages;
}

QStringList familiesOf(const QList<Typeface>& faces)
{
    // Usage is left out, so two faces that differ only in usage look the same in these
    // comparisons.
    QStringList families;
    for (const Typeface& face : faces)
        families.append(face.role + u' ' + face.family + u' ' + QString::number(face.priority));
    return families;
}

TEST(TypefaceNamesTest, CandidatesComeFromWeightsFamilyWordsWellKnownNamesAndEmbeddedFonts)
{
    struct Case {
        QString text;
        QStringList fonts;
        QStringList names;
    };
    // A family found with and without its weight gives both names, as with "Gotham Medium" and
    // "Gotham". A well-known name must stand as a word of its own: "Interior" does not give Inter.
    // For embedded fonts, six capitals and a plus are cut off, the style after the hyphen goes and
    // joined words are split, so "ABCDEF+HelveticaNeue-Bold" becomes "Helvetica Neue" and the
    // plain "HelveticaNeue" after it adds nothing. "AB+Sans" has too short a prefix and stays
    // whole. Names from the text come before those of the fonts.
    const QList<Case> cases{
        {u"The Sans is our typeface."_s, {}, {}},
        {u"Headlines: Acme Grotesk Bold, always."_s, {}, {u"Acme Grotesk Bold"_s}},
        {u"Acme Grotesk Extra Bold Italic"_s, {}, {u"Acme Grotesk Extra Bold Italic"_s}},
        {u"Use Helvetica Bold for headlines."_s, {}, {u"Helvetica"_s}},
        {u"User Interface Bold labels"_s, {}, {}},
        {u"The Acme Serif and Brand Sans faces"_s, {}, {u"The Acme Serif"_s}},
        {u"Set in Helvetica Neue."_s, {}, {u"Helvetica Neue"_s, u"Helvetica"_s}},
        {u"Interior of Arial"_s, {}, {u"Arial"_s}},
        {u"Gotham Medium headlines, Gotham body"_s, {}, {u"Gotham Medium"_s, u"Gotham"_s}},
        {u"Ac Bold"_s, {}, {u"Ac Bold"_s}},
        {QString(), {u"ABCDEF+HelveticaNeue-Bold"_s, u"HelveticaNeue"_s}, {u"Helvetica Neue"_s}},
        {QString(), {u"AB+Sans"_s, u"XYZ"_s, u"Ab"_s}, {u"AB+Sans"_s, u"XYZ"_s}},
        {u"Acme Sans headlines"_s, {u"GHIJKL+AcmeSans-Regular"_s, u"Inter#20Display"_s},
         {u"Acme Sans"_s, u"Inter#20Display"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typefaceNames(pagesOf({c.text}), c.fonts), c.names) << c.text.toStdString();
}

TEST(TypefaceNamesTest, PagesAreJoinedByLineBreaksSoNoNameRunsAcrossThem)
{
    // Joined by a space, the two pages would read "Acme Bold" across the page end.
    EXPECT_EQ(typefaceNames(pagesOf({u"Body in Acme"_s, u"Bold type for headlines"_s}), {}), QStringList());
    EXPECT_EQ(typefaceNames(pagesOf({u"Body in Acme"_s, u"Acme Bold"_s}), {}), QStringList{u"Acme Bold"_s});
}

TEST(TypefaceNamesTest, NoMoreThanThirtyCandidates)
{
    QStringList lines;
    // One face more than the limit. The number is padded to two digits, so the names run from
    // "Face01" to "Face31" and the last one is dropped, not the first.
    for (int face = 1; face <= 31; ++face)
        lines.append(u"Face%1 Bold"_s.arg(face, 2, 10, QChar(u'0')));
    const QStringList names = typefaceNames(pagesOf({lines.join(u'\n')}), {});
    // Stops the test on a wrong size, since front() and back() need a list that is not empty.
    ASSERT_EQ(names.size(), 30);
    EXPECT_EQ(names.front(), u"Face01 Bold"_s);
    EXPECT_EQ(names.back(), u"Face30 Bold"_s);
}

TEST(TypefaceNamesTest, TheFontsABookEmbedsAreCandidates)
{
    test::TempFolder temp;
    const QString path = temp / u"Acme Brand Book.pdf"_s;
    {
        // The inner block matters: at its end the painter is destroyed first and then the writer,
        // which completes the PDF before it is read below.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(300, 150), QPageSize::Point));
        // At 72 dots per inch one drawing unit is one point, so the text positions below are
        // points on the 300 × 150 page.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(u"DejaVu Serif"_s, 10));
        painter.drawText(QPointF(10, 20), u"Headlines are set in Acme Grotesk Bold."_s);
        writer.newPage();
        // A second font on the second page, so that the book embeds two. The sentence drawn with
        // it holds no candidate name, although it contains "sans".
        painter.setFont(QFont(u"DejaVu Sans"_s, 10));
        painter.drawText(QPointF(10, 40), u"Body text: any sans of the system."_s);
    }
    const CancelFlag going;
    const QList<QUrl> book{QUrl::fromLocalFile(path)};
    // The callback finds no text in images, so the one name from the text has to come from the
    // PDF's own text.
    const QList<Page> pages = BrandAnalyzer::pages(book, going, [](const QImage&) { return QStringList(); });
    // The text's name leads, then the fonts. "DejaVu" is split at its inner capital, hence "Deja
    // Vu". The expected names need the DejaVu fonts on the machine, because Qt silently puts
    // another font in place of a missing one.
    EXPECT_EQ(typefaceNames(pages, BrandImport::baseFonts(book.front())),
              (QStringList{u"Acme Grotesk Bold"_s, u"Deja Vu Serif"_s, u"Deja Vu Sans"_s}));
}

TEST(TypefaceNamesTest, AddingSkipsShortNamesAndNamesOfAListedFontKey)
{
    // Names are trimmed before they are measured and compared: "Ab" with its blanks is still too
    // short. "Brand-Sans" and "ABCDEF+BrandSans" count as the listed "Brand Sans", since hyphens,
    // spaces and the subset prefix make no difference.
    QStringList names{u"Brand Sans"_s};
    addTypefaceName(u" \tBrand-Sans "_s, names);
    addTypefaceName(u"  Ab\t"_s, names);
    addTypefaceName(u"ABCDEF+BrandSans"_s, names);
    addTypefaceName(u"\tAcme Serif  "_s, names);
    EXPECT_EQ(names, (QStringList{u"Brand Sans"_s, u"Acme Serif"_s}));
}

TEST(TypefaceNamesTest, AFamilyIsConfirmedByAFoundNameOrTheText)
{
    struct Case {
        QString family;
        QStringList found;
        QString text;
        bool confirmed;
    };
    // The whole family must be there, joined, spaced or hyphenated; "acme" alone does not confirm
    // "Acme Grotesk". Two letters are too few even on an exact match, and the hyphen in "A-C" does
    // not help it over that limit. Being well known is not enough either: Arial with no font and
    // no text stays unconfirmed.
    const QList<Case> cases{
        {u"Brand Sans"_s, {u"BrandSans"_s}, QString(), true},
        {u"Brand Sans"_s, {u"ABCDEF+Brand-Sans"_s}, QString(), true},
        {u"Acme Grotesk"_s, {}, u"headlines in acme grotesk."_s, true},
        {u"Acme Grotesk"_s, {}, u"headlines in acme-grotesk."_s, true},
        {u"Acme Grotesk"_s, {}, u"headlines in acmegrotesk."_s, true},
        {u"Acme Grotesk"_s, {}, u"headlines in acme."_s, false},
        {u"Ac"_s, {u"Ac"_s}, u"ac"_s, false},
        {u"A-C"_s, {}, u"a-c"_s, false},
        {u"Arial"_s, {}, QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isConfirmedFamily(c.family, c.found, c.text), c.confirmed) << c.family.toStdString();
}

TEST(TypefaceNamesTest, TheTextTiesFamiliesToRoles)
{
    struct Case {
        QString text;
        QStringList families;
        QList<RolePair> pairs;
    };
    // The names begin alike on purpose: "Brand Sans" in the text must give the longer family and
    // not "Brand". In "Brand Sansation" only "Brand" ends at a word end, so there the shorter one
    // is right.
    const QStringList acme{u"Brand"_s, u"Brand Sans"_s, u"Brand Serif"_s};
    // The role may stand before the family or after it, but a full stop between them breaks the
    // tie. Pairs carry the spelling of the family list and come in a fixed order of roles: the
    // text with buttons first still gives subhead, caption, ui. A three-letter family such as
    // "Ace" is too short to be tied.
    const QList<Case> cases{
        {u"Headlines are set in Brand Sans."_s, acme, {{u"headline"_s, u"Brand Sans"_s}}},
        {u"Headlines are\nset in BRAND SANS."_s, acme, {{u"headline"_s, u"Brand Sans"_s}}},
        {u"Body copy: Brand Serif"_s, acme, {{u"body"_s, u"Brand Serif"_s}}},
        {u"Use Brand Serif for body text."_s, acme, {{u"body"_s, u"Brand Serif"_s}}},
        {u"Buttons use Brand Sans; captions – Brand Serif. Subheads are in Brand."_s,
         acme,
         {{u"subhead"_s, u"Brand"_s}, {u"caption"_s, u"Brand Serif"_s}, {u"ui"_s, u"Brand Sans"_s}}},
        {u"Nadpisy: Brand Sans; základní text – Brand Serif"_s,
         acme,
         {{u"headline"_s, u"Brand Sans"_s}, {u"body"_s, u"Brand Serif"_s}}},
        {u"Headlines. Brand Sans is our face."_s, acme, {}},
        {u"Headlines are set in Ace."_s, {u"Ace"_s}, {}},
        {u"Headlines are set in Brand Sansation."_s, acme, {{u"headline"_s, u"Brand"_s}}},
        {u"Use Brand Serif (the face of our printed books) for body text."_s, acme, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typefaceRoles(c.text, c.families), c.pairs) << c.text.toStdString();
}

TEST(TypefaceNamesTest, ListOperationsKeepTheOrderOfWhatStays)
{
    // Longest first, and equal lengths keep their order: "Ab" stays before "Xy".
    QStringList names{u"Ab"_s, u"Abcd"_s, u"Xy"_s, u"Abc"_s, u"Žlutý"_s};
    sortByLength(names);
    EXPECT_EQ(names, (QStringList{u"Žlutý"_s, u"Abcd"_s, u"Abc"_s, u"Ab"_s, u"Xy"_s}));

    QList<Typeface> faces{{u"Sans"_s, u"headline"_s, 1, {}},
                          {u"Sans"_s, u"body"_s, 2, {}},
                          {u"Sans"_s, u"fallback"_s, 2, {}},
                          {u"SANS"_s, u"caption"_s, 3, {}},
                          {u"Serif"_s, u"body"_s, 2, {}}};
    // Both helpers change the list they are given, so the first works on a copy and the second
    // still gets all five faces.
    QList<Typeface> alternatives = faces;
    // Of the Sans faces, whatever their case, body (2) and caption (3) go. The headline stays
    // because its priority is 1, and the fallback stays in spite of its priority 2.
    removeSecondaryDuplicates(alternatives, {u"sans"_s});
    EXPECT_EQ(familiesOf(alternatives),
              (QStringList{u"headline Sans 1"_s, u"fallback Sans 2"_s, u"body Serif 2"_s}));

    // Role and family must both match. Serif is present but not as a headline, so the second pair
    // removes nothing.
    removeListedPairs(faces, {{u"body"_s, u"Sans"_s}, {u"headline"_s, u"Serif"_s}});
    EXPECT_EQ(familiesOf(faces), (QStringList{u"headline Sans 1"_s, u"fallback Sans 2"_s, u"caption SANS 3"_s,
                                              u"body Serif 2"_s}));
}

TEST(TypefaceNamesTest, TypefacesSortByRoleThenPriorityStably)
{
    // D and E tie on role and priority and keep their order. Roles missing from the list come
    // last, ordered by priority alone: zeta with 0 precedes logo with 1, although logo stood
    // first.
    QList<Typeface> faces{{u"A"_s, u"accent"_s, 1, {}},   {u"B"_s, u"headline"_s, 2, {}},
                          {u"C"_s, u"logo"_s, 1, {}},     {u"D"_s, u"headline"_s, 1, {}},
                          {u"E"_s, u"headline"_s, 1, {}}, {u"F"_s, u"zeta"_s, 0, {}}};
    sortTypefaces(faces, {u"headline"_s, u"body"_s, u"accent"_s});
    EXPECT_EQ(familiesOf(faces), (QStringList{u"headline D 1"_s, u"headline E 1"_s, u"headline B 2"_s,
                                              u"accent A 1"_s, u"zeta F 0"_s, u"logo C 1"_s}));
}

TEST(TypefaceNamesTest, APercentageRangeNeedsTheTextAndAHeadingWord)
{
    struct Case {
        QByteArray range;
        QString text;
        std::optional<std::pair<double, double>> read;
    };
    const QString stated = u"Subheads are 60–80 % of the headline size."_s;
    // Numbers above 1 are percentages and are divided by 100, while 0.6 is taken as it is; both
    // forms give (0.6, 0.8), compared exactly. A zero, a value over 100 %, a reversed pair, a
    // string or a missing end voids the range. So does one end the text does not state: 90 is
    // refused where only 60–80 is written.
    const QList<Case> cases{
        {R"({"min": 60, "max": 80})", stated, std::pair(0.6, 0.8)},
        {R"({"min": 0.6, "max": 0.8})", stated, std::pair(0.6, 0.8)},
        {R"({"min": 75, "max": 75})", u"Subheads: 75 %"_s, std::pair(0.75, 0.75)},
        {R"({"min": 80, "max": 60})", stated, std::nullopt},
        {R"({"min": 60, "max": 120})", u"Subheads 60 % to 120 %"_s, std::nullopt},
        {R"({"min": 0, "max": 80})", stated, std::nullopt},
        {R"({"min": "60", "max": 80})", stated, std::nullopt},
        {R"({"min": 60})", stated, std::nullopt},
        {R"({"min": 60, "max": 90})", stated, std::nullopt},
        {R"({"min": 60, "max": 80})", u"Use 60 or 80 % of the page."_s, std::nullopt},
        {R"("60-80")", stated, std::nullopt},
    };
    for (const Case& c : cases) {
        const QJsonObject answer = modelAnswer("{\"subhead_percent_of_headline\": " + c.range + "}");
        EXPECT_EQ(percentRange(u"subhead_percent_of_headline"_s, answer, c.text), c.read) << c.range.toStdString();
        // The answer has no such key, so nothing is read although the text states a range.
        EXPECT_FALSE(percentRange(u"body_percent_of_subhead"_s, answer, c.text));
    }
}

TEST(TypefaceNamesTest, APercentageCountsBesideAHeadingWordOnly)
{
    struct Case {
        double percent;
        QString text;
        bool near;
    };
    // Only nearness counts, not meaning: "white space around the headline" is enough, but a full
    // stop in between is not. The number must stand whole, so neither 175 nor 7,75 counts as 75,
    // and it needs the sign, not the word "percent". It may open a range, as in 75–90%. With 62.5
    // the point is taken literally, which 6205 would reveal.
    const QList<Case> cases{
        {75, u"Subheads are 75 % of the headline size."_s, true},
        {75, u"75 % of the page is white."_s, false},
        {75, u"75 % of the page is white space around the headline."_s, true},
        {75, u"75 % of the page. The headline"_s, false},
        {75, u"Headline at 175 %"_s, false},
        {75, u"Headline at 7,75 %"_s, false},
        {75, u"HEADINGS\nstep down to 75–90% each"_s, true},
        {75, u"Headline, then 75 percent"_s, false},
        {75, u"Podnadpisy mají 75 % velikosti"_s, true},
        {75, u"Подзаголовки: 75 % от заголовка"_s, true},
        {62.5, u"Subhead at 62.5 %"_s, true},
        {62.5, u"Subhead at 6205 %"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentNearHeading(c.percent, c.text), c.near) << c.text.toStdString();
}

} // namespace
} // namespace tarnwick
