/*
 * Checks when forgetTrashedItem deletes the .trashinfo record of a trashed item: only once the
 * item has left files/, and only in a trash that belongs to the current user. Each case makes an
 * item with its record, moves the item away or leaves it, makes the call and looks whether the
 * record is still there. The last test repeats this with names that are not UTF-8.
 */
#include "platform/trash/TrashRestore.h"

#include "platform/trash/Trash.h"
#include "support/ByteFiles.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class TrashRestoreTest : public TempHomeTest {
protected:
    // A trashed item as the Trash keeps it: the item under files/, its
    // record under info/.
    struct Trashed {
        QString item;
        QString info;
    };

    // Lays out a trash by hand under any root, relative to the temporary folder. The two names
    // have to agree, x.txt and x.txt.trashinfo, because forgetTrashedItem is given only the item's
    // URL.
    Trashed fake(const QString& root) const
    {
        return {temp.file(root + "/files/x.txt", "x"), temp.file(root + "/info/x.txt.trashinfo", "[Trash Info]\n")};
    }
};

TEST_F(TrashRestoreTest, TheRecordGoesOnlyWhenATrashedItemHasLeft)
{
    // Trash folders on volumes carry the numeric user id: for user 1000 the cases use .Trash-1000
    // and .Trash/1000.
    const QString uid = QString::number(::getuid());
    const struct {
        const char* name;
        // A function, so that each item is made in the loop just before its own case runs.
        std::function<Trashed()> make;
        bool itemLeaves;
        // False beside a true itemLeaves means the record has to outlast its item, because the
        // folder is no trash of this user.
        bool recordGoes;
    } cases[] = {
        {"home trash, item put back",
         [&] {
             const QString item = trashItemReturningURL(QUrl::fromLocalFile(temp.file("a.txt"))).toLocalFile();
             // The trash chooses where the item lands, so the record is reached from the returned
             // path, by way of files/../info.
             return Trashed{item, QFileInfo(item).path() + "/../info/a.txt.trashinfo"};
         },
         true, true},
        {"home trash, item still there",
         [&] {
             const QString item = trashItemReturningURL(QUrl::fromLocalFile(temp.file("b.txt"))).toLocalFile();
             return Trashed{item, QFileInfo(item).path() + "/../info/b.txt.trashinfo"};
         },
         false, false},
        {"volume trash of this user", [&] { return fake("vol1/.Trash-" + uid); }, true, true},
        {"shared volume trash, this user's part", [&] { return fake("vol2/.Trash/" + uid); }, true, true},
        {"another user's volume trash", [&] { return fake("vol3/.Trash-99999"); }, true, false},
        {"a folder that only looks like a trash", [&] { return fake("Projects/Trash"); }, true, false},
    };
    for (const auto& [name, make, itemLeaves, recordGoes] : cases) {
        SCOPED_TRACE(name);
        const Trashed trashed = make();
        // Without this, a case that expects the record to go would also pass if it had never been
        // there.
        ASSERT_TRUE(QFileInfo::exists(trashed.info));
        if (itemLeaves) {
            ASSERT_TRUE(QFile::rename(trashed.item, temp / "back"));
        }

        // The URL names the place under files/ even after the item has moved away, so the record
        // has to be found from the path alone.
        forgetTrashedItem(QUrl::fromLocalFile(trashed.item));

        EXPECT_EQ(QFileInfo::exists(trashed.info), !recordGoes);
        // QFile::rename does not replace an existing file, so a leftover "back" would make the
        // next case's move fail.
        QFile::remove(temp / "back");
    }
}

// A volume trash inside a folder whose name is not UTF-8 (a volume mounted
// there), holding an item whose name is not either: both are found by their
// bytes.
TEST_F(TrashRestoreTest, TheRecordOfAnItemWhoseNameIsNotUtf8GoesFromATrashInAFolderWhoseNameIsNotUtf8)
{
    const ByteFiles files(temp.path());
    const QByteArray root = QByteArray(kLatin1Folder) + "/.Trash-" + QByteArray::number(::getuid());
    for (const QByteArray& folder : {QByteArray(kLatin1Folder), root, root + "/files", root + "/info"})
        files.makeFolder(folder);
    const QByteArray item = root + "/files/" + kLatin1Name;
    const QByteArray info = root + "/info/" + kLatin1Name + ".trashinfo";
    files.write(item, "x");
    files.write(info, "[Trash Info]\n");

    // The same call is made twice, and only the item's absence the second time may change the
    // outcome.
    forgetTrashedItem(files.at(item));
    EXPECT_TRUE(files.there(info)) << "the item is still in the Trash";

    // The system's rename takes the name as bytes; decoded into a QString, a name that is not
    // UTF-8 might not come back the same.
    ASSERT_EQ(::rename(files.native(item).constData(), files.native("back").constData()), 0);
    forgetTrashedItem(files.at(item));
    EXPECT_FALSE(files.there(info));
}

} // namespace
