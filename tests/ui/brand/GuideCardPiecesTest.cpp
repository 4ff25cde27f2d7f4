/*
 * Checks the helpers and widgets that show a brand guide's rules, colours and tints. Values built
 * in memory by the small functions below go either straight into helpers such as dosFirst,
 * colorFromHex and shareText, or into the constructors of the rule list, colour row and tint list,
 * whose parts are then read back through accessors. Positions and painted pixels are read after a
 * widget has been sized, shown and given its events, because its layout has to settle first.
 * Expected inks and fills come from the current theme, which a test can replace with use().
 */
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/brand/BrandColourRow.h"
#include "ui/brand/BrandRulesList.h"
#include "ui/brand/BrandTintsList.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace BrandCardPieces;

// The topic is fixed because these tests look at the kind and the text alone.
BrandGuide::Rule rule(const QString& kind, const QString& text)
{
    return BrandGuide::Rule{u"colour"_s, kind, text};
}

// Fields other than the hex and the name keep their defaults, so a test sets just the optional
// ones it is about.
BrandGuide::Color colour(const QString& hex, const QString& name = {})
{
    BrandGuide::Color made;
    made.hex = hex;
    made.name = name;
    return made;
}

// Either limit may be absent, and neither is checked here, so NaN and infinity reach shareText as
// they are.
BrandGuide::Color limited(std::optional<double> least, std::optional<double> most)
{
    BrandGuide::Color made = colour(u"#D0021B"_s, u"Red"_s);
    made.minShare = least;
    made.maxShare = most;
    return made;
}

// Reduces rules to their texts, so that one comparison covers both the content and the order.
QStringList texts(const QList<BrandGuide::Rule>& rules)
{
    QStringList shown;
    for (const BrandGuide::Rule& each : rules)
        shown.append(each.text);
    return shown;
}

class GuideCardPiecesTest : public test::CurrentThemeTest {};

TEST_F(GuideCardPiecesTest, DosComeBeforeDontsEachInTheirStoredOrder)
{
    // Kinds alternate, starting with a don't, so the test tells a stable split from a plain
    // reversal: the dos come out as "use white", "keep clear" and the don'ts as "no tilt", "no
    // glow".
    const QList<BrandGuide::Rule> stored{rule(u"dont"_s, u"no tilt"_s), rule(u"do"_s, u"use white"_s),
                                         rule(u"dont"_s, u"no glow"_s), rule(u"do"_s, u"keep clear"_s)};
    EXPECT_EQ(texts(dosFirst(stored)), (QStringList{u"use white"_s, u"keep clear"_s, u"no tilt"_s, u"no glow"_s}));

    // Only the exact key marks a don't.
    const QList<BrandGuide::Rule> loose{rule(u"dont"_s, u"a"_s), rule(u"Dont"_s, u"b"_s), rule(u"don't"_s, u"c"_s),
                                        rule(u""_s, u"d"_s)};
    // "Dont", "don't" and the empty kind all count as dos. So b, c and d keep their order and a
    // alone moves to the end.
    EXPECT_EQ(texts(dosFirst(loose)), (QStringList{u"b"_s, u"c"_s, u"d"_s, u"a"_s}));
    EXPECT_FALSE(isDont(rule(u"DONT"_s, u"e"_s)));
}

TEST_F(GuideCardPiecesTest, TheRulesListMarksDosWithATickAndDontsWithACrossAndWrapsLongRules)
{
    const QString longRule = u"Never place the mark on a busy photograph, a pattern or a colour outside the palette"_s;
    // The don't is passed first but is read back at index 1 below, so the list sorts the rules
    // itself and its indexes follow the sorted order.
    BrandRulesList list({rule(u"dont"_s, longRule), rule(u"do"_s, u"Use white space"_s)});
    ASSERT_EQ(list.rules().size(), 2);
    EXPECT_EQ(list.text(0).text(), u"Use white space"_s);
    EXPECT_EQ(list.mark(0).symbol(), u"checkmark"_s);
    EXPECT_EQ(list.mark(0).ink(), Theme::outlineInk(Theme::accent()));
    EXPECT_EQ(list.mark(1).symbol(), u"xmark"_s);
    EXPECT_EQ(list.mark(1).ink(), Theme::outlineInk(Theme::danger()));
    EXPECT_EQ(list.text(1).styledFont().pointSizeF(), 11);

    // Narrow, the long rule takes several lines and keeps all of them.
    list.resize(160, list.heightForWidth(160));
    // The wrapped heights below are read after showing the list and running its events, when the
    // rows have been laid out for the width of 160.
    list.show();
    QCoreApplication::processEvents();
    ThemeText& wrapped = list.text(1);
    // More than two line heights means the rule reaches a third line. The next check rules out
    // clipping: the label is at least as tall as its own width demands.
    EXPECT_GT(wrapped.height(), 2 * wrapped.fontMetrics().height());
    EXPECT_GE(wrapped.height(), wrapped.heightForWidth(wrapped.width()));
    // The mark stands on the first line, not halfway down the rule.
    EXPECT_LT(list.mark(1).geometry().bottom() - wrapped.geometry().top(), wrapped.fontMetrics().height());
}

