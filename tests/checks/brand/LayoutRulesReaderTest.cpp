/*
 * Checks how a model's JSON answer about a guide's layout pages is turned into layout rules.
 * applyLayout takes the answer, the text it was drawn from and the guide so far, and returns the
 * guide with the accepted values filled in. The text counts as much as the answer: numbers, names
 * and positions that it does not state are refused, as are values of the wrong type or out of
 * range. The fixture keeps one guide across calls, so tests can prepare it, apply several answers
 * in turn and see what is replaced, kept or added.
 */
#include "checks/brand/LayoutRulesReader.h"
#include "ModelAnswers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandAnalyzer::applyLayout;
using BrandAnalyzer::logoPosition;
using Rules = BrandGuide::LayoutRules;
using test::modelAnswer;

// The logo and layout pages of a guide, as the layout stage reads them.
const QString kLayoutText = u"[acme p12] The Acme Mark / Clear space: keep 25 % of the logo width free around "
                            u"the mark, at least 8 mm in print.\n"
                            u"[acme p13] Minimum size 120 px on screen, 15 mm in print. Place the logo in the top "
                            u"right corner; posters may have it centred. Never more than two logos in one view.\n"
                            u"[acme p14] The print grid has 12 columns and 80 rows; content stays 2 grid squares "
                            u"from the edge, or 5 % of the width. Web layouts use 4 or 12 columns. Boxes have "
                            u"corners of 4 to 8 px."_s;

class LayoutRulesReaderTest : public testing::Test {
protected:
    BrandGuide guide{u"G"_s, u"Acme"_s};

    Rules read(const QByteArray& json, const QString& text = kLayoutText)
    {
        // The result replaces the fixture's guide, so a second read() in the same test builds on
        // the first. Rules set on guide beforehand take part as the earlier state.
        guide = applyLayout(modelAnswer(json), text, guide);
        EXPECT_TRUE(guide.layout);
        // The expectation above does not stop the test, so a missing layout falls back to empty
        // rules instead of being dereferenced.
        return guide.layout.value_or(Rules());
    }
};

TEST_F(LayoutRulesReaderTest, APositionIsTakenOnlyWhenTheTextUsesOneOfItsWords)
{
    struct Case {
        QString position;
        QString text;
        std::optional<QString> taken;
    };
    // The answer is brought to one spelling, and the text must then use a wording known for that
    // position, in Czech or Russian as well as English. "lower left" counts, "lower-left" does
    // not. Where an answer names two positions, the one named first is taken; "right" alone is no
    // position.
    const QList<Case> cases{
        {u"Top Right"_s, u"Place it in the top right corner."_s, u"top-right"_s},
        {u"bottom left"_s, u"Only ever lower-left."_s, std::nullopt},
        {u"bottom left"_s, u"Only ever lower left."_s, u"bottom-left"_s},
        {u"centre"_s, u"Posters have it centred."_s, u"centre"_s},
        {u"Center"_s, u"In the CENTER of the cover"_s, u"centre"_s},
        {u"centre"_s, u"Logo at the top."_s, std::nullopt},
        {u"top-left"_s, u"Logo umístěte vlevo nahoře."_s, u"top-left"_s},
        {u"bottom right"_s, u"Логотип в правом нижнем углу."_s, u"bottom-right"_s},
        {u"right"_s, u"top right"_s, std::nullopt},
        {u"top right or centre"_s, u"centred and top right"_s, u"top-right"_s},
        {u"centre, else top right"_s, u"centred and top right"_s, u"centre"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logoPosition(c.position, c.text), c.taken) << c.position.toStdString() << " / "
                                                             << c.text.toStdString();
}

TEST_F(LayoutRulesReaderTest, AStatedAnswerFillsTheRules)
{
    // An absent width lets the pixel minimum of the answer fill it, as checked below.
    guide.minLogoWidthPx = std::nullopt;
    const Rules rules = read(R"({
        "logo_name": "  Acme Mark\t",
        "clear_space": {"value": 25, "unit": "percent_of_logo_width"},
        "min_size": {"px": 120, "mm": 15},
        "positions": ["Top Right", "top right", "centre", "bottom left"],
        "max_logos_per_view": 2,
        "print_grid": {"columns": 12, "rows": 80},
        "edge_distance": {"value": 2, "unit": "grid_squares"},
        "digital_columns": [4, 12, 6, 12],
        "corner_radius_px": {"min": 4, "max": 8}
    })");
    EXPECT_EQ(rules.logoName, u"Acme Mark"_s);
    // 25 percent becomes the ratio 0.25, stored in the rules and in the guide's own
    // clearSpaceRatio.
    EXPECT_EQ(rules.logoClearSpace, 0.25);
    EXPECT_EQ(guide.clearSpaceRatio, 0.25);
    EXPECT_EQ(rules.notes, (QList<QString>{u"Clear space: 25 percent of logo width"_s}));
    EXPECT_EQ(rules.logoMinPx, 120);
    EXPECT_EQ(guide.minLogoWidthPx, 120);
    EXPECT_EQ(rules.logoMinMM, 15.0);
    // The two spellings of top right become one entry, and "bottom left" is dropped because the
    // text does not mention it.
    EXPECT_EQ(rules.logoPositions, (QList<QString>{u"top-right"_s, u"centre"_s}));
    EXPECT_EQ(rules.maxLogosPerView, 2);
    EXPECT_EQ(rules.gridColumns, 12);
    EXPECT_EQ(rules.gridRows, 80);
    EXPECT_EQ(rules.edgeGridSquares, 2.0);
    ASSERT_TRUE(rules.edgeRatio);
    // The answer gives squares and no ratio. The ratio is worked out from the print grid: 2
    // squares of 12 columns, about 0.167 of the width.
    EXPECT_DOUBLE_EQ(*rules.edgeRatio, 2.0 / 12);
    EXPECT_EQ(rules.digitalColumns, (QList<qint64>{4, 12, 12})) << "6 is not stated; repeats stay";
    EXPECT_EQ(rules.cornerRadiusPx, (QList<double>{4, 8}));
}

