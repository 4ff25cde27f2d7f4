/*
 * Runs typeChecks on made-up text runs and guides and compares the preflight items it returns for
 * fonts, size steps, capitals, italics and text colour. The early tests pin textRoles, which sorts
 * runs into headlines, subheads and body by size; the later tables rely on that sorting when they
 * choose 36, 24 and 10 pt. Most tables look up one item by its code, and the last test fixes the
 * order of the whole list.
 */
#include "checks/brand/TypeChecks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// The rectangle is the same for every run, so runs differ only by text, size, font and colour. The
// default font belongs to the family "Acme" that most guides here name.
TextRun run(const QString& text, double size, const QString& font = u"Acme-Regular"_s,
            std::optional<QString> color = std::nullopt)
{
    return TextRun{text, font, size, color, QRectF(0.1, 0.1, 0.5, 0.05)};
}

// A text of `count` letters in words of five.
QString lettersText(int count)
{
    // The count is of letters, not characters: 10 gives "eeeee eeeee", 11 characters long. The
    // trim removes the space left after the last word when the count is a multiple of five. Small
    // letters keep this text from being taken for capitals.
    QString text;
    for (int index = 0; index < count; ++index)
        text += (index % 5 == 4 ? u"e "_s : u"e"_s);
    return text.trimmed();
}

BrandGuide::Typeface face(const QString& family, const QString& role, std::optional<QString> usage = {})
{
    return BrandGuide::Typeface{family, role, 1, usage};
}

BrandGuide::Color colour(const QString& name, const QString& hex, const QString& role)
{
    // Only these three fields are set; the others keep the defaults of BrandGuide::Color.
    BrandGuide::Color color;
    color.name = name;
    color.hex = hex;
    color.role = role;
    return color;
}

// With typefaces alone a guide brings on just the font checks. A test adds typeRules or colors to
// it to get the size, capitals, italics or text colour items.
BrandGuide guideWith(const QList<BrandGuide::Typeface>& faces)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.typography = faces;
    return guide;
}

// A page of 36, 24 and 10 pt text, the body 200 letters.
QList<TextRun> threeSizes(const QString& headlineFont, const QString& subheadFont, const QString& bodyFont,
                          std::optional<QString> bodyColor = std::nullopt)
{
    // The two body runs together make the 200 letters. The steps between sizes are 24 / 36, about
    // 67 %, and 10 / 24, about 42 %, which the size step table quotes. The headline must stay
    // first, because one test replaces the text of page[0].
    return {
        run(u"Summer is here at last"_s, 36, headlineFont),
        run(u"Everything for the garden"_s, 24, subheadFont),
        run(lettersText(120), 10, bodyFont, bodyColor),
        run(lettersText(80), 10, bodyFont, bodyColor),
    };
}

// Order and repeats are kept, so comparing the result also catches an item that is moved, doubled
// or added.
QList<QString> codes(const QList<Preflight::Item>& items)
{
    QList<QString> list;
    for (const Preflight::Item& item : items)
        list.append(item.code);
    return list;
}

// Gives the first item with the code as a copy. Callers pass the list straight from typeChecks,
// which is gone at the end of that statement, so a pointer into it would dangle.
std::optional<Preflight::Item> itemOf(const QList<Preflight::Item>& items, const QString& code)
{
    for (const Preflight::Item& item : items) {
        if (item.code == code)
            return item;
    }
    return std::nullopt;
}