TEST_F(GuideCardPiecesTest, TopicAndRoleTitlesFollowTheirTablesExactly)
{
    // Keys match by exact case. "Colour" with a capital, the unknown "tone" and the empty key all
    // fall to "Other".
    const QList<std::pair<QString, QString>> topics{{u"colour"_s, u"Colour"_s},  {u"type"_s, u"Typography"_s},
                                                    {u"logo"_s, u"Logo"_s},      {u"layout"_s, u"Layout"_s},
                                                    {u"imagery"_s, u"Imagery"_s}, {u"Colour"_s, u"Other"_s},
                                                    {u"tone"_s, u"Other"_s},     {u""_s, u"Other"_s}};
    for (const auto& [key, title] : topics)
        EXPECT_EQ(topicTitle(key), title) << key.toStdString();

    // A role missing from the table is not replaced by a fixed title but capitalised word by word.
    // "Headline" misses the key "headline" and so stays singular, "UI" misses "ui" and becomes
    // "Ui", and a hyphen starts a new word just as a space does.
    const QList<std::pair<QString, QString>> roles{
        {u"headline"_s, u"Headlines"_s}, {u"subhead"_s, u"Subheads"_s},  {u"body"_s, u"Body"_s},
        {u"caption"_s, u"Captions"_s},   {u"ui"_s, u"UI"_s},             {u"accent"_s, u"Accent"_s},
        {u"fallback"_s, u"Fallback"_s},  {u"Headline"_s, u"Headline"_s}, {u"pull quote"_s, u"Pull Quote"_s},
        {u"UI"_s, u"Ui"_s},              {u"small-caps"_s, u"Small-Caps"_s}};
    for (const auto& [key, title] : roles)
        EXPECT_EQ(roleTitle(key), title) << key.toStdString();

    EXPECT_EQ(rulesGroupLabel(u"colour"_s, 4), u"Colour · 4"_s);
    EXPECT_EQ(rulesGroupLabel(u"imagery"_s, 1), u"Imagery · 1"_s);
    // The label is handed over as a raw pointer without an owner, so the test deletes it through
    // unique_ptr.
    std::unique_ptr<ThemeText> label(BrandRulesList::groupLabel(u"type"_s, 12));
    EXPECT_EQ(label->text(), u"Typography · 12"_s);
    EXPECT_EQ(label->styledFont().pointSizeF(), 13);
}

TEST_F(GuideCardPiecesTest, AHexCodeGivesItsColourAndAnythingElseBlack)
{
    // The digits are read as one number whose low 24 bits are the colour. "#FA0" is therefore
    // 0x000FA0, or 0, 15, 160, and not a three-digit shorthand; "#80FF0000" loses its leading 80;
    // "#FF00001" keeps F00001. Nine digits no longer fit in 32 bits and give black, as do a second
    // "#", a leading space and a letter that is no hex digit.
    const QList<std::pair<QString, QColor>> cases{
        {u"#FFFFFF"_s, Qt::white},          {u"FFFFFF"_s, Qt::white},
        {u"ffffff"_s, Qt::white},           {u"#GG0000"_s, Qt::black},
        {u""_s, Qt::black},                 {u"#"_s, Qt::black},
        {u"#80FF0000"_s, QColor(255, 0, 0)}, {u"#FA0"_s, QColor(0, 15, 160)},
        {u"##FF0000"_s, Qt::black},         {u"#FF00001"_s, QColor(0xF0, 0x00, 0x01)},
        {u"#1FF0000FF"_s, Qt::black},       {u" #FF0000"_s, Qt::black},
        {u"#D0021B"_s, QColor(0xD0, 0x02, 0x1B)}};
    for (const auto& [hex, expected] : cases) {
        const QColor shown = colorFromHex(hex);
        EXPECT_EQ(shown.rgba(), expected.rgba()) << hex.toStdString();
        // Opaque even for "#80FF0000", whose leading pair must not turn into transparency.
        EXPECT_EQ(shown.alpha(), 255) << hex.toStdString();
    }
}

