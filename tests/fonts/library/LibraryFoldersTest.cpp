/*
 * These tests pin how FontLibrary keeps its folders and single files: what it accepts, what it
 * watches, what it saves and when it scans again. Changes go in through the library's methods and
 * are checked against its state, its watched folders and its faces. A second library made from the
 * same fixture reads the same state file, which is how a test sees what was really saved. Scans
 * run through the event loop, so faces are read only after finishScan, while the delay before a
 * rescan runs on the fixture's manual clock.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"

#include "LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

class LibraryFolders : public test::LibraryFixture {};

// The second path is spelled with “/./” at its end, so the library has to clean a path before it
// compares it with the ones it holds.
TEST_F(LibraryFolders, AFolderAddedTwiceIsKeptOnceWithNoSaveOrRescanTheSecondTime)
{
    const QString fonts = temp.folder(u"Fonts"_s);
    auto library = this->library();
    library->add(fileURL(fonts));
    EXPECT_EQ(library->state().folders, QStringList{fonts});
    EXPECT_EQ(library->watchedFolders(), QStringList{fonts});
    // The first scan has to be over before the spy is set up, or its end would be counted as a
    // rescan.
    finishScan(*library);
    // With the file gone, a save would show by bringing it back. The assertion also proves that
    // the first add did save.
    ASSERT_TRUE(QFile::remove(stateFile()));
    QSignalSpy scanning(library.get(), &FontLibrary::scanningChanged);
    library->addFolder(fileURL(fonts + u"/./"_s));
    EXPECT_EQ(library->state().folders, QStringList{fonts});
    EXPECT_FALSE(QFileInfo::exists(stateFile())) << "no save";
    EXPECT_EQ(scanning.count(), 0) << "no rescan";
}

// Fonts.zip exists but is no font file, and Missing.ttf has a font's suffix but does not exist;
// each fails one of the two conditions. Demo.TTF meets both and stays a single entry after two
// adds.
TEST_F(LibraryFolders, OnlyExistingFontFilesOfAnyCaseJoinAsSingleFilesOnce)
{
    const QString upper = temp.file(u"Demo.TTF"_s, sans);
    auto library = this->library();
    library->add(fileURL(upper));
    library->add(fileURL(upper));
    library->add(fileURL(temp.file(u"Fonts.zip"_s, "PK")));
    library->add(fileURL(temp / u"Missing.ttf"_s));
    EXPECT_EQ(library->state().files, QStringList{upper});
    EXPECT_TRUE(library->watchedFolders().isEmpty()) << "single files are not watched";
    finishScan(*library);
    ASSERT_EQ(library->faces().size(), 1);
    EXPECT_EQ(library->faces()[0].format, u"TTF"_s);
    // Saved as it stands.
    EXPECT_EQ(this->library()->state().files, QStringList{upper});
}

// The order of the cases matters: the first three all clean to “Sans - Serif”, so the second and
// third get the next free number. Names that are blank, “..” or 300 characters long give no
// folder.
TEST_F(LibraryFolders, ANewFolderGetsACleanedFreeNameInTheLibraryRootAndIsWatched)
{
    auto library = this->library();
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {u"  Sans / Serif \n"_s, u"Sans - Serif"_s},
        {u"Sans / Serif"_s, u"Sans - Serif 2"_s},
        {u"Sans - Serif"_s, u"Sans - Serif 3"_s},
        {u"   "_s, std::nullopt},
        {u".."_s, std::nullopt},
        {QString(300, u'x'), std::nullopt},
    };
    for (const auto& [name, made] : cases) {
        const std::optional<QUrl> folder = library->newFolder(name);
        ASSERT_EQ(folder.has_value(), made.has_value()) << name.toStdString();
        if (made) {
            EXPECT_EQ(localPath(*folder), libraryRoot() + u'/' + *made);
            EXPECT_TRUE(QFileInfo(localPath(*folder)).isDir());
        }
    }
    // Three on disk, in the state and among the watched folders: the refused names left nothing
    // behind in any of them.
    EXPECT_EQ(QDir(libraryRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_EQ(library->state().folders.size(), 3);
    EXPECT_EQ(library->watchedFolders().size(), 3);
}

TEST_F(LibraryFolders, CoverageIsBySingleFileOrFolderPrefixEndingInASlash)
{
    auto library = this->library();
    FontLibraryState state;
    state.folders = {temp / u"Fonts"_s};
    state.files = {temp / u"x.otf"_s};
    library->setState(state);
    EXPECT_TRUE(library->covers(fileURL(temp / u"Fonts/Sub/x.otf"_s)));
    EXPECT_FALSE(library->covers(fileURL(temp / u"FontsOld/x.otf"_s)));
    EXPECT_TRUE(library->covers(fileURL(temp / u"Sub/../x.otf"_s)));
    EXPECT_FALSE(library->covers(fileURL(temp / u"y.otf"_s)));
}

// Activation belongs to the file's path and not to the folder that brought it in, so it outlives
// the folder both in memory and in the saved state.
TEST_F(LibraryFolders, ARemovedFolderLosesItsWatcherAndFacesButKeepsItsActivations)
{
    const QString fonts = temp.folder(u"Fonts"_s);
    const QString sansFile = temp.file(u"Fonts/Sans.ttf"_s, sans);
    auto library = this->library();
    library->addFolder(fileURL(fonts));
    library->activate({fileURL(sansFile)});
    finishScan(*library);
    ASSERT_EQ(library->faces().size(), 1);
    library->removeFolder(fileURL(fonts));
    EXPECT_TRUE(library->watchedFolders().isEmpty());
    // The faces go with the scan that follows the removal, so they are read only once it has
    // ended.
    finishScan(*library);
    EXPECT_TRUE(library->faces().isEmpty());
    EXPECT_TRUE(library->isActive(fileURL(sansFile)));
    EXPECT_EQ(this->library()->state().activated, QStringList{sansFile});
}

TEST_F(LibraryFolders, AFileTouchedInAWatchedFolderBringsOneDelayedRescan)
{
    const QString fonts = temp.folder(u"Fonts"_s);
    auto library = this->library();
    library->addFolder(fileURL(fonts));
    finishScan(*library);
    temp.file(u"Fonts/Deeper/Sans.ttf"_s, sans);
    // The watcher reports in real time, so this waits on the event loop; the rescan it asks for
    // then stays pending until the manual clock moves.
    ASSERT_TRUE(test::spinUntil([&] { return library->rescanPending(); }));
    test::runEventLoop(700ms); // the watcher's later batches are absorbed
    EXPECT_FALSE(library->scanning());
    // The 700 ms above passed in real time only and could not use up the delay. Moving the manual
    // clock by the whole delay lets the one pending rescan start.
    clock->advance(FontLibrary::kRescanDelay);
    ASSERT_TRUE(test::spinUntil([&] { return library->faces().size() == 1; }));
    EXPECT_FALSE(library->rescanPending());
}

TEST_F(LibraryFolders, AFolderMovedByTheMigrationAtStartIsWatchedAtItsNewPath)
{
    const QString current = XdgFolders::dataHome() + u"/Tarnwick"_s;
    // The folder already lies at its new place, while the state written below still names the old
    // one.
    QDir().mkpath(current + u"/Font Library/Mine"_s);
    QDir().mkpath(current);
    QFile write(stateFile());
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write(R"({"files":[],"activated":[],"folders":[")" + (XdgFolders::dataHome() + u"/Velloran/Font Library/Mine"_s).toUtf8()
                + R"("]})");
    // Closing flushes the buffered text, so that the library made next reads the whole file.
    write.close();
    auto library = this->library();
    library->start();
    EXPECT_EQ(library->state().folders, QStringList{current + u"/Font Library/Mine"_s});
    EXPECT_EQ(library->watchedFolders(), QStringList{current + u"/Font Library/Mine"_s});
    finishScan(*library);
}

} // namespace
} // namespace tarnwick