TEST(MeasuredTypeChecksTest, NothingIsCheckedWithoutTypefacesOrRuns)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.colors = {colour(u"Ink"_s, u"#1A1A1A"_s, u"text"_s)};
    guide.typeRules = BrandGuide::TypeRules{{{0.5, 0.8}}, {{0.3, 0.5}}, u"avoid"_s, u"avoid"_s, {}};
    // This page has an oblique body in red, and the guide has rules and a text colour to judge it
    // by. The empty results therefore come from the missing typefaces, and the last check shows
    // the same page giving items once there is one.
    const QList<TextRun> page = threeSizes(u"Acme-Bold"_s, u"Acme-Bold"_s, u"Acme-Oblique"_s, u"#FF0000"_s);
    EXPECT_TRUE(typeChecks(page, guide).isEmpty());
    guide.typography = QList<BrandGuide::Typeface>{};
    EXPECT_TRUE(typeChecks(page, guide).isEmpty());
    guide.typography = QList<BrandGuide::Typeface>{face(u"Acme"_s, u"headline"_s)};
    EXPECT_TRUE(typeChecks({}, guide).isEmpty());
    EXPECT_FALSE(typeChecks(page, guide).isEmpty());
}

TEST(MeasuredTypeChecksTest, RunsAreSortedIntoRolesBySize)
{
    // The 200 letters make 10 pt the body size. The last two runs, a single letter and a text
    // below 4 pt, are in none of the three roles, although 24 pt would otherwise be a subhead.
    const QList<TextRun> page{
        run(u"Summer is here"_s, 36),
        run(u"Garden"_s, 24),
        run(lettersText(200), 10),
        run(u"Small print"_s, 8.6),
        run(u"Larger aside"_s, 11.5),
        run(u"Caption line"_s, 12),
        run(u"x"_s, 24),    // one letter
        run(u"Tiny"_s, 3.9),  // below 4 pt
    };
    const TextRoles roles = textRoles(page);
    EXPECT_EQ(roles.headlines, (QList<TextRun>{page[0]}));
    // Above 115 % of the 10 pt body, not a headline.
    EXPECT_EQ(roles.subheads, (QList<TextRun>{page[1], page[5]}));
    // Within 15 % of 10 pt: 8.5 to 11.5.
    EXPECT_EQ(roles.body, (QList<TextRun>{page[2], page[3], page[4]}));
    // Both runs are left out for the same two reasons, so nothing remains to be a headline, not
    // even the 30 pt letter.
    EXPECT_TRUE(textRoles({run(u"x"_s, 30), run(u"Tiny"_s, 2)}).headlines.isEmpty());
}

TEST(MeasuredTypeChecksTest, WithoutABodySizeSubheadsAreFortyToEightyFivePerCentOfTheLargest)
{
    // The bounds come from the largest size, 40 pt: 85 % is 34 and 40 % is 16, and both are
    // inclusive. So 34 is still a headline, 33.9 and 16 are subheads, and 15.9 has no role. The 39
    // letters at 10 pt are too few to set a body size; 40 are enough in the next test.
    const QList<TextRun> page{
        run(u"Headline"_s, 40), run(u"Almost"_s, 34), run(u"Subhead"_s, 33.9),
        run(u"Lower"_s, 16),    run(u"Below"_s, 15.9), run(lettersText(39), 10),
    };
    const TextRoles roles = textRoles(page);
    EXPECT_EQ(roles.headlines, (QList<TextRun>{page[0], page[1]}));
    EXPECT_EQ(roles.subheads, (QList<TextRun>{page[2], page[3]}));
    EXPECT_TRUE(roles.body.isEmpty());

    // The guide has a body face, but no run has the body role, so there is no body item. The
    // subheads are judged although the guide names no subhead face.
    BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s), face(u"Acme"_s, u"body"_s)});
    EXPECT_EQ(codes(typeChecks(page, guide)), (QList<QString>{u"BRAND_TYPE_HEADLINE"_s, u"BRAND_TYPE_SUBHEAD"_s}));
}

