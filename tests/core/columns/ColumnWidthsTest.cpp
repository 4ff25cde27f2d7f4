/*
 * Checks how column widths are kept in Defaults under one key, as a dictionary of tables that each
 * map a column to its width. Storing a width rewrites one entry and leaves the other tables alone,
 * reading tolerates values of the wrong shape, and the refit clears the named tables a single
 * time, guarded by a marker. Each test works on its own file in a temporary folder.
 */
#include "core/columns/ColumnWidths.h"

#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ColumnWidthsTest : public test::TempFolderTest {
protected:
    Defaults defaults{temp / "defaults.json"};
};

TEST_F(ColumnWidthsTest, WidthsAreStoredRoundedAndOtherTablesStay)
{
    storeColumnWidth(200, "name", "video", defaults);
    // Halves round away from zero: 120.5 becomes 121 and -2.5 becomes -3, while 120.49 goes down
    // to 120.
    const QList<std::pair<double, double>> cases{{87.5, 88}, {120.49, 120}, {120.5, 121}, {-2.5, -3}};
    for (const auto& [width, stored] : cases) {
        storeColumnWidth(width, "size", "list", defaults);
        EXPECT_EQ(storedColumnWidths("list", defaults).value("size"), stored) << width;
    }
    EXPECT_EQ(storedColumnWidths("video", defaults), (QHash<QString, double>{{"name", 200}}));
}

TEST_F(ColumnWidthsTest, AnAbsentOrMisshapenValueReadsEmpty)
{
    EXPECT_TRUE(storedColumnWidths("list", defaults).isEmpty());
    // The shape is wrong one level deeper each time: the whole value, then the table, then the
    // width. Storing afterwards must replace the bad part.
    const QList<QVariant> wrong{QString("wide"), QVariantMap{{"list", 3}},
                                QVariantMap{{"list", QVariantMap{{"size", "wide"}}}}};
    for (const QVariant& value : wrong) {
        defaults.set(kColumnWidthsKey, value);
        EXPECT_TRUE(storedColumnWidths("list", defaults).isEmpty());
        storeColumnWidth(50, "size", "list", defaults);
        EXPECT_EQ(defaults.dictionary(kColumnWidthsKey),
                  (QVariantMap{{"list", QVariantMap{{"size", 50.0}}}}));
    }
}

TEST_F(ColumnWidthsTest, TheRefitDropsTheFileListsOnceAndKeepsABackup)
{
    storeColumnWidth(100, "name", "list", defaults);
    storeColumnWidth(90, "size", "video", defaults);
    storeColumnWidth(70, "when", "journal", defaults);
    // Holds all three tables, since the backup has to contain the journal widths as well, although
    // the refit does not drop them.
    const QVariantMap before = *defaults.dictionary(kColumnWidthsKey);
    const QStringList tables{"list", "images", "video", "slides"};

    refitColumnWidthsOnce(tables, defaults);
    EXPECT_EQ(defaults.dictionary(kColumnWidthsBackupKey), before);
    EXPECT_EQ(defaults.dictionary(kColumnWidthsKey),
              (QVariantMap{{"journal", QVariantMap{{"when", 70.0}}}}));
    EXPECT_TRUE(defaults.flag(kColumnWidthsRefitKey));

    // This width is stored after the marker was set, so a second refit must neither remove it nor
    // overwrite the backup.
    storeColumnWidth(110, "name", "list", defaults);
    refitColumnWidthsOnce(tables, defaults);
    EXPECT_EQ(storedColumnWidths("list", defaults).value("name"), 110);
    EXPECT_EQ(defaults.dictionary(kColumnWidthsBackupKey), before);
}

TEST_F(ColumnWidthsTest, TheRefitWithNothingStoredOnlySetsTheMarker)
{
    refitColumnWidthsOnce({"list"}, defaults);
    EXPECT_TRUE(defaults.flag(kColumnWidthsRefitKey));
    EXPECT_FALSE(defaults.contains(kColumnWidthsBackupKey));
    EXPECT_FALSE(defaults.contains(kColumnWidthsKey));
}

} // namespace
} // namespace tarnwick