TEST_F(GuideCardPiecesTest, ShareLimitsAreWholePercentagesCutTowardZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // In binary 0.29 * 100 comes out just under 29, so a bare cut would show 28%; the text must
    // still say 29%, while 0.999 is truly cut to 99%. NaN and infinity count as absent limits,
    // leaving the other one to stand alone. A limit of 0 is a real limit and shows. 1e300 is
    // finite but too large for a whole percentage, so it gives no text.
    const QList<std::tuple<std::optional<double>, std::optional<double>, std::optional<QString>>> cases{
        {std::nullopt, std::nullopt, std::nullopt},
        {0.333, std::nullopt, u"≥ 33%"_s},
        {std::nullopt, 0.4, u"≤ 40%"_s},
        {0.2, 0.4, u"20–40%"_s},
        {0.1, 0.3, u"10–30%"_s},
        // A fraction as a guide writes it, not as binary makes it.
        {std::nullopt, 0.29, u"≤ 29%"_s},
        {0.999, std::nullopt, u"≥ 99%"_s},
        {0, 1, u"0–100%"_s},
        {nan, 0.5, u"≤ 50%"_s},
        {0.5, infinity, u"≥ 50%"_s},
        {1e300, std::nullopt, std::nullopt},
    };
    // The -1 merely stands for an absent limit in the failure message.
    for (const auto& [least, most, text] : cases)
        EXPECT_EQ(shareText(limited(least, most)), text)
            << least.value_or(-1) << " " << most.value_or(-1);
}

TEST_F(GuideCardPiecesTest, ARowsTextsFallBackFromNameToPantoneToHex)
{
    // The fields are filled from the least to the most preferred, so each new one has to displace
    // the title before it.
    BrandGuide::Color red = colour(u"#D0021B"_s);
    EXPECT_EQ(colourTitle(red), u"#D0021B"_s);
    red.pantone = u"PANTONE 485 C"_s;
    EXPECT_EQ(colourTitle(red), u"PANTONE 485 C"_s);
    red.name = u"Acme Red"_s;
    EXPECT_EQ(colourTitle(red), u"Acme Red"_s);

    EXPECT_EQ(colourDetail(red, false), std::nullopt) << "compact without limits: the title alone";
    EXPECT_EQ(colourDetail(red, true), u"#D0021B"_s);
    // With a limit set, the compact row gains a detail too, and the hex comes along with the
    // percentages.
    red.minShare = 0.1;
    red.maxShare = 0.3;
    EXPECT_EQ(colourDetail(red, false), u"#D0021B · 10–30%"_s);

    red.cmyk = QList<qint64>{0, 100, 100, 0};
    red.role = u"primary"_s;
    // Built from specLine, so this checks what the tip appends to it: the role, then the limits.
    // The colour on the next line has neither, and its name stays out of the tip.
    EXPECT_EQ(colourToolTip(red), red.specLine() + u" · primary · 10–30% of a layout"_s);
    EXPECT_EQ(colourToolTip(colour(u"#FFFFFF"_s, u"White"_s)), u"#FFFFFF"_s);

    EXPECT_EQ(tintsLabel(3), u"3 tints and special colours — on palette, not for leading"_s);
}

TEST_F(GuideCardPiecesTest, AColourRowShowsItsSwatchTitleDetailAndMarks)
{
    BrandGuide::Color red = colour(u"#D0021B"_s, u"Acme Red"_s);
    red.cmyk = QList<qint64>{0, 100, 100, 0};
    int removed = 0;
    // The row keeps a callback that refers to the counter, so the counter is declared first and
    // outlives the row.
    BrandColourRow large(red, true, [&removed] { ++removed; });
    large.resize(large.sizeHint());
    large.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(large.swatchRect().size(), QSizeF(30, 30));
    EXPECT_EQ(large.swatchRect().left(), 5) << "padded 5 at the leading edge";
    // The swatch is a QRectF, whose right edge is left plus width: 5 + 30 = 35, which puts the
    // title at 40. A QRect would give one less.
    EXPECT_EQ(large.title().x() - large.swatchRect().right(), BrandColourRow::kSpacing) << "5 from the swatch";
    EXPECT_EQ(large.title().text(), u"Acme Red"_s);
    EXPECT_EQ(large.title().styledFont().pointSizeF(), 13);
    ASSERT_NE(large.detail(), nullptr);
    EXPECT_EQ(large.detail()->text(), u"#D0021B"_s);
    ASSERT_NE(large.printMark(), nullptr);
    EXPECT_EQ(large.printMark()->symbol(), u"printer"_s);
    EXPECT_EQ(large.printMark()->toolTip(), u"Has CMYK values — print PDFs are checked against them"_s);
    EXPECT_EQ(large.toolTip(), red.specLine());

    // The swatch is painted in its colour, inside its outline.
    const QImage picture = large.grab().toImage();
    const QPoint middle = large.swatchRect().center().toPoint();
    EXPECT_EQ(QColor(picture.pixel(middle)).rgb(), QColor(0xD0, 0x02, 0x1B).rgb());

    ASSERT_NE(large.removeButton(), nullptr);
    EXPECT_EQ(large.removeButton()->symbol(), u"xmark.circle.fill"_s);
    QTest::mouseClick(large.removeButton(), Qt::LeftButton);
    EXPECT_EQ(removed, 1);

    // No name, no CMYK values, no limits and no callback: the hex becomes the title, and the
    // detail, the print mark and the remove button are null rather than hidden.
    BrandColourRow compact(colour(u"#00A0E0"_s), false);
    compact.resize(compact.sizeHint());
    compact.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(compact.swatchRect().size(), QSizeF(18, 18));
    EXPECT_EQ(compact.swatchRect().left(), 4);
    EXPECT_EQ(compact.title().x() - compact.swatchRect().right(), BrandColourRow::kSpacing);
    EXPECT_EQ(compact.title().text(), u"#00A0E0"_s);
    EXPECT_EQ(compact.title().styledFont().pointSizeF(), 11);
    EXPECT_EQ(compact.detail(), nullptr);
    EXPECT_EQ(compact.printMark(), nullptr);
    EXPECT_EQ(compact.removeButton(), nullptr);
}