TEST(MeasuredTypeChecksTest, OfTwoHalfPointSizesWithEqualLettersTheSmallerIsTheBody)
{
    // A body of 8 pt puts 9.5 pt above 115 % of it; one of 8.5 pt would
    // take 9.5 pt in as body text.
    const QList<TextRun> page{
        run(u"Headline"_s, 36), run(lettersText(40), 8.5), run(lettersText(40), 8), run(u"Aside"_s, 9.5),
    };
    // 115 % of 8 pt is 9.2, which takes in 8.5 and leaves 9.5 to the subheads. With 8.5 pt as the
    // body the limit would be 9.775 and the aside would be body text.
    const TextRoles roles = textRoles(page);
    EXPECT_EQ(roles.body, (QList<TextRun>{page[1], page[2]}));
    EXPECT_EQ(roles.subheads, (QList<TextRun>{page[3]}));

    EXPECT_EQ(medianSize({}), std::nullopt);
    // The input need not be sorted. Of an even count the upper of the two middle values is taken,
    // here 11 of 10 and 11, not their mean.
    EXPECT_EQ(medianSize({10, 12, 11, 9}), 11);
    EXPECT_EQ(medianSize({14, 9, 10}), 10);
}

TEST(MeasuredTypeChecksTest, FontsAreJudgedAgainstTheFacesOfTheirRole)
{
    // Each case looks only at the item with its own code, though the page gives items for other
    // roles too. A passing item has an empty expected and fix.
    struct Case {
        const char* what;
        QList<BrandGuide::Typeface> faces;
        QString headlineFont;
        QString subheadFont;
        QString bodyFont;
        QString code;
        Status status;
        QString value;
        QString expected;
        QString fix;
    };
    // Fonts are compared by family: the subset tag and the style after the hyphen are cut off, and
    // a trailing "Font" in the guide's name does not count, but a shared start such as Acme and
    // Acme Sans is no match. An unknown family fails, and so does the headline face in body text;
    // a subhead face in a headline or a fallback face only warns. In the last case Reader is in
    // the guide twice but is named once as the expected face.
    const QList<Case> cases{
        {"a subset tag and a style", {face(u"Helvetica"_s, u"headline"_s)}, u"ABCDEF+Helvetica-Bold"_s,
         u"Helvetica"_s, u"Helvetica"_s, u"BRAND_TYPE_HEADLINE"_s, Status::pass, u"Helvetica · 36 pt"_s, {}, {}},
        {"a family written with Font", {face(u"Acme Font"_s, u"headline"_s)}, u"Acme-Bold"_s, u"Acme-Bold"_s,
         u"Acme-Bold"_s, u"BRAND_TYPE_HEADLINE"_s, Status::pass, u"Acme · 36 pt"_s, {}, {}},
        {"another family of the same start", {face(u"Acme Sans"_s, u"headline"_s)}, u"Acme-Bold"_s,
         u"AcmeSans-Bold"_s, u"AcmeSans"_s, u"BRAND_TYPE_HEADLINE"_s, Status::fail, u"Acme — not a brand typeface"_s,
         u"Acme Sans"_s, u"Set the headline in Acme Sans"_s},
        {"the headline face as body", {face(u"Display"_s, u"headline"_s), face(u"Reader"_s, u"body"_s)},
         u"Display-Bold"_s, u"Display-Bold"_s, u"Display-Regular"_s, u"BRAND_TYPE_BODY"_s, Status::fail,
         u"Display (the guide's headline face)"_s, u"Reader"_s, u"Use Reader for the body text"_s},
        {"a subhead face for headlines", {face(u"Display"_s, u"headline"_s), face(u"Second"_s, u"subhead"_s)},
         u"Second-Bold"_s, u"Second-Regular"_s, u"Display-Regular"_s, u"BRAND_TYPE_HEADLINE"_s, Status::warn,
         u"Second (the guide's subhead face)"_s, u"Display"_s, u"Use Display for the headline"_s},
        {"subheads take the headline faces", {face(u"Display"_s, u"headline"_s)}, u"Display-Bold"_s,
         u"Display-Light"_s, u"Display-Regular"_s, u"BRAND_TYPE_SUBHEAD"_s, Status::pass, u"Display · 24 pt"_s, {}, {}},
        {"a fallback face", {face(u"Reader"_s, u"body"_s), face(u"Arial"_s, u"fallback"_s, u"web"_s)},
         u"Reader-Bold"_s, u"Reader-Bold"_s, u"ArialMT"_s, u"BRAND_TYPE_BODY"_s, Status::warn,
         u"ArialMT — fallback for web"_s, u"Reader"_s, u"Fine only where the brand font isn't available"_s},
        {"no faces of the role: any brand face", {face(u"Reader"_s, u"body"_s), face(u"Reader"_s, u"caption"_s)},
         u"Other-Bold"_s, u"Reader-Bold"_s, u"Reader"_s, u"BRAND_TYPE_HEADLINE"_s, Status::fail,
         u"Other — not a brand typeface"_s, u"Reader"_s, u"Set the headline in Reader"_s},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        const QList<Preflight::Item> items =
            typeChecks(threeSizes(item.headlineFont, item.subheadFont, item.bodyFont), guideWith(item.faces));
        const std::optional<Preflight::Item> found = itemOf(items, item.code);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->section, Preflight::Section::brand);
        EXPECT_EQ(found->status, item.status);
        EXPECT_EQ(found->value, item.value);
        EXPECT_EQ(found->expected, item.expected);
        EXPECT_EQ(found->fix, item.fix);
        EXPECT_EQ(found->note, u""_s);
    }

    // A display name is listed once for each font that gives it.
    const QList<TextRun> mixed{run(u"Summer sale"_s, 36, u"Acme-Bold"_s), run(u"Now on"_s, 34, u"Acme-Black"_s)};
    // 34 pt is above 85 % of 36 (30.6), so both runs are headlines. There are no subheads or body
    // text and no rules, so a single item is the whole result.
    const QList<Preflight::Item> items = typeChecks(mixed, guideWith({face(u"Acme"_s, u"headline"_s)}));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].value, u"Acme, Acme · 36 pt"_s);
    EXPECT_EQ(items[0].name, u"Headline"_s);
}

