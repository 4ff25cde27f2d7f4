/*
 * Runs desktopEntryKeys over real files in a temporary folder. One test fixes which lines of a
 * readable file become keys; the other separates a path that cannot be read as a file, which gives
 * no value, from an empty file, which gives a value holding an empty hash.
 */
#include "platform/desktop/DesktopEntry.h"

#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using DesktopEntryTest = test::TempFolderTest;

TEST_F(DesktopEntryTest, OnlyTheMainGroupsKeysCountTrimmedAndTheFirstOfTwoWins)
{
    // Icon stands in four places, and only "viewer", the first inside [Desktop Entry], may come
    // out.
    const QString path = temp.file("viewer.desktop",
                                   "# Name=Commented\r\n"
                                   "[Desktop Action New]\nName=Neu\nIcon=new\n"
                                   "[Desktop Entry]\r\n"
                                   "  Name = Viewer  \r\n"
                                   "Name[de]=Betrachter\n"
                                   "Icon=viewer\nIcon=second\n"
                                   "Exec=viewer --open=%F\n"
                                   "no equals sign\n"
                                   "[Other Group]\nIcon=other\n");
    const std::optional<QHash<QString, QString>> keys = desktopEntryKeys(path);
    ASSERT_TRUE(keys);
    const QHash<QString, QString> expected{
        {"Name", "Viewer"}, {"Name[de]", "Betrachter"}, {"Icon", "viewer"}, {"Exec", "viewer --open=%F"}};
    // Comparing the whole hash also catches a key too many. The value "viewer --open=%F" shows
    // that only the first equals sign splits a line.
    EXPECT_EQ(*keys, expected);
}

TEST_F(DesktopEntryTest, APipeAFolderOrNothingAtTheNameGiveNoneWithoutWaiting)
{
    const QString pipe = temp / "pipe.desktop";
    // A plain blocking open of a FIFO for reading waits until a writer comes, so a reader that did
    // this would hang here, not fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(desktopEntryKeys(pipe)) << "a pipe with no writer";
    EXPECT_FALSE(desktopEntryKeys(temp.folder("folder.desktop")));
    EXPECT_FALSE(desktopEntryKeys(temp / "gone.desktop"));
    const std::optional<QHash<QString, QString>> empty = desktopEntryKeys(temp.file("empty.desktop"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

} // namespace
} // namespace tarnwick
