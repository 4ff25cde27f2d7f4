/*
 * Checks which columns a list shows and how the user's choices are stored and changed. ColumnPrefs
 * holds three lists, added, hidden and order, which visibleColumns() merges with the built-in
 * columns of a table. Toggling, hiding and reordering edit such a value in memory; only
 * saveColumnPrefs() writes it to Defaults, under a key of side and layout or of the layout alone.
 * Separate rules hide columns when space runs out, without touching the preferences.
 */
#include "core/columns/ListColumns.h"

#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

const QStringList kListBase{"name", "size", "modified"};

class ListColumnsTest : public test::TempFolderTest {
protected:
    Defaults defaults{temp / "defaults.json"};
};

TEST_F(ListColumnsTest, ShownColumnsFollowTheStoredOrderWithNameInFront)
{
    struct Case {
        ColumnPrefs prefs;
        QStringList shown;
    };
    // Each value lists added, hidden and order. In the second case the name moves to the front
    // although the order puts it after size, and modified, which the order does not mention, goes
    // last. Hiding the name has no effect. In the fourth case kind comes before path although path
    // was added first, so without a stored order the extras do not follow the order of adding.
    const QList<Case> cases{
        {{}, {"name", "size", "modified"}},
        {{{"kind"}, {}, {"size", "name", "kind"}}, {"name", "size", "kind", "modified"}},
        {{{}, {"name", "size"}, {}}, {"name", "modified"}},
        {{{"path", "kind"}, {}, {}}, {"name", "size", "modified", "kind", "path"}},
        {{{}, {}, {"modified", "size"}}, {"name", "modified", "size"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleColumns(kListBase, c.prefs), c.shown) << c.prefs.order.join(',').toStdString();
}

TEST_F(ListColumnsTest, AnExtraColumnThatIsBuiltInShowsOnce)
{
    const QStringList base{"name", "comment", "size"};
    EXPECT_EQ(visibleColumns(base, {{"comment", "tags"}, {}, {}}),
              (QStringList{"name", "comment", "size", "tags"}));
}

TEST_F(ListColumnsTest, LoadingFallsBackToTheLayoutEntryNeverToAnotherSide)
{
    // Only right.list exists at first, so the left side gets defaults and not the other side's
    // choices. Once a plain list entry exists, the left side falls back to it while the right
    // keeps its own.
    saveColumnPrefs({{"kind"}, {"size"}, {"size", "name"}}, "right.list", defaults);
    EXPECT_EQ(loadColumnPrefs("left", "list", defaults), ColumnPrefs());
    EXPECT_EQ(loadColumnPrefs("right", "list", defaults),
              (ColumnPrefs{{"kind"}, {"size"}, {"size", "name"}}));

    saveColumnPrefs({{"path"}, {}, {}}, "list", defaults);
    EXPECT_EQ(loadColumnPrefs("left", "list", defaults).added, QStringList{"path"});
    EXPECT_EQ(loadColumnPrefs("right", "list", defaults).added, QStringList{"kind"});
    EXPECT_EQ(loadColumnPrefs("left", "video", defaults), ColumnPrefs());
}

TEST_F(ListColumnsTest, LoadingDropsUnknownExtrasAndAHiddenName)
{
    defaults.set(kListColumnsKey,
                 QVariantMap{{"left.list", QVariantMap{{"added", QStringList{"kind", "bogus", "kind"}},
                                                       {"hidden", QStringList{"name", "size"}},
                                                       {"order", QStringList{"bogus", "name"}}}}});
    // Loading filters by list: unknown names leave the added ones and the name leaves the hidden
    // ones, but duplicates stay and the order is taken over untouched, even with an unknown column
    // in it.
    const ColumnPrefs prefs = loadColumnPrefs("left", "list", defaults);
    EXPECT_EQ(prefs.added, (QStringList{"kind", "kind"}));
    EXPECT_EQ(prefs.hidden, QStringList{"size"});
    EXPECT_EQ(prefs.order, (QStringList{"bogus", "name"}));
    // Listed twice, shown once; a hidden name still shows.
    EXPECT_EQ(visibleColumns(kListBase, {prefs.added, {"name"}, {}}),
              (QStringList{"name", "size", "modified", "kind"}));
}

TEST_F(ListColumnsTest, AStoredValueOfAnotherShapeReadsEmptyAndIsReplacedOnSave)
{
    // The wrong shape moves inwards from the whole value to the entry of one side and then to the
    // items of one list. A save afterwards has to write all three lists, the empty ones included.
    const QList<QVariant> wrong{
        QString("list"),
        QVariantMap{{"left.list", QString("kind")}},
        QVariantMap{{"left.list", QVariantMap{{"added", QVariantList{1, 2}}}}},
    };
    for (const QVariant& value : wrong) {
        defaults.set(kListColumnsKey, value);
        EXPECT_EQ(loadColumnPrefs("left", "list", defaults), ColumnPrefs());
        saveColumnPrefs({{"tags"}, {}, {}}, "left.list", defaults);
        EXPECT_EQ(defaults.dictionary(kListColumnsKey),
                  (QVariantMap{{"left.list", QVariantMap{{"added", QVariantList{"tags"}},
                                                         {"hidden", QVariantList{}},
                                                         {"order", QVariantList{}}}}}));
    }
}

TEST_F(ListColumnsTest, SavingKeepsTheOtherEntries)
{
    saveColumnPrefs({{"kind"}, {}, {}}, "left.list", defaults);
    saveColumnPrefs({{"owner"}, {}, {}}, "third.video", defaults);
    EXPECT_EQ(loadColumnPrefs("left", "list", defaults).added, QStringList{"kind"});
    EXPECT_EQ(loadColumnPrefs("third", "video", defaults).added, QStringList{"owner"});
}

TEST_F(ListColumnsTest, TogglingChangesOnlyItsOwnList)
{
    ColumnPrefs prefs;
    // The name can't be hidden and an unknown column can't be added, so both calls leave the
    // preferences as they were.
    toggleColumn("name", kListBase, prefs);
    toggleColumn("bogus", kListBase, prefs);
    EXPECT_EQ(prefs, ColumnPrefs());

    toggleColumn("size", kListBase, prefs);
    EXPECT_EQ(prefs.hidden, QStringList{"size"});
    toggleColumn("size", kListBase, prefs);
    EXPECT_EQ(prefs.hidden, QStringList());

    prefs.added = {"kind", "path", "kind"};
    // Toggling an extra column removes only its first occurrence, so the later kind remains here.
    // hideColumn() removes them all.
    toggleColumn("kind", kListBase, prefs);
    EXPECT_EQ(prefs.added, (QStringList{"path", "kind"}));
    toggleColumn("owner", kListBase, prefs);
    EXPECT_EQ(prefs.added, (QStringList{"path", "kind", "owner"}));
}

TEST_F(ListColumnsTest, HidingABuiltInColumnHidesItOnceAndHidingAnExtraOneRemovesIt)
{
    ColumnPrefs prefs{{"kind", "path", "kind"}, {}, {}};
    hideColumn("name", kListBase, prefs);
    EXPECT_EQ(prefs.hidden, QStringList());
    hideColumn("size", kListBase, prefs);
    hideColumn("size", kListBase, prefs);
    EXPECT_EQ(prefs.hidden, QStringList{"size"});
    hideColumn("kind", kListBase, prefs);
    EXPECT_EQ(prefs.added, QStringList{"path"}) << "every occurrence leaves";
    EXPECT_EQ(prefs.hidden, QStringList{"size"}) << "an extra column is never hidden";
}

TEST_F(ListColumnsTest, ReorderingKeepsColumnsOfTheOldOrderThatAreNotShown)
{
    ColumnPrefs prefs{{}, {}, {"name", "path", "size"}};
    // The new order lists only what is shown. The name goes to the front again, size follows, and
    // path, known from the old order alone, is appended so that its entry is not lost.
    reorderColumns({"size", "name"}, prefs);
    EXPECT_EQ(prefs.order, (QStringList{"name", "size", "path"}));
}

TEST_F(ListColumnsTest, TheMenuListsEveryColumnByTitleWithTheShownOnesChecked)
{
    const QList<std::pair<QString, QString>> base{{"name", "Name"}, {"size", "Size"}, {"comment", "Comments"}};
    // There are 3 built-in and 13 extra columns, and comment is in both, which gives 15 entries.
    // Size is hidden but still listed, unchecked, so that it can be brought back; the name is
    // disabled as it can't be hidden.
    const QList<ListColumnMenuItem> items = columnMenuItems(base, {{"owner", "comment"}, {"size"}, {}});
    QStringList titles;
    for (const ListColumnMenuItem& item : items)
        titles.append(item.title);
    // The built-in "Comments" goes before the extra one of the same title,
    // which is left out as the column is built in.
    EXPECT_EQ(titles, (QStringList{"Access", "Comments", "Date Added", "Date Created",
                                   "Date Last Opened", "Extension", "Group", "Kind", "Name",
                                   "Owner", "Parent", "Path", "Size", "Tags", "Version"}));
    for (const ListColumnMenuItem& item : items) {
        const bool shown = item.id == "name" || item.id == "comment" || item.id == "owner";
        EXPECT_EQ(item.checked, shown) << item.id.toStdString();
        EXPECT_EQ(item.enabled, item.id != "name") << item.id.toStdString();
    }
}

TEST_F(ListColumnsTest, ExtraColumnsHaveTheirTitlesSortKeysAndWidths)
{
    EXPECT_EQ(listColumnOption("added"), (ListColumnOption{"added", "Date Added", "added"}));
    // The third field names the column to sort by. It is empty for opened, which matches the
    // absence of a sort comparator for that column.
    EXPECT_EQ(listColumnOption("opened"), (ListColumnOption{"opened", "Date Last Opened", std::nullopt}));
    EXPECT_EQ(listColumnOption("name"), std::nullopt);
    EXPECT_EQ(extraListColumns().size(), 13);

    // An id without a range of its own gets 160 to 400, the same as comment.
    const QList<std::pair<QString, ColumnWidthRange>> widths{
        {"kind", {120, 170}}, {"version", {60, 100}}, {"opened", {118, 140}},
        {"path", {220, 600}}, {"comment", {160, 400}}, {"anything", {160, 400}},
    };
    for (const auto& [id, range] : widths)
        EXPECT_EQ(extraColumnWidths(id), range) << id.toStdString();
}

TEST_F(ListColumnsTest, NarrowTablesHideCommentThenModified)
{
    const QStringList titles{"Name", "Size", "Modified", "Comment"};
    EXPECT_EQ(narrowHiddenColumns(titles, 640), QSet<QString>());
    EXPECT_EQ(narrowHiddenColumns(titles, 500), QSet<QString>{"Comment"});
    EXPECT_EQ(narrowHiddenColumns(titles, 479), (QSet<QString>{"Comment", "Modified"}));
    // Only titles that are present can be hidden, so a table without the two candidates gets an
    // empty set however narrow it is.
    EXPECT_EQ(narrowHiddenColumns({"Name", "Size"}, 100), QSet<QString>());
}

TEST_F(ListColumnsTest, FittingHidesCandidatesOnlyWhileMoreThanHalfAPointOverflows)
{
    // Hiding a column frees its width plus the spacing: 90 for Owner, 110 for Kind, 60 for Label,
    // 40 for Size and 130 for Modified. With 791 needed the overflow is 91; Owner leaves 1, still
    // more than 0.5, so Kind goes too. At 1001 the first four free 300 of 301, and Modified, which
    // is neither an extra column nor in mayGiveWay, follows last.
    ColumnFit fit;
    fit.shown = {"Name", "Size", "Kind", "Owner", "Modified", "Label"};
    fit.widths = {{"Kind", 100}, {"Owner", 80}, {"Label", 50}, {"Size", 30}, {"Modified", 120}};
    fit.mayGiveWay = {"Label", "Size"};
    fit.availableWidth = 700;
    fit.spacing = 10;

    struct Case {
        double needed;
        QSet<QString> hidden;
    };
    const QList<Case> cases{
        {700.5, {}},                             // exactly 0.5 over
        {700.6, {"Owner"}},                      // the rightmost extra column first
        {791, {"Owner", "Kind"}},
        {891, {"Owner", "Kind"}},                // the two extra columns cover it
        {901, {"Owner", "Kind", "Label"}},        // then the caller's columns from the right
        {961, {"Owner", "Kind", "Label", "Size"}},
        {1001, {"Owner", "Kind", "Label", "Size", "Modified"}},
    };
    for (const Case& c : cases) {
        fit.neededWidth = c.needed;
        EXPECT_EQ(autoHiddenColumns(fit), c.hidden) << c.needed;
    }
    // The needed width is still 1001 from the last case, so the empty result comes from the switch
    // and not from a lack of overflow.
    fit.fittingOff = true;
    EXPECT_EQ(autoHiddenColumns(fit), QSet<QString>());
}

TEST_F(ListColumnsTest, TheWidthRuleCountsTowardsTheOverflow)
{
    ColumnFit fit;
    fit.shown = {"Name", "Comment", "Kind"};
    fit.widths = {{"Comment", 200}, {"Kind", 100}};
    fit.availableWidth = 600;
    fit.spacing = 10;
    // Comment gives way before Kind although Kind stands further right. At 811 it leaves an
    // overflow of 1, which is above the half point, so Kind has to go as well.
    fit.neededWidth = 810; // the comment's 210 brings it to exactly 0.0 over
    EXPECT_EQ(autoHiddenColumns(fit), QSet<QString>{"Comment"});
    fit.neededWidth = 811;
    EXPECT_EQ(autoHiddenColumns(fit), (QSet<QString>{"Comment", "Kind"}));
}

TEST_F(ListColumnsTest, ThePrefsAnnouncementCarriesTheKey)
{
    QStringList keys;
    const QMetaObject::Connection connection = QObject::connect(
        &ListColumnPrefs::shared(), &ListColumnPrefs::changed,
        [&](const QString& key) { keys.append(key); });
    // The handler has run by the time post() returns, as no event loop is running here to deliver
    // it later. The connection must be cut before the test ends because the handler holds a
    // reference to the local list while the shared object lives on.
    ListColumnPrefs::shared().post("right.images");
    QObject::disconnect(connection);
    EXPECT_EQ(keys, QStringList{"right.images"});
}

} // namespace
} // namespace tarnwick