TEST(MeasuredTypeChecksTest, SizeStepsAreMeasuredAgainstTheGuidesRanges)
{
    // The ranges hold fractions, which the items show as per cent. scaleItems holds one line for
    // each size item expected, in order; an empty list means that no such item may appear.
    struct Case {
        const char* what;
        std::optional<QList<double>> subheadOfHeadline;
        std::optional<QList<double>> bodyOfSubhead;
        QList<QString> scaleItems;
    };
    // A range has a slack of a tenth: the lower bound is multiplied by 0.9 and the upper by 1.1.
    // So 0.667 passes from 0.72 on (0.648), and 0.417 just passes up to 0.38 (0.418). The expected
    // text still shows the guide's own bounds, without the slack. A list that does not hold
    // exactly two numbers is no range and gives no item.
    const QList<Case> cases{
        {"both ranges", {{0.5, 0.8}}, {{0.3, 0.5}},
         {u"Subhead size: 67% (24 pt of 36 pt) 50–80% pass"_s, u"Body size: 42% (10 pt of 24 pt) 30–50% pass"_s}},
        // 0.667 is below 90 % of 0.8; 0.417 above 110 % of 0.35.
        {"outside the slack", {{0.8, 0.9}}, {{0.2, 0.35}},
         {u"Subhead size: 67% (24 pt of 36 pt) 80–90% warn"_s, u"Body size: 42% (10 pt of 24 pt) 20–35% warn"_s}},
        {"within the slack", {{0.72, 0.9}}, {{0.2, 0.38}},
         {u"Subhead size: 67% (24 pt of 36 pt) 72–90% pass"_s, u"Body size: 42% (10 pt of 24 pt) 20–38% pass"_s}},
        {"one number and three numbers", {{0.5}}, {{0.3, 0.4, 0.5}}, {}},
        {"no ranges", std::nullopt, std::nullopt, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s)});
        guide.typeRules = BrandGuide::TypeRules{item.subheadOfHeadline, item.bodyOfSubhead, {}, {}, {}};
        QList<QString> scales;
        // All three fonts are the guide's, and the font items are skipped by their code.
        for (const Preflight::Item& found : typeChecks(threeSizes(u"Acme"_s, u"Acme"_s, u"Acme"_s), guide)) {
            if (found.code.startsWith(u"BRAND_TYPE_SCALE"_s)) {
                // Name, value, range and status are joined into one text, so that a single
                // comparison covers them all as well as the number and order of the items.
                scales.append(found.name + u": "_s + found.value + u' ' + found.expected + u' ' +
                              (found.status == Status::pass ? u"pass"_s : u"warn"_s));
                EXPECT_EQ(found.fix, found.status == Status::pass ? u""_s : u"Adjust the size scale"_s);
            }
        }
        EXPECT_EQ(scales, item.scaleItems);
    }

    // Body text without subheads has nothing to be measured against.
    BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s)});
    guide.typeRules = BrandGuide::TypeRules{{{0.5, 0.8}}, {{0.3, 0.5}}, {}, {}, {}};
    // The page goes straight from 36 to 10 pt, with both ranges set, so only the missing subhead
    // can keep the body item away.
    const QList<TextRun> noSubheads{run(u"Summer is here"_s, 36, u"Acme"_s), run(lettersText(200), 10, u"Acme"_s)};
    EXPECT_FALSE(itemOf(typeChecks(noSubheads, guide), u"BRAND_TYPE_SCALE_BODY"_s));
}