TEST_F(GuideCardPiecesTest, TheRowsCornersAndPlateFollowTheThemesStyle)
{
    // Each entry gives a style, the swatch radius and the plate radius. The plate is 3 wider in
    // radius than the swatch in all three.
    const QList<std::tuple<ThemeStyle, double, double>> styles{
        {ThemeStyle::instrument, 9, 12}, {ThemeStyle::teenage, 3, 6}, {ThemeStyle::classic, 5, 8}};
    for (const auto& [style, swatch, plate] : styles) {
        ThemeSpec theme = plainTheme();
        theme.style = style;
        use(theme);
        EXPECT_EQ(BrandColourRow::swatchRadius(), swatch) << ThemeStyle(style).rawValue().toStdString();
        EXPECT_EQ(BrandColourRow::plateRadius(), plate) << ThemeStyle(style).rawValue().toStdString();
    }
    // Goes back to the plain theme, since the loop leaves the last style in force.
    use(plainTheme());
    EXPECT_EQ(BrandColourRow::plateFill(), Theme::pane().resolve());
    ThemeSpec glass = plainTheme();
    glass.glass = true;
    use(glass);
    QColor faint = Theme::text().resolve();
    // On a glass theme the plate is the text colour at 7% opacity instead of the pane colour.
    // QColor compares its stored parts exactly, so the expected colour has to be made in the same
    // way.
    faint.setAlphaF(0.07f);
    EXPECT_EQ(BrandColourRow::plateFill(), faint);
}

TEST_F(GuideCardPiecesTest, TintsFlowOntoFurtherRowsAsCompactRowsThatCannotBeRemoved)
{
    QList<BrandGuide::Color> tints;
    for (const QString& hex : {u"#F2B8BE"_s, u"#E87883"_s, u"#B3CFE5"_s, u"#7FAED6"_s, u"#DCDCDC"_s})
        tints.append(colour(hex, u"Tint "_s + hex));
    BrandTintsList list(tints);
    ASSERT_EQ(list.rows().size(), 5);
    for (const BrandColourRow* row : list.rows()) {
        EXPECT_FALSE(row->isLarge());
        EXPECT_EQ(row->removeButton(), nullptr);
    }
    // Room for the first two and the gap between them, not for a third.
    const int room = list.rows()[0]->sizeHint().width() + 6 + list.rows()[1]->sizeHint().width() + 2;
    // The 2 points left over are less than the gap of 6, so a third row cannot fit however narrow
    // it is.
    list.resize(room, list.heightForWidth(room));
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rows()[0]->y(), 4) << "4 points below the top";
    EXPECT_EQ(list.rows()[1]->y(), list.rows()[0]->y());
    EXPECT_GT(list.rows()[2]->y(), list.rows()[0]->y()) << "the third wraps";
    // QRect::right() is the last pixel inside the row, x + width - 1, so one more is taken off to
    // get the true gap.
    EXPECT_EQ(list.rows()[1]->x() - list.rows()[0]->geometry().right() - 1, 6);

    std::unique_ptr<ThemeText> label(BrandTintsList::label(tints));
    EXPECT_EQ(label->text(), u"5 tints and special colours — on palette, not for leading"_s);
    EXPECT_EQ(label->ink(), Theme::textDim().resolve());
}

} // namespace
} // namespace tarnwick
