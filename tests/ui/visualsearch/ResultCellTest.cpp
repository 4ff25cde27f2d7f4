/*
 * Checks what a result cell derives from a match: its texts, colours, tooltip and the rectangles
 * it is drawn in. No widget is made. The match() helper builds a 1200×800 match which a test
 * reshapes through a callback, and the static functions of ResultCell are then asked about it. A
 * text that does not apply comes back as an empty optional and its rectangle in the layout is
 * empty too, so several tests check both.
 */
#include "ui/visualsearch/ResultCell.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The callback runs last and can therefore replace the values set here. It is empty by default,
// and calling an empty std::function throws, hence the test before the call.
VisualQuery::Match match(const std::function<void(VisualQuery::Match&)>& shape = {})
{
    VisualQuery::Match made;
    made.asset.path = u"/photos/beach day.png"_s;
    made.asset.width = 1200;
    made.asset.height = 800;
    if (shape)
        shape(made);
    return made;
}

// The count may be at most seven, the number of colours listed. Pure red comes first, which the
// test of the circles relies on.
QList<VisualAsset::Swatch> swatches(int count)
{
    const QStringList hexes{u"#FF0000"_s, u"#00FF00"_s, u"#0000FF"_s, u"#FFFF00"_s,
                            u"#00FFFF"_s, u"#FF00FF"_s, u"#808080"_s};
    QList<VisualAsset::Swatch> made;
    for (int i = 0; i < count; ++i)
        made.append({hexes[i], 0.1, u"c%1"_s.arg(i)});
    return made;
}

