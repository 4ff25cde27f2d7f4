/*
 * Checks moveBack, which returns an item to a former place. It must throw when the item is gone,
 * leave both files alone when the destination is taken, and keep a folder's permissions even where
 * they forbid the rename.
 */
#include "core/fileops/FileCopierFixture.h"
#include "core/fileops/MoveBack.h"
#include "platform/PosixError.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Renaming a folder into another folder rewrites its link to its parent,
// which needs owner write permission on it for everyone but root.
class FolderWritePermission : public ScriptedFaults {
public:
    // The mode is read at each call, so a rename is refused while the owner write bit is missing
    // and passes once it is set. This makes the rule hold for root too.
    int error(Call call, const QString& path) override
    {
        if (call == Call::rename && QFileInfo(path).isDir() && !(permissionsOf(path) & S_IWUSR))
            return EACCES;
        return ScriptedFaults::error(call, path);
    }
};

class MoveItemBackTest : public FileCopierTest {};

TEST_F(MoveItemBackTest, AnItemThatIsGoneFailsWithNoSuchFile)
{
    try {
        moveBack(url("Gone.txt"), url("Back/Gone.txt"));
        ADD_FAILURE() << "moved";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), ENOENT);
    }
    EXPECT_FALSE(exists("Back/Gone.txt"));
}

TEST_F(MoveItemBackTest, AnItemStandingAtTheDestinationIsNeverReplaced)
{
    temp.file("Moved/Notes.txt", "new");
    temp.file("Back/Notes.txt", "old");
    EXPECT_THROW(moveBack(url("Moved/Notes.txt"), url("Back/Notes.txt")), Error);
    EXPECT_EQ(contents("Back/Notes.txt"), "old");
    EXPECT_EQ(contents("Moved/Notes.txt"), "new");
}

TEST_F(MoveItemBackTest, AReadOnlyFolderIsMovedBackWithItsPermissions)
{
    temp.file("Moved/Album/a.jpg", "a");
    // 0555 lacks owner write, so the move can only work if the bit is granted before the rename
    // and taken away again afterwards.
    ASSERT_EQ(::chmod(native("Moved/Album").constData(), 0555), 0);
    FolderWritePermission faults;
    moveBack(url("Moved/Album"), url("Back/Album"));
    EXPECT_FALSE(exists("Moved/Album"));
    EXPECT_EQ(contents("Back/Album/a.jpg"), "a");
    EXPECT_EQ(permissionsOf(temp / "Back/Album"), 0555u);
    ::chmod(native("Back/Album").constData(), 0755);
}

} // namespace
