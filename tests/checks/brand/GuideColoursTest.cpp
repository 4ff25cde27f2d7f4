/*
 * Follows a palette from swatches found in a guide's pages to the colours of a BrandGuide.
 * colorPagesText condenses pages and swatches into the text digest, pickSwatches finds the
 * swatches that an answer names, and applyColors turns those picks and the leftover swatches into
 * the palette; fillCodes adds print codes to colours already known. Swatches and pages are joined
 * only by a label such as "book p1", so the helpers must write it exactly as the digest does.
 * Results are flattened to strings, which makes order part of each check.
 */
#include "checks/brand/ColourStage.h"
#include "GuideColours.h"
#include "ModelAnswers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace BrandAnalyzer;
using test::colour;
using test::modelAnswer;

Swatch swatch(const QString& name, const QString& hex, const QString& page = u"book p1"_s, bool main = false)
{
    // The name goes into both the swatch and its colour, so a test that changes one of them
    // afterwards leaves the other as it was.
    return {name, colour(hex, name), page, main};
}

// Each colour as "name hex role".
QStringList paletteOf(const BrandGuide& guide)
{
    QStringList palette;
    for (const BrandGuide::Color& color : guide.colors)
        palette.append(color.name + u' ' + color.hex + u' ' + color.role.value_or(u"-"_s));
    return palette;
}

// The page is part of the string because two swatches may share a name, and only the page tells
// which was picked.
QStringList namesOf(const QList<Swatch>& swatches)
{
    QStringList names;
    for (const Swatch& picked : swatches)
        names.append(picked.name + u'@' + picked.page);
    return names;
}

TEST(GuideColoursTest, KnownColoursTakeTheCodesOfASwatchOfTheirHex)
{
    Swatch printed = swatch(u"Ocean"_s, u"#0A3D62"_s);
    printed.color.cmyk = QList<qint64>{100, 60, 0, 40};
    printed.color.pantone = u"PANTONE 540 C"_s;
    // Lower-case on purpose: it must match the swatch's #0A3D62 despite the case, and keep its own
    // spelling afterwards.
    BrandGuide::Color lower = colour(u"#0a3d62"_s, u"Blue"_s, u"primary"_s);
    lower.minShare = 0.2;
    BrandGuide::Color coded = colour(u"#0A3D62"_s, u"Blue"_s);
    coded.cmyk = QList<qint64>{90, 50, 0, 30};
    const BrandGuide::Color other = colour(u"#FFFFFF"_s, u"White"_s);
    // Codes are filled one by one. The second colour has a CMYK of its own, which stays, and takes
    // only the Pantone it lacks.
    const QList<BrandGuide::Color> filled = fillCodes({lower, coded, other}, {swatch(u"x"_s, u"#FFFFFE"_s), printed});

    // Built from the input colour, so the comparison also fails if any member besides the two
    // codes has changed.
    BrandGuide::Color expected = lower;
    expected.cmyk = printed.color.cmyk;
    expected.pantone = printed.color.pantone;
    EXPECT_EQ(filled[0], expected) << "its own hex, name, role and share stay";
    EXPECT_EQ(filled[1].cmyk, coded.cmyk);
    EXPECT_EQ(filled[1].pantone, printed.color.pantone);
    EXPECT_EQ(filled[2], other);
}

TEST(GuideColoursTest, APageBlockListsItsTextSwatchNamesAndMainColours)
{
    // Page 1 loses its two lines of colour values, and the remaining lines are trimmed and joined
    // with a slash. Page 2 has neither a swatch nor a word about colour and is left out. Page 3
    // has no swatch and comes in by its words alone.
    const QList<Page> pages{
        {u"book"_s, 1, u"Our palette\nCMYK 100 0 0 0\nOcean #0A3D62\n  Our primary blue  "_s},
        {u"book"_s, 2, u"Nothing here about it"_s},
        {u"book"_s, 3, u"Primary colour page"_s},
    };
    // Navy appears twice but is listed once, the unnamed swatch adds no name, and Far belongs to a
    // page that is not in the list, so it shows up nowhere.
    const QList<Swatch> swatches{swatch(u"Navy"_s, u"#000080"_s, u"book p1"_s, true),
                                 swatch(u"Sky"_s, u"#87CEEB"_s, u"book p1"_s),
                                 swatch(u"Navy"_s, u"#000081"_s, u"book p1"_s),
                                 swatch(QString(), u"#123456"_s, u"book p1"_s),
                                 swatch(u"Far"_s, u"#654321"_s, u"other p1"_s)};
    EXPECT_EQ(colorPagesText(pages, swatches),
              u"[book p1] Our palette / Our primary blue\n  Swatches: Navy, Sky\n  Marked “main colour”: Navy\n"
              u"[book p3] Primary colour page"_s);

    EXPECT_EQ(colorPagesText({{u"book"_s, 4, u"Logo page"_s}}, {swatch(QString(), u"#123456"_s, u"book p4"_s)}),
              u"[book p4] Logo page"_s)
        << "an unnamed swatch brings its page, without a swatch line";
}