TEST_F(LayoutRulesReaderTest, ClearSpaceByItsUnit)
{
    struct Case {
        QByteArray answer;
        QString text;
        std::optional<double> clearSpace;
        std::optional<double> edgeSquares;
        QString note;
    };
    // The unit decides where the value goes. A percentage is divided by 100 even when it looks
    // like a ratio, so 0.25 becomes 0.0025; millimetres leave nothing but a note; grid squares
    // become the edge distance. "1,5" in the text also states 1.5.
    const QList<Case> cases{
        {R"({"value": 0.25, "unit": "percent_of_logo_width"})", u"a clear space of 0.25"_s, 0.0025, {},
         u"Clear space: 0.25 percent of logo width"_s},
        {R"({"value": 25, "unit": "percent_of_logo_width"})", u"25 % of the logo"_s, 0.25, {},
         u"Clear space: 25 percent of logo width"_s},
        {R"({"value": 8, "unit": "mm"})", u"at least 8 mm"_s, {}, {}, u"Clear space: 8 mm"_s},
        {R"({"value": 1.5, "unit": "grid_squares"})", u"1,5 squares"_s, {}, 1.5, u"Clear space: 1.5 grid squares"_s},
    };
    for (const Case& c : cases) {
        // A new guide for each case, because notes gather from one analysis to the next.
        BrandGuide fresh(u"G"_s, u"Acme"_s);
        fresh = applyLayout(modelAnswer("{\"clear_space\": " + c.answer + "}"), c.text, fresh);
        ASSERT_TRUE(fresh.layout);
        EXPECT_EQ(fresh.layout->logoClearSpace, c.clearSpace) << c.answer.toStdString();
        EXPECT_EQ(fresh.clearSpaceRatio, c.clearSpace) << c.answer.toStdString();
        EXPECT_EQ(fresh.layout->edgeGridSquares, c.edgeSquares) << c.answer.toStdString();
        EXPECT_EQ(fresh.layout->notes, QList<QString>{c.note}) << c.answer.toStdString();
    }
}

TEST_F(LayoutRulesReaderTest, EachAnalysisAppendsItsClearSpaceNoteAgain)
{
    const QByteArray answer = R"({"clear_space": {"value": 8, "unit": "mm"}})";
    read(answer);
    const Rules rules = read(answer);
    // The second call gets the guide with the first note in it and appends without looking for an
    // equal one.
    EXPECT_EQ(rules.notes, (QList<QString>{u"Clear space: 8 mm"_s, u"Clear space: 8 mm"_s}));
}

TEST_F(LayoutRulesReaderTest, ClearSpaceInGridSquaresFillsOnlyAnAbsentEdgeDistance)
{
    guide.layout = Rules();
    // An edge distance already known outranks one derived from clear space: 3 stays and the 2 goes
    // into the note alone.
    guide.layout->edgeGridSquares = 3;
    const Rules rules = read(R"({"clear_space": {"value": 2, "unit": "grid_squares"}})");
    EXPECT_EQ(rules.edgeGridSquares, 3.0);
    EXPECT_EQ(rules.notes, (QList<QString>{u"Clear space: 2 grid squares"_s}));
}