TEST(ResultCellTest, AMomentAndALengthBelongToVideosOnly)
{
    struct Case {
        const char* what;
        std::optional<double> duration;
        std::optional<double> time;
        std::optional<QString> moment;
        std::optional<QString> length;
        std::optional<double> thumbTime;
    };
    // The duration is what makes an asset a video: the first row has a time but no duration and
    // shows nothing. Seconds are cut, not rounded, so 125.9 reads 2:05 and 65.7 reads 1:05, while
    // the thumbnail keeps the exact 65.7.
    const Case cases[] = {
        {"a picture whose match carries a time", std::nullopt, 65.0, std::nullopt, std::nullopt, std::nullopt},
        {"a picture without a time", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a video matched as a whole", 125.9, std::nullopt, std::nullopt, u"2:05"_s, std::nullopt},
        {"a video matched at 65.7 s", 125.9, 65.7, u"1:05"_s, u"2:05"_s, 65.7},
    };
    for (const Case& c : cases) {
        const VisualQuery::Match m = match([&](VisualQuery::Match& made) {
            made.asset.duration = c.duration;
            made.time = c.time;
        });
        EXPECT_EQ(ResultCell::moment(m), c.moment) << c.what;
        EXPECT_EQ(ResultCell::length(m.asset), c.length) << c.what;
        EXPECT_EQ(ResultCell::thumbTime(m), c.thumbTime) << c.what;
        const ResultCell::Layout placed = ResultCell::layout(m, 160);
        EXPECT_EQ(placed.moment.isEmpty(), !c.moment.has_value()) << c.what;
        EXPECT_EQ(placed.length.isEmpty(), !c.length.has_value()) << c.what;
    }
}

TEST(ResultCellTest, ThePixelSizeNeedsBothSidesAndTheExactBadgeAnExactMatch)
{
    struct Case {
        qint32 width;
        qint32 height;
        std::optional<QString> text;
    };
    // A zero on either side means there is no size to show, while a single pixel a side is already
    // enough for one.
    for (const Case& c : {Case{1200, 800, u"1200×800"_s}, Case{0, 800, std::nullopt}, Case{1200, 0, std::nullopt},
                          Case{1, 1, u"1×1"_s}}) {
        const VisualQuery::Match m = match([&](VisualQuery::Match& made) {
            made.asset.width = c.width;
            made.asset.height = c.height;
        });
        EXPECT_EQ(ResultCell::pixelSize(m.asset), c.text) << c.width << "×" << c.height;
        EXPECT_EQ(ResultCell::layout(m, 200).pixelSize.isEmpty(), !c.text.has_value());
    }
    EXPECT_TRUE(ResultCell::layout(match(), 160).exact.isEmpty());
    const ResultCell::Layout exact = ResultCell::layout(match([](VisualQuery::Match& m) { m.exact = true; }), 160);
    ASSERT_FALSE(exact.exact.isEmpty());
    EXPECT_TRUE(exact.thumb.contains(exact.exact)) << "on the thumbnail";
    // The gap above the badge is compared with the gap below it, so the badge only has to sit
    // nearer the top edge than the bottom one.
    EXPECT_LT(exact.exact.top() - exact.thumb.top(), exact.thumb.bottom() - exact.exact.bottom()) << "at its top";
}

TEST(ResultCellTest, AtMostFourCirclesAndNoneInTheCompactRow)
{
    // The counts lie at none, below the limit, at it and above it. Seven swatches still give four
    // circles, and a width of 200 has room for all four.
    for (const int count : {0, 1, 4, 7}) {
        const VisualQuery::Match m = match([&](VisualQuery::Match& made) { made.asset.colors = swatches(count); });
        const QList<QColor> colours = ResultCell::swatches(m.asset);
        ASSERT_EQ(colours.size(), std::min(count, 4)) << count;
        if (count > 0) {
            EXPECT_EQ(colours.first(), QColor(255, 0, 0));
        }
        EXPECT_EQ(ResultCell::layout(m, 200).swatches.size(), std::min(count, 4)) << count;
    }
    // A long video with a large size leaves no room for circles in a cell
    // this narrow: the compact row keeps the length and the size.
    const VisualQuery::Match wide = match([](VisualQuery::Match& m) {
        m.asset.colors = swatches(4);
        // 5999 seconds are 99 minutes and 59 seconds, and the size has five digits a side, so both
        // texts are wide and compete with the circles for the 130 points of the cell.
        m.asset.duration = 5999;
        m.asset.width = 12000;
        m.asset.height = 10000;
    });
    const ResultCell::Layout narrow = ResultCell::layout(wide, 130);
    EXPECT_TRUE(narrow.swatches.isEmpty());
    EXPECT_FALSE(narrow.length.isEmpty());
    EXPECT_FALSE(narrow.pixelSize.isEmpty());
    EXPECT_LE(narrow.length.right(), narrow.pixelSize.left()) << "the length before the size";
    EXPECT_EQ(ResultCell::layout(wide, 400).swatches.size(), 4) << "a wide cell has the full row";
}

TEST(ResultCellTest, HexColoursReadOneLeadingNumberSignAndAnythingElseIsBlack)
{
    struct Case {
        QString hex;
        QColor colour;
    };
    const QColor black(0, 0, 0);
    // Short numbers and a plus sign are read, so "#+ff" is 0x0000FF. Eight digits still fit 32
    // bits and give white, while the nine of "#1FFFFFFFF" do not fit and give black. The last row
    // holds a full-width digit, which does not count as a hexadecimal one.
    const Case cases[] = {
        {u"#E02020"_s, QColor(0xE0, 0x20, 0x20)},
        {u"e02020"_s, QColor(0xE0, 0x20, 0x20)},
        {u"#+ff"_s, QColor(0, 0, 0xFF)},
        {u"#FFFFFFFF"_s, QColor(0xFF, 0xFF, 0xFF)},
        {u"#1FFFFFFFF"_s, black},
        {u""_s, black},
        {u"#"_s, black},
        {u"##E02020"_s, black},
        {u"#E0 020"_s, black},
        {u"#G02020"_s, black},
        {u"#-E02020"_s, black},
        {u"#E020２0"_s, black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultCell::hexColor(c.hex).rgba(), c.colour.rgba()) << c.hex.toStdString();
}

TEST(ResultCellTest, TheTooltipNamesEightLabelsInWholePerCentTruncated)
{
    VisualAsset asset;
    EXPECT_EQ(ResultCell::toolTip(asset), QString());
    // Ten labels are given and eight are named. The first has 0.999 and reads 99% because the
    // fraction is cut. The eighth is label7 with 0.5 − 0.07 = 0.43.
    for (int i = 0; i < 10; ++i)
        asset.labels.append({u"label%1"_s.arg(i), i == 0 ? 0.999 : 0.5 - i * 0.01});
    const QStringList entries = ResultCell::toolTip(asset).split(u", "_s);
    ASSERT_EQ(entries.size(), 8);
    EXPECT_EQ(entries.first(), u"label0 99%"_s);
    EXPECT_EQ(entries[1], u"label1 49%"_s);
    EXPECT_EQ(entries.last(), u"label7 43%"_s);
}

TEST(ResultCellTest, ReasonsKeepEachEntryWholeAndTheNameIsTheLastComponent)
{
    const VisualQuery::Match m = match([](VisualQuery::Match& made) {
        made.reasons = {u"red 34%"_s, u"“SALE” top left"_s, u"dog"_s};
    });
    // No-break spaces hold the words of one reason together and ordinary spaces surround the dots,
    // so a line can break only between two reasons.
    EXPECT_EQ(ResultCell::reasons(m), u"red\u00A034% · “SALE”\u00A0top\u00A0left · dog"_s);
    EXPECT_EQ(ResultCell::reasons(match()), QString());
    EXPECT_EQ(ResultCell::name(m), u"beach day.png"_s);
    EXPECT_EQ(ResultCell::url(m), QUrl::fromLocalFile(u"/photos/beach day.png"_s));
}

TEST(ResultCellTest, EveryCellHasOneHeightWithTheThumbnailAtItsTop)
{
    // The same width is used for a plain picture and for a video with everything shown, so a
    // difference in their rectangles could come only from the content. The thumbnail is 140 − 2 ×
    // 6 = 128 wide.
    const ResultCell::Layout picture = ResultCell::layout(match(), 140);
    const ResultCell::Layout video = ResultCell::layout(match([](VisualQuery::Match& m) {
        m.asset.duration = 30;
        m.time = 12;
        m.reasons = {u"a reason long enough to take two lines of the narrow cell and more"_s};
    }), 140);
    EXPECT_EQ(picture.thumb, QRectF(6, 6, 128, 110));
    EXPECT_EQ(picture.info, video.info);
    EXPECT_LE(picture.info.bottom() + ResultCell::kPadding, ResultCell::height());
    // This match has no reasons, yet the space for them is kept, which is how cells with and
    // without reasons get the same height.
    EXPECT_GT(picture.reasons.height(), picture.name.height()) << "room for two lines";
}

} // namespace
} // namespace tarnwick