TEST(GuideColoursTest, ALongListOfNamesIsCutToSix)
{
    // Both sides of the limit: 16 names are written in full, while 17 become six names and the
    // count of the other 11.
    for (const int count : {16, 17}) {
        QList<Swatch> swatches;
        QStringList names;
        for (int index = 1; index <= count; ++index) {
            // Two hex digits of the index give every swatch its own colour, so none can be dropped
            // as a repeat of another.
            swatches.append(swatch(u"Tone %1"_s.arg(index), u"#0000%1"_s.arg(index, 2, 16, QChar(u'0')).toUpper()));
            names.append(u"Tone %1"_s.arg(index));
        }
        if (count > 16)
            names = names.mid(0, 6) + QStringList{u"… 11 more"_s};
        EXPECT_EQ(colorPagesText({{u"book"_s, 1, u"Tones"_s}}, swatches),
                  u"[book p1] Tones\n  Swatches: "_s + names.join(u", "_s))
            << count;
    }
}

TEST(GuideColoursTest, PageTextIsCutByWhetherThePageHasSwatches)
{
    const QString long_ = QString(1000, u'a');
    // With a swatch the page keeps 400 characters of text, without one 900, since the text is then
    // all it has to offer.
    EXPECT_EQ(colorPagesText({{u"book"_s, 1, long_}}, {swatch(QString(), u"#123456"_s)}),
              u"[book p1] "_s + QString(400, u'a'));
    // "colour" starts after the 1,000 letters, beyond the cut. The page is still chosen, so the
    // search for colour words has to see the whole text before it is shortened.
    EXPECT_EQ(colorPagesText({{u"book"_s, 1, long_ + u" colour"_s}}, {}), u"[book p1] "_s + QString(900, u'a'));
}

// The pages of the digest's blocks, each of `length` characters and scoring
// `score` (swatches, one of them named long enough to pad the block).
QStringList digestOf(const QList<std::pair<qsizetype, int>>& blocks)
{
    QList<Page> pages;
    QList<Swatch> swatches;
    for (qsizetype index = 0; index < blocks.size(); ++index) {
        const auto [length, score] = blocks[index];
        const QString label = u"book p%1"_s.arg(index + 1);
        pages.append({u"book"_s, index + 1, u"x"_s});
        // Must match the digest's own layout to the character, as the length of the padding
        // depends on it. For page 1 it is 24 characters long, so a block of 5,000 needs a name of
        // 4,976.
        const QString head = u"["_s + label + u"] x\n  Swatches: "_s;
        swatches.append(swatch(QString(length - head.size(), u'n'), u"#0000%1"_s.arg(index, 2, 10, QChar(u'0')), label));
        // Starts at 1 because the named swatch already scores one: a score of 4 adds three unnamed
        // swatches. These raise the score without adding text, so length and score can be set
        // apart from each other.
        for (int unnamed = 1; unnamed < score; ++unnamed)
            swatches.append(swatch(QString(), u"#1111%1"_s.arg(index, 2, 10, QChar(u'0')), label));
    }
    QStringList taken;
    for (const QString& line : colorPagesText(pages, swatches).split(u'\n')) {
        // Only a block's first line starts with a bracket; cutting at the closing one and dropping
        // the opening one leaves the page label.
        if (line.startsWith(u'['))
            taken.append(line.section(u']', 0, 0).sliced(1));
    }
    return taken;
}