TEST(MeasuredTypeChecksTest, CapitalsAndItalicsAreQuotedShort)
{
    // Three words of ten with their spaces are 33 characters, and seven letters and the mark make
    // 41. This is one more than is quoted whole, so the first 40 characters serve as the other
    // side of the limit.
    const QString forty = u"ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDEFG!"_s;
    ASSERT_EQ(forty.size(), 41);
    // A value left empty means that no capitals item may appear.
    struct Case {
        const char* what;
        QString allCaps;
        std::optional<QString> textCase;
        QString headline;
        QString subhead;
        std::optional<QString> value;
        QString expected;
    };
    // Only letters are counted: "S-A-L-E 50%" has four capitals and is reported, while "NEW" has
    // three and is not. Script without upper and lower case is never taken for capitals. A quote
    // over 40 characters keeps its first 38 and gets an ellipsis. The item's expected text names
    // the guide's case if it has one, and otherwise just forbids capitals.
    const QList<Case> cases{
        {"three capitals are no shouting", u"avoid"_s, {}, u"NEW"_s, u"Fresh arrivals"_s, {}, {}},
        {"four are", u"avoid"_s, {}, u"SALE"_s, u"Fresh arrivals"_s, u"“SALE” in ALL CAPS"_s, u"no all caps"_s},
        {"with the guide's case", u"avoid"_s, u"sentence"_s, u"S-A-L-E 50%"_s, u"Fresh"_s,
         u"“S-A-L-E 50%” in ALL CAPS"_s, u"sentence case"_s},
        {"forty characters whole", u"avoid"_s, {}, forty.first(40), u"Fresh"_s, u"“"_s + forty.first(40) + u"” in ALL CAPS"_s,
         u"no all caps"_s},
        {"forty-one cut", u"avoid"_s, {}, forty, u"Fresh"_s, u"“"_s + forty.first(38) + u"…” in ALL CAPS"_s,
         u"no all caps"_s},
        {"headlines may shout", u"headlines"_s, {}, u"SALE"_s, u"Fresh arrivals"_s, {}, {}},
        {"but subheads may not", u"headlines"_s, {}, u"SALE"_s, u"FRESH ARRIVALS"_s, u"“FRESH ARRIVALS” in ALL CAPS"_s,
         u"no all caps"_s},
        {"allowed", u"allowed"_s, {}, u"SALE"_s, u"FRESH ARRIVALS"_s, {}, {}},
        {"no cased letters", u"avoid"_s, {}, u"日本語の見出し"_s, u"Fresh"_s, {}, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s)});
        // The values go in by position: subhead range, body range, capitals, italics, case. The
        // last three are all texts, so swapping them would still compile and would test another
        // rule.
        guide.typeRules = BrandGuide::TypeRules{{}, {}, item.allCaps, {}, item.textCase};
        // The 200 letters set the body size at 10 pt, which makes the 24 pt run a subhead.
        const QList<TextRun> page{run(item.headline, 36), run(item.subhead, 24), run(lettersText(200), 10)};
        const std::optional<Preflight::Item> caps = itemOf(typeChecks(page, guide), u"BRAND_TYPE_CAPS"_s);
        ASSERT_EQ(caps.has_value(), item.value.has_value());
        if (caps) {
            EXPECT_EQ(caps->value, *item.value);
            EXPECT_EQ(caps->expected, item.expected);
            EXPECT_EQ(caps->status, Status::warn);
            EXPECT_EQ(caps->fix, u"Use sentence case"_s);
        }
    }

    // Italics are looked for in every run, not only the roles'.
    BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s)});
    guide.typeRules = BrandGuide::TypeRules{{}, {}, {}, u"avoid"_s, {}};
    const QList<TextRun> page{run(u"Summer"_s, 36), run(u"n"_s, 10, u"ABCDEF+Acme-BoldItalic"_s),
                              run(u"Slanted"_s, 10, u"Acme-Oblique"_s)};
    // The "n" has one letter and so no role, yet it is the one quoted. The oblique run after it is
    // not added, as the item names only the first find.
    const std::optional<Preflight::Item> italic = itemOf(typeChecks(page, guide), u"BRAND_TYPE_ITALIC"_s);
    ASSERT_TRUE(italic);
    EXPECT_EQ(italic->value, u"Acme: “n”"_s);
    EXPECT_EQ(italic->expected, u"no italics"_s);
    EXPECT_EQ(italic->fix, u"Use the upright style"_s);
    guide.typeRules->italic = u"allowed"_s;
    EXPECT_FALSE(itemOf(typeChecks(page, guide), u"BRAND_TYPE_ITALIC"_s));
}

