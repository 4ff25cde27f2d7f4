#include "core/listing/FolderSource.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using FolderSourceTest = TempFolderTest;

// The folder source asks the archive engines' own name test, so every file
// the engines read is browsed as an archive, not only the common few.
TEST_F(FolderSourceTest, AFolderBelowAnyFileTheEnginesReadLiesInAnArchive)
{
    for (const char* name : {"setup.cab", "tool.deb", "backup.tar.lzo", "Disk.QCOW2", "old.sit", "a.zip"}) {
        const QString archive = temp.file(QString::fromUtf8(name), "data");
        EXPECT_EQ(FolderSource::current()->place(fileURL(archive + "/docs")), FolderPlace::archive)
            << name;
        EXPECT_EQ(FolderSource::current()->place(fileURL(archive)), FolderPlace::archive) << name;
    }
    // A folder whose name merely ends like an archive, and a file the engines
    // do not read, are plain places.
    temp.folder("Photos.zip/2019");
    temp.file("notes.lzo", "data");
    for (const char* path : {"Photos.zip/2019", "notes.lzo/docs"})
        EXPECT_EQ(FolderSource::current()->place(fileURL(temp / path)), FolderPlace::local) << path;
}

} // namespace
} // namespace tarnwick::test
