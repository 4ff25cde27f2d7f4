/*
 * Checks the shading behind rows, from the plain functions up to the tab that feeds them.
 * rankShades turns values into shades, rowRuns joins selected rows into ranges, and RowShading
 * reads the mode from its stored word. The last test lists a real folder and checks which size and
 * date each displayed row contributes, including the parent row and a link to a folder.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/RowShading.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The size is asserted first because the loop reads both lists by the same index.
void expectShades(const QList<double>& shades, const QList<double>& expected)
{
    ASSERT_EQ(shades.size(), expected.size());
    for (qsizetype row = 0; row < shades.size(); ++row)
        EXPECT_DOUBLE_EQ(shades[row], expected[row]) << "row " << row;
}

void setModified(const QString& path, time_t seconds)
{
    const struct utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

} // namespace

TEST(RowShadingTest, ShadesFollowTheRankAmongDistinctPositiveValues)
{
    struct Case {
        QList<qint64> values;
        double strength;
        QList<double> shades;
    };
    // A shade is 0.55 times the strength, scaled by the rank among the distinct positive values.
    // For 10, 1000, 20 the ranks are 0, 2 and 1 of 2, giving 0, 0.55 and 0.275, however far apart
    // the values lie. A single distinct value gets the full shade: at strength 0.5 both 100s get
    // 0.275. Zero and negative values get none and take no rank, and the strength is clamped to
    // between 0 and 1.
    const QList<Case> cases{
        {{0, 0, 0}, 1, {0, 0, 0}},
        {{100, 0, 100}, 0.5, {0.275, 0, 0.275}},
        {{10, 1000, 20}, 1, {0, 0.55, 0.275}},
        {{5, 5, 9, 7}, 1, {0, 0, 0.55, 0.275}},
        {{10, 1000, 20}, 2, {0, 0.55, 0.275}},
        {{10, 1000, 20}, 0, {0, 0, 0}},
        {{10, 1000, 20}, -1, {0, 0, 0}},
        {{-4, 3, 8}, 1, {0, 0, 0.55}},
        {{}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength);
        expectShades(rankShades(c.values, c.strength), c.shades);
    }
}

TEST(RowShadingTest, SelectedRowsGroupIntoRunsInsideTheRange)
{
    const QSet<qint64> rows{2, 3, 4, 7, 9};
    // Ranges exclude their end, so row 9 is outside {0, 9} and rows 2 to 4 come back as {2, 5}. A
    // run that crosses the border is cut, as {3, 5} below shows.
    EXPECT_EQ(rowRuns(rows, {0, 9}), (QList<RowRange>{{2, 5}, {7, 8}}));
    EXPECT_EQ(rowRuns(rows, {3, 10}), (QList<RowRange>{{3, 5}, {7, 8}, {9, 10}}));
    EXPECT_EQ(rowRuns(rows, {5, 5}), QList<RowRange>());
    EXPECT_EQ(rowRuns(rows, {10, 20}), QList<RowRange>());
}

TEST(RowShadingTest, TheStoredWordNamesTheModeAndAnythingElseMeansSize)
{
    EXPECT_EQ(RowShading::fromSetting(QString("zebra")), RowShading::zebra);
    EXPECT_EQ(RowShading::fromSetting(QString("date")), RowShading::date);
    EXPECT_EQ(RowShading::fromSetting(QString("Zebra")), RowShading::size);
    EXPECT_EQ(RowShading::fromSetting(std::nullopt), RowShading::size);
    EXPECT_EQ(RowShading(RowShading::gradient).rawValue(), "gradient");
    EXPECT_EQ(RowShading(RowShading::size).title(), "By Size");

    QList<RowShading::Value> perRow;
    for (RowShading::Value mode : RowShading::allCases) {
        if (RowShading(mode).isPerRow())
            perRow.append(mode);
    }
    EXPECT_EQ(perRow, (QList<RowShading::Value>{RowShading::zebra, RowShading::size, RowShading::date}));
}

class TabShadingTest : public TempFolderTest {};

TEST_F(TabShadingTest, TheTabGivesSizesAndDatesPerDisplayedRow)
{
    const QString file = temp.file("b.txt", QByteArray(1234, 'x'));
    const QString folder = temp.folder("a-folder");
    temp.file("a-folder/inner.bin", QByteArray(50, 'y'));
    const QString link = temp / "c-link";
    ASSERT_TRUE(QFile::link(folder, link));
    // The times are set after inner.bin is written, since creating an entry in a folder updates
    // the folder's own modification time, and before the tab lists them.
    setModified(file, 1'700'000'000);
    setModified(folder, 0); // the epoch itself still gets a shade value of 1

    TabModel tab(fileURL(temp.path()));
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    // The 999 given for the link is bait: it must not turn up among the sizes, while the 4096 must
    // replace the folder's own size.
    tab.setFolderSizes({{fileURL(folder), 4096}, {fileURL(link), 999}});
    // Rows: "..", then the folder, the link to it (a folder too) and the file.
    ASSERT_EQ(tab.displayItems().size(), 4);
    ASSERT_TRUE(tab.displayItems().first().isParentLink);

    // Each row's size value and date value, by name.
    const auto sizes = tab.shadingValues(RowShading::size);
    const auto dates = tab.shadingValues(RowShading::date);
    ASSERT_TRUE(sizes && dates);
    ASSERT_EQ(sizes->size(), 4);
    ASSERT_EQ(dates->size(), 4);
    using Values = std::pair<qint64, qint64>;
    QHash<QString, Values> byName;
    qint64 linkSize = -1;
    for (qsizetype row = 0; row < 4; ++row) {
        const FileItem& item = tab.displayItems()[row];
        byName.insert(item.name, {(*sizes)[row], (*dates)[row]});
        if (item.name == "c-link")
            linkSize = item.size;
    }
    // The parent row gives 0 for both, which rankShades leaves unshaded and outside the ranking.
    EXPECT_EQ(byName.value(".."), Values(0, 0));
    EXPECT_EQ(byName.value("a-folder"), Values(4096, 1));
    EXPECT_EQ(byName.value("b.txt"), Values(1234, 1'700'000'000));
    // A link is shaded by its own size, never by the measured folder behind it.
    EXPECT_EQ(byName.value("c-link").first, linkSize);
    EXPECT_NE(linkSize, 999);
    // These modes need no value per row, so the tab answers with no list at all rather than a list
    // of zeros.
    for (RowShading::Value mode : {RowShading::none, RowShading::zebra, RowShading::gradient})
        EXPECT_EQ(tab.shadingValues(mode), std::nullopt);
}