TEST(MeasuredTypeChecksTest, TheBodyTextsColourIsCheckedAgainstTheTextColours)
{
    // Each entry of bodyColors becomes a body run of its own. A status left empty means that no
    // text colour item may appear.
    struct Case {
        const char* what;
        QList<BrandGuide::Color> colors;
        QList<std::optional<QString>> bodyColors;
        std::optional<Status> status;
        QString value;
        QString expected;
    };
    const BrandGuide::Color ink = colour(u"Ink"_s, u"#1A1A1A"_s, u"text"_s);
    const BrandGuide::Color sky = colour(u"Sky"_s, u"#0055A4"_s, u"primary"_s);
    // The item judges the colour that most of the body has: in the second case 120 letters are in
    // the ink and 60 in red, and it passes. Only colours with the role "text" are offered as
    // expected, but body text in the primary Sky passes too. #333333 is neither close enough to
    // the ink to pass nor far enough to warn, so it gives no item. Without a text colour in the
    // guide, or a colour on the runs, nothing is judged.
    const QList<Case> cases{
        // ΔE of about 9.3 between the two: black is not the guide's ink.
        {"black for a dark grey", {ink}, {u"#000000"_s}, Status::warn, u"body text in #000000 (black)"_s, u"Ink #1A1A1A"_s},
        {"the guide's ink", {sky, ink}, {u"#1A1A1A"_s, u"#1A1A1A"_s, u"#FF0000"_s}, Status::pass, u"Ink #1A1A1A"_s, {}},
        {"a colour far from all", {ink, sky, colour(u"Paper"_s, u"#F4F1EA"_s, u"text"_s)}, {u"#E30613"_s}, Status::warn,
         u"body text in #E30613, the guide asks for Ink #1A1A1A or Paper #F4F1EA"_s, u"Ink #1A1A1A or Paper #F4F1EA"_s},
        {"a brand colour as text", {ink, sky}, {u"#0055A4"_s}, Status::pass, u"Sky #0055A4"_s, {}},
        {"a near shade matches nothing within tolerance", {ink}, {u"#333333"_s}, std::nullopt, {}, {}},
        {"no text colours", {sky}, {u"#000000"_s}, std::nullopt, {}, {}},
        {"no body colour", {ink}, {std::nullopt}, std::nullopt, {}, {}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s)});
        guide.colors = item.colors;
        QList<TextRun> page{run(u"Summer is here"_s, 36)};
        // Every run has the same 60 letters, so how often a colour is listed decides its weight.
        for (const std::optional<QString>& color : item.bodyColors)
            page.append(run(lettersText(60), 10, u"Acme"_s, color));
        const std::optional<Preflight::Item> found = itemOf(typeChecks(page, guide), u"BRAND_TEXT_COLOUR"_s);
        ASSERT_EQ(found.has_value(), item.status.has_value());
        if (found) {
            EXPECT_EQ(found->name, u"Text colour"_s);
            EXPECT_EQ(found->status, *item.status);
            EXPECT_EQ(found->value, item.value);
            EXPECT_EQ(found->expected, item.expected);
            EXPECT_EQ(found->fix, *item.status == Status::pass ? u""_s : u"Use the brand text colour"_s);
        }
    }
}