TEST_F(LayoutRulesReaderTest, APixelMinimumFillsOnlyAnAbsentGuideWidth)
{
    guide.minLogoWidthPx = 90;
    // 120.7 is cut to 120, not rounded to 121, and a minimum of 0 mm counts as no value. The
    // guide's own 90 is kept.
    const Rules rules = read(R"({"min_size": {"px": 120.7, "mm": 0}})", u"at least 120.7 px"_s);
    EXPECT_EQ(rules.logoMinPx, 120) << "the whole part";
    EXPECT_EQ(guide.minLogoWidthPx, 90);
    EXPECT_FALSE(rules.logoMinMM);
}

TEST_F(LayoutRulesReaderTest, UnstatedOrOutOfRangeValuesLeaveTheRulesAsTheyWere)
{
    Rules before;
    before.logoName = u"Old Mark"_s;
    before.gridColumns = 6;
    before.gridRows = 10;
    before.logoPositions = QList<QString>{u"bottom-left"_s};
    before.digitalColumns = QList<qint64>{3};
    before.cornerRadiusPx = QList<double>{2, 6};
    before.maxLogosPerView = 1;
    guide.layout = before;
    // States 1, 61, 7, 8, 4, "top right" and a lone "A", so those values are refused for their
    // range, type or order and not for being absent from the text.
    const QString text = u"Columns: 1 or 61. Radius 8 to 4 px. Logo top right. A. 7 columns."_s;
    // One entry of the wrong type spoils its whole list: the 5 takes "top right" with it, and the
    // string "7" takes the number 7. Numbers in quotes are refused, "columns" is no unit for an
    // edge distance, and a smallest radius above the largest drops the pair.
    const Rules rules = read(R"({
        "logo_name": "A",
        "clear_space": {"value": "25", "unit": "percent_of_logo_width"},
        "min_size": {"px": 0, "mm": -3},
        "positions": ["top right", 5],
        "max_logos_per_view": "2",
        "print_grid": {"columns": 61, "rows": 1},
        "edge_distance": {"value": 7, "unit": "columns"},
        "digital_columns": [7, "7"],
        "corner_radius_px": {"min": 8, "max": 4}
    })", text);
    EXPECT_EQ(rules, before);
    EXPECT_FALSE(guide.clearSpaceRatio);
    EXPECT_FALSE(guide.minLogoWidthPx);

    read(R"({"print_grid": {"columns": 1, "rows": 1}, "max_logos_per_view": 0})", text);
    EXPECT_EQ(guide.layout, before) << "one column, one row and no logos are out of range, though stated";
    EXPECT_EQ(read(R"({"print_grid": {"columns": 61}, "logo_name": "Mark"})", text), before)
        << "61 columns are too many; the text never writes Mark";
}

TEST_F(LayoutRulesReaderTest, TheEdgeRatioFollowsTheSquaresOverKnownColumns)
{
    // Neither squares nor columns are known yet, so 5 percent is stored as 0.05.
    EXPECT_EQ(read(R"({"edge_distance": {"value": 5, "unit": "percent_of_width"}})").edgeRatio, 0.05)
        << "without squares the percentage stands";

    // The guide still holds the ratio of 0.05 from the first read. With 12 columns and 2 squares
    // known, the next read works the ratio out again although the answer repeats the percentage.
    guide.layout->gridColumns = 12;
    guide.layout->edgeGridSquares = 2;
    const Rules rules = read(R"({"edge_distance": {"value": 5, "unit": "percent_of_width"}})");
    ASSERT_TRUE(rules.edgeRatio);
    EXPECT_DOUBLE_EQ(*rules.edgeRatio, 2.0 / 12) << "squares over columns replace the percentage";
}

TEST_F(LayoutRulesReaderTest, AnEmptyAnswerStillLeavesLayoutRules)
{
    // The layout is present but equal to default rules. Its presence alone therefore does not mean
    // that any rule was found.
    EXPECT_EQ(read("{}"), Rules());
    EXPECT_FALSE(guide.clearSpaceRatio);

    Rules before;
    before.logoMinMM = 12;
    before.notes = QList<QString>{u"Keep it clean"_s};
    guide.layout = before;
    // An empty answer clears nothing: the earlier minimum and note come through unchanged.
    EXPECT_EQ(read("{}"), before);
}

} // namespace
} // namespace tarnwick
