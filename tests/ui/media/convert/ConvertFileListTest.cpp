/*
 * Covers the list of files to convert from its data up to the mouse: sorting, the height of the
 * box, the remove button, the state of rows during a run, and the file sizes. The sheet model owns
 * the files, the row model presents them sorted, and the box shows those rows. Changes go to the
 * sheet and are settled before the rows are read. Sizes come from a separate facts object that
 * reads them in the background.
 */
#include "ui/media/convert/ConvertFileList.h"

#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"
#include "ui/media/convert/ConvertFileFacts.h"
#include "ui/media/convert/ConvertFileListModel.h"
#include "ui/media/convert/ConvertFileRowDelegate.h"

#include "ConvertViewFixture.h"

#include <QListView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Role = ConvertFileListModel::Role;

class ConvertFileListTest : public test::ConvertModelTest {
protected:
    QStringList names(const ConvertFileListModel& rows) const
    {
        QStringList shown;
        for (int row = 0; row < rows.rowCount(); ++row)
            shown.append(rows.index(row).data(Qt::DisplayRole).toString());
        return shown;
    }

    // The first row with that name wins, so this suits lists without equal names. With no match
    // the index is invalid and its data are empty.
    QModelIndex rowOf(const ConvertFileListModel& rows, const QString& name) const
    {
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row).data().toString() == name)
                return rows.index(row);
        return {};
    }

    // Handed to the row models and boxes of the tests; as a fixture member it outlives them.
    ConvertFileFacts facts;
};

TEST_F(ConvertFileListTest, NamesAreInTheDesktopsOrder)
{
    const auto sheet = model({u"a10.png"_s, u"B1.png"_s, u"a2.png"_s});
    const ConvertFileListModel rows(*sheet, facts);
    // Digits compare as numbers, so a2 precedes a10, and case does not split the list: by plain
    // character codes B1 would come first and a10 before a2.
    EXPECT_EQ(names(rows), (QStringList{u"a2.png"_s, u"a10.png"_s, u"B1.png"_s}));
}

TEST_F(ConvertFileListTest, EqualNamesKeepTheGroupsOrderAndRemovingOneTakesOnlyIt)
{
    const QUrl first = fileURL(temp.file(u"one/same.png"_s, "x"));
    const QUrl second = fileURL(temp.file(u"two/same.png"_s, "x"));
    // Tried in both orders, since a tie broken by path would pass one of them and fail the other.
    EXPECT_EQ(ConvertFileListModel::sorted({second, first}), (QList<QUrl>{second, first}));
    EXPECT_EQ(ConvertFileListModel::sorted({first, second}), (QList<QUrl>{first, second}));

    const auto sheet = model({});
    sheet->regroup({first, second, fileURL(temp.file(u"one/other.png"_s, "x"))});
    settle(*sheet);
    const ConvertFileListModel rows(*sheet, facts);
    ASSERT_EQ(rows.rowCount(), 3);
    sheet->remove(second);
    settle(*sheet);
    // Removal goes by URL, not by name: both files are called same.png, and the one in folder
    // "one" must remain, sorted after other.png.
    EXPECT_EQ(rows.files(), (QList<QUrl>{fileURL(temp / u"one/other.png"_s), first})) << "one of the two went";
}

TEST_F(ConvertFileListTest, TheBoxGrowsWithTheFilesUpToItsLimit)
{
    // The heights fit 12 points plus 20 a file: 3 files give 72. Seven would need 152, which is
    // cut to 140 with false and fits with true, where 100 files stop at 640.
    EXPECT_EQ(ConvertFileList::heightFor(3, false), 72);
    EXPECT_EQ(ConvertFileList::heightFor(7, false), 140);
    EXPECT_EQ(ConvertFileList::heightFor(7, true), 152);
    EXPECT_EQ(ConvertFileList::heightFor(100, true), 640);

    const auto sheet = model({u"a.png"_s, u"b.png"_s, u"c.png"_s});
    ConvertFileList box(*sheet, facts, false);
    EXPECT_EQ(box.height(), 72);
    sheet->regroup(sheet->items() << fileURL(temp.file(u"in/d.png"_s, "x")));
    settle(*sheet);
    EXPECT_EQ(box.height(), 92) << "follows the list";
}