TEST(MeasuredTypeChecksTest, AnOffColourIsOneFarFromTheTextAndKeyColours)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    // A guide without colours has nothing to be far from, so no colour is off. Nor does this
    // function need typefaces, unlike typeChecks.
    EXPECT_FALSE(isOffTextColor(u"#E30613"_s, guide));
    // The red has the role "secondary", which counts as a key colour here.
    guide.colors = {colour(u"Ink"_s, u"#1A1A1A"_s, u"text"_s), colour(u"Red"_s, u"#E30613"_s, u"secondary"_s)};
    EXPECT_TRUE(isOffTextColor(u"#0055A4"_s, guide));
    EXPECT_FALSE(isOffTextColor(u"#E30613"_s, guide));  // a key colour
    EXPECT_FALSE(isOffTextColor(u"#2A2A2A"_s, guide));  // a shade of the ink
    EXPECT_FALSE(isOffTextColor(u"blue"_s, guide));     // cannot be read
    guide.colors.append(colour(u"Odd"_s, u"odd"_s, u"primary"_s));
    EXPECT_FALSE(isOffTextColor(u"#0055A4"_s, guide));  // an unreadable key colour takes all
}

TEST(MeasuredTypeChecksTest, ItemsComeInTheirOrder)
{
    // Set up so that every check has something to report. Passing checks give items too, as the
    // body in the guide's own ink does at the end of the list.
    BrandGuide guide = guideWith({face(u"Acme"_s, u"headline"_s), face(u"Acme"_s, u"body"_s)});
    guide.colors = {colour(u"Ink"_s, u"#1A1A1A"_s, u"text"_s)};
    guide.typeRules = BrandGuide::TypeRules{{{0.5, 0.8}}, {{0.3, 0.5}}, u"avoid"_s, u"avoid"_s, {}};
    QList<TextRun> page = threeSizes(u"Acme-Bold"_s, u"Acme-Bold"_s, u"Acme-Oblique"_s, u"#1A1A1A"_s);
    // This is the 36 pt headline, put in capitals to bring on the capitals item; the italics item
    // comes from the oblique body font.
    page[0].text = u"SUMMER SALE"_s;
    EXPECT_EQ(codes(typeChecks(page, guide)),
              (QList<QString>{u"BRAND_TYPE_HEADLINE"_s, u"BRAND_TYPE_SUBHEAD"_s, u"BRAND_TYPE_BODY"_s,
                              u"BRAND_TYPE_SCALE_SUB"_s, u"BRAND_TYPE_SCALE_BODY"_s, u"BRAND_TYPE_CAPS"_s,
                              u"BRAND_TYPE_ITALIC"_s, u"BRAND_TEXT_COLOUR"_s}));
}

} // namespace
} // namespace tarnwick::BrandCheck