TEST(GuideColoursTest, TheDigestTakesTheHighestScoringBlocksThatFitInPageOrder)
{
    // Taken by score, page 3 comes first with 9,000 and page 1 follows for 14,000 in all, yet the
    // digest lists them in page order.
    EXPECT_EQ(digestOf({{5'000, 4}, {5'000, 3}, {9'000, 5}}), (QStringList{u"book p1"_s, u"book p3"_s}))
        << "9,000 and 5,000 fit; another 5,000 would reach 19,000";
    EXPECT_EQ(digestOf({{9'000, 5}, {9'000, 4}, {5'000, 3}}), (QStringList{u"book p1"_s, u"book p3"_s}))
        << "a block that does not fit is passed over for a later one";
    EXPECT_EQ(digestOf({{8'000, 2}, {8'000, 1}}), QStringList{u"book p1"_s}) << "16,000 is not below the budget";
}

TEST(GuideColoursTest, PickedNamesFindTheirSwatches)
{
    const QList<Swatch> swatches{swatch(u"Brand Blue"_s, u"#0000FF"_s, u"book p1"_s),
                                 swatch(u"Blue"_s, u"#0000EE"_s, u"book p2"_s),
                                 swatch(u"Red"_s, u"#FF0000"_s, u"book p2"_s),
                                 swatch(u"Ocean"_s, u"#0A3D62"_s, u"book p3"_s),
                                 swatch(u"Ocean"_s, u"#0A3D63"_s, u"book p4"_s, true),
                                 swatch(QString(), u"#111111"_s, u"book p4"_s)};
    struct Case {
        QByteArray names;
        QStringList picked;
    };
    // "Pantone 286 Brand Blue" ends in Blue as well as in Brand Blue, and the fuller name is
    // expected. Picks follow the order of the answer, with spellings of one name counted once. Of
    // the two Oceans the one marked as main colour wins, though it comes later. "Signal Red" does
    // not reach the short name Red, a 5 in the list voids all of it, and an empty name does not
    // find the unnamed swatch.
    const QList<Case> cases{
        {R"(["Pantone 286 Brand Blue"])", {u"Brand Blue@book p1"_s}},
        {R"(["BLUE", "brand-blue", "Brand Blue"])", {u"Blue@book p2"_s, u"Brand Blue@book p1"_s}},
        {R"(["Ocean"])", {u"Ocean@book p4"_s}},
        {R"(["Signal Red", "Re"])", {}},
        {R"(["Ocean", 5])", {}},
        {R"("Ocean")", {}},
        {R"([""])", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(pickSwatches(u"primary"_s, modelAnswer("{\"primary\": " + c.names + "}"), swatches)),
                  c.picked)
            << c.names.toStdString();
}

TEST(GuideColoursTest, TheAnswerMakesThePaletteWithEveryHexOnce)
{
    Swatch pantone = swatch(QString(), u"#CC0000"_s, u"book p3"_s);
    pantone.color.pantone = u"PANTONE 485 C"_s;
    // Eight swatches give seven colours, as Ink twin repeats a hex. Picked colours come first, by
    // role, and the rest follow in swatch order: "Blue 60%" becomes a tint, the others get the
    // role other. The two unnamed swatches still need a name; one of them takes its Pantone.
    const QList<Swatch> swatches{swatch(u"Brand Blue"_s, u"#0000FF"_s),
                                 swatch(u"Blue 60%"_s, u"#6666FF"_s),
                                 swatch(u"Grey"_s, u"#808080"_s),
                                 swatch(u"Ink"_s, u"#111111"_s),
                                 swatch(u"Paper"_s, u"#FAFAFA"_s),
                                 swatch(u"Ink twin"_s, u"#111111"_s),
                                 swatch(QString(), u"#0000FE"_s, u"book p2"_s),
                                 pantone};
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide = applyColors(modelAnswer(R"({"primary": ["Brand Blue"], "secondary": ["Paper", "Ink"],
                                        "text": ["Ink"]})"),
                        swatches, guide);
    EXPECT_EQ(paletteOf(guide), (QStringList{u"Brand Blue #0000FF primary"_s, u"Paper #FAFAFA secondary"_s,
                                             u"Ink #111111 text"_s, u"Blue 60% #6666FF tint"_s,
                                             u"Grey #808080 other"_s, u"Brand blue #0000FE other"_s,
                                             u"PANTONE 485 C #CC0000 other"_s}))
        << "Ink, listed as secondary and text, is a text colour; its twin's hex is taken";
}

TEST(GuideColoursTest, WithoutPrimaryOrSecondaryPicksThePaletteStays)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.colors = {colour(u"#123456"_s, u"Old"_s, u"primary"_s)};
    // A copy to compare against. The results below are not stored back, so each call starts from
    // the same old palette.
    const BrandGuide before = guide;
    const QList<Swatch> swatches{swatch(u"Ink"_s, u"#111111"_s)};
    // A text colour alone is not enough to build a palette: Ink is found, yet it is not even added
    // to the old colours. A name without a swatch and a string in place of a list count as no pick
    // in the same way.
    EXPECT_EQ(applyColors(modelAnswer(R"({"primary": [], "secondary": [], "text": ["Ink"]})"), swatches, guide),
              before);
    EXPECT_EQ(applyColors(modelAnswer(R"({"primary": ["Nothing like it"]})"), swatches, guide), before);
    EXPECT_EQ(applyColors(modelAnswer(R"({"primary": "Ink"})"), swatches, guide), before);
}

} // namespace
} // namespace tarnwick
