#include "core/fileops/FileCopierFixture.h"
#include "core/listing/FolderListing.h"
#include "platform/files/NativePath.h"

#include <cerrno>

namespace tarnwick::test {
namespace {

using FolderListingTest = TempFolderTest;

// Tests run as root, where no folder refuses a listing by itself: the
// refusal is injected where the folder is opened.
TEST_F(FolderListingTest, AFolderTheSystemRefusesListsNothingAndSaysWhy)
{
    temp.file("Locked/a.txt", "x");
    temp.file("Open/b.txt", "x");
    FaultHook faults(FaultHook::failing(FileSystemFaults::Call::list, temp / "Locked", EACCES));

    const FolderListing refused = FolderListing::readLocal(fileURL(temp / "Locked"));
    EXPECT_TRUE(refused.items.isEmpty());
    EXPECT_EQ(refused.message, QString("The folder “Locked” couldn't be opened because you don't have permission "
                                       "to see its contents."));

    const FolderListing listed = FolderListing::readLocal(fileURL(temp / "Open"));
    EXPECT_EQ(listed.message, std::nullopt);
    EXPECT_EQ(listed.items.size(), 1);
}

} // namespace
} // namespace tarnwick::test
