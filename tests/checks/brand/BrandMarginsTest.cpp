/*
 * Checks the margin test for text near the edges of a page or picture. Small helpers build a text
 * run from its frame and a guide from its layout rules, and marginCheck gets these with the page
 * size. Frames are shares of the page, while results are in points or pixels. The tests cover one
 * failure in full, a table of margins and texts, and the inputs that give no finding at all.
 */
#include "checks/brand/MarginCheck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// Only the frame varies between tests. The text, font and size are fixed values that the expected
// results do not mention.
TextRun runAt(const QRectF& frame)
{
    return TextRun{u"Summer sale"_s, u"Acme-Regular"_s, 12, std::nullopt, frame};
}

BrandGuide guideWith(const BrandGuide::LayoutRules& layout)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.layout = layout;
    return guide;
}

BrandGuide::LayoutRules edgeRatio(double ratio)
{
    BrandGuide::LayoutRules layout;
    layout.edgeRatio = ratio;
    return layout;
}

// Without rows the square is worked out from the columns alone: 10 columns on a width of 1000 give
// 100, and 2 squares give 200.
BrandGuide::LayoutRules grid(qint64 columns, std::optional<qint64> rows, double squares)
{
    BrandGuide::LayoutRules layout;
    layout.gridColumns = columns;
    layout.gridRows = rows;
    layout.edgeGridSquares = squares;
    return layout;
}

// Text well inside a page: 20 % clear of every edge, and 30 %.
const QRectF kInside(0.2, 0.2, 0.6, 0.6);
// Needed where the margin is large: 1.5 squares are 150 pt, and on a 600 pt high page kInside
// leaves only 120 pt at the top, under the 127.5 pt that is 85 % of it. This one leaves 180 pt.
const QRectF kCentre(0.3, 0.3, 0.4, 0.4);

TEST(BrandMarginsTest, TextNearAnEdgeFails)
{
    // 5 % of a 600 pt width is 30 pt; 12 pt is under 85 % of it.
    const QList<Preflight::Item> items = marginCheck({runAt(QRectF(0.02, 0.1, 0.5, 0.05)), runAt(kInside)}, {},
                                                     guideWith(edgeRatio(0.05)), 600, 800);
    // The second run is clear of all edges, yet it neither adds an item nor hides the failure of
    // the first.
    ASSERT_EQ(items.size(), 1);
    const Preflight::Item& item = items.first();
    EXPECT_EQ(item.section, Preflight::Section::brand);
    EXPECT_EQ(item.code, u"BRAND_MARGINS"_s);
    EXPECT_EQ(item.name, u"Margins"_s);
    EXPECT_EQ(item.status, Status::fail);
    EXPECT_EQ(item.value, u"left 12 pt"_s);
    EXPECT_EQ(item.expected, u"≥ 30 pt"_s);
    EXPECT_EQ(item.fix, u"Move text away from the edge"_s);
}