TEST_F(ConvertFileListTest, TheRemoveButtonTakesTheFileOut)
{
    const auto sheet = model({u"a.png"_s, u"b.png"_s, u"c.png"_s});
    ConvertFileList box(*sheet, facts, false);
    box.resize(400, box.height());
    box.show();
    // Row rectangles are read from the view next, so it must be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, int(test::kEventWait.count())));
    QListView& view = box.view();
    const QRect second = view.visualRect(view.model()->index(1, 0));
    ASSERT_TRUE(second.isValid());
    // The button is an area within the row whose place the delegate computes from the row's
    // rectangle, so the click goes to the viewport, in whose coordinates visualRect() answers.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ConvertFileRowDelegate::removeRect(second).center());
    settle(*sheet);
    EXPECT_EQ(names(box.rows()), (QStringList{u"a.png"_s, u"c.png"_s}));

    // A click beside the button removes nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(0, 0)).center());
    settle(*sheet);
    EXPECT_EQ(box.rows().rowCount(), 2);
}

TEST_F(ConvertFileListTest, RowsShowTheRunFileByFile)
{
    const auto sheet = model({u"a.png"_s, u"bad.png"_s, u"c.png"_s});
    const ConvertFileListModel rows(*sheet, facts);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(rows.index(row).data(Role::removableRole).toBool());

    // Holding the engines keeps the run in progress, so the rows can be read midway without racing
    // its end.
    engines.hold();
    start(*sheet);
    ASSERT_TRUE(test::spinUntil([&] { return sheet->job().current().has_value(); }));
    const QModelIndex a = rowOf(rows, u"a.png"_s);
    // A negative progress means no bar, as for the waiting c.png below; zero already counts as
    // converting.
    EXPECT_GE(a.data(Role::progressRole).toDouble(), 0) << "the file converting shows its bar";
    EXPECT_LT(rowOf(rows, u"c.png"_s).data(Role::progressRole).toDouble(), 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(rows.index(row).data(Role::removableRole).toBool()) << "no removing while running";

    // The engines have to be let go before the run is awaited, or it could not finish.
    engines.release(100);
    finish(*sheet);
    EXPECT_TRUE(rowOf(rows, u"a.png"_s).data(Role::completedRole).toBool());
    EXPECT_FALSE(rowOf(rows, u"a.png"_s).data(Role::removableRole).toBool()) << "converted: kept";
    EXPECT_EQ(rowOf(rows, u"bad.png"_s).data(Role::failureRole).toString(), u"bad.png: damaged"_s);
    EXPECT_TRUE(rowOf(rows, u"bad.png"_s).data(Role::removableRole).toBool()) << "not converted: can go";
    EXPECT_TRUE(rowOf(rows, u"c.png"_s).data(Role::failureRole).toString().isEmpty());
}

TEST_F(ConvertFileListTest, SizesAreReadOffTheMainThreadOncePerList)
{
    temp.file(u"in/big.png"_s, QByteArray(1500, 'x'));
    const QList<QUrl> files{fileURL(temp / u"in/big.png"_s), fileURL(temp.file(u"in/small.png"_s, "12345"))};
    {
        // Held, so a read the pool is quick to finish cannot be taken for
        // one made here.
        test::HeldWorkPool held;
        // The block ends the hold before the wait below; with the pool still held, the sizes would
        // never become known.
        facts.setFiles(files);
        EXPECT_FALSE(facts.known());
        EXPECT_EQ(facts.total(files), 0) << "nothing read on the spot";
    }
    ASSERT_TRUE(test::spinUntil([&] { return facts.known(); }));
    // 1500 bytes and 5 bytes.
    EXPECT_EQ(facts.total(files), 1505);

    int reads = 0;
    QObject::connect(&facts, &ConvertFileFacts::changed, [&] { ++reads; });
    facts.setFiles({files.at(1), files.at(0)});
    // A signal that should not come can only be waited for, so the event loop gets a short while
    // to deliver one.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(reads, 0) << "the same files in another order";
    EXPECT_TRUE(facts.known());

    // An unreadable file counts for nothing.
    const QUrl gone = fileURL(temp / u"in/gone.png"_s);
    facts.setFiles({gone, files.at(1)});
    ASSERT_TRUE(test::spinUntil([&] { return facts.known(); }));
    // The missing file adds 0 to the 5 bytes of small.png, and it does not keep the facts from
    // becoming known.
    EXPECT_EQ(facts.total({gone, files.at(1)}), 5);
}

} // namespace
} // namespace tarnwick