TEST(BrandMarginsTest, MarginTexts)
{
    struct Case {
        QString what;
        QList<TextRun> runs;
        QList<QRectF> boxes;
        BrandGuide::LayoutRules layout;
        double width;
        double height;
        Status status;
        QString value;
        QString expected;
    };
    // Distances are shares times the page side. The box of the pixel case starts at 0.01 of 1000,
    // so 10 px, and ends at 0.98 of 500, which leaves 10 px below. Its margin is 5 % of the width,
    // 50 px, although the height is smaller. Boxes without runs are given in px, but with a run
    // beside them in pt. The 26 pt case passes because 85 % of 30 pt is 25.5 pt.
    const QList<Case> cases{
        {u"a grid square of the smaller cell"_s, {runAt(kInside)}, {}, grid(12, 6, 1), 1200, 600, Status::pass,
         u"text keeps the margin on all sides"_s, u"≥ 100 pt (1 grid square)"_s},
        {u"one and a half squares"_s, {runAt(kCentre)}, {}, grid(12, 6, 1.5), 1200, 600, Status::pass,
         u"text keeps the margin on all sides"_s, u"≥ 150 pt (1.5 grid squares)"_s},
        {u"columns alone"_s, {runAt(kCentre)}, {}, grid(10, std::nullopt, 2), 1000, 1000, Status::pass,
         u"text keeps the margin on all sides"_s, u"≥ 200 pt (2 grid squares)"_s},
        {u"squares named though the ratio gives the margin"_s, {runAt(kInside)}, {},
         [] {
             BrandGuide::LayoutRules layout = edgeRatio(0.05);
             // There are no columns to size a square by, so the margin comes from the ratio, 5 %
             // of 600 pt. The squares still appear in the expected text.
             layout.edgeGridSquares = 2;
             return layout;
         }(),
         600, 800, Status::pass, u"text keeps the margin on all sides"_s, u"≥ 30 pt (2 grid squares)"_s},
        {u"a picture's boxes in pixels"_s, {}, {QRectF(0.01, 0.3, 0.5, 0.68)}, edgeRatio(0.05), 1000, 500,
         Status::fail, u"left 10 px, bottom 10 px"_s, u"≥ 50 px"_s},
        {u"text past the edges written as 0"_s, {runAt(QRectF(-0.05, -0.1, 1.2, 0.5))}, {}, edgeRatio(0.05), 600, 800,
         Status::fail, u"left 0 pt, right 0 pt, top 0 pt"_s, u"≥ 30 pt"_s},
        {u"just over 85 % of the margin keeps it"_s, {runAt(QRectF(26.0 / 600, 0.2, 0.5, 0.5))}, {}, edgeRatio(0.05),
         600, 800, Status::pass, u"text keeps the margin on all sides"_s, u"≥ 30 pt"_s},
        {u"runs and boxes together"_s, {runAt(kInside)}, {QRectF(0.3, 0.97, 0.2, 0.02)}, edgeRatio(0.05), 600, 800,
         Status::fail, u"bottom 8 pt"_s, u"≥ 30 pt"_s},
    };
    for (const Case& test : cases) {
        const QList<Preflight::Item> items =
            marginCheck(test.runs, test.boxes, guideWith(test.layout), test.width, test.height);
        ASSERT_EQ(items.size(), 1) << test.what.toStdString();
        EXPECT_EQ(items.first().status, test.status) << test.what.toStdString();
        EXPECT_EQ(items.first().value, test.value) << test.what.toStdString();
        EXPECT_EQ(items.first().expected, test.expected) << test.what.toStdString();
        // Advice on a fix is given only with a failure.
        EXPECT_EQ(items.first().fix.isEmpty(), test.status == Status::pass) << test.what.toStdString();
    }
}

// Where no margin can be worked out or nothing can be measured, the result is an empty list and
// not a pass.
TEST(BrandMarginsTest, NothingIsCheckedWithoutWhatItNeeds)
{
    BrandGuide noLayout(u"ID"_s, u"Acme"_s);
    EXPECT_TRUE(marginCheck({runAt(kInside)}, {}, noLayout, 600, 800).isEmpty());
    // Layout rules that set no margin.
    BrandGuide::LayoutRules logoOnly;
    logoOnly.logoName = u"Acme mark"_s;
    EXPECT_TRUE(marginCheck({runAt(kInside)}, {}, guideWith(logoOnly), 600, 800).isEmpty());
    // Grid squares without columns, and no ratio to fall back on.
    BrandGuide::LayoutRules squaresOnly;
    squaresOnly.edgeGridSquares = 1;
    EXPECT_TRUE(marginCheck({runAt(kInside)}, {}, guideWith(squaresOnly), 600, 800).isEmpty());
    // A ratio of 0 counts as no margin set, not as one that any text keeps.
    EXPECT_TRUE(marginCheck({runAt(kInside)}, {}, guideWith(edgeRatio(0)), 600, 800).isEmpty());
    EXPECT_TRUE(marginCheck({runAt(kInside)}, {}, guideWith(edgeRatio(0.05)), 0, 800).isEmpty());
    // The rules are complete here, but there is neither a run nor a box to measure.
    EXPECT_TRUE(marginCheck({}, {}, guideWith(edgeRatio(0.05)), 600, 800).isEmpty());
}

} // namespace
} // namespace tarnwick::BrandCheck
