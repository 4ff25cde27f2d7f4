/*
 * Checks how activating a font links its file into the folder where fontconfig finds it, and how
 * that link, the saved state and the library's answers stay in step. Being active and being
 * covered are separate: a file can leave the first and keep the second until it is forgotten.
 * Several tests drop or rebuild the library to see that the state comes back from disk, and two
 * make the file system refuse a change.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/XdgFolders.h"
#include "support/FontFixtures.h"
#include "support/PollUntil.h"
#include "support/TempHome.h"

#include "LibraryFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

// Refuses to delete anything inside one folder, as a folder that is not
// the user's to change would.
class RefusedRemoval : public FileSystemFaults {
public:
    // The added slash limits the match to paths inside the folder; a sibling whose name starts the
    // same way, or the folder itself, is not caught.
    explicit RefusedRemoval(QString folder) : folder_(std::move(folder) + u'/') {}
    // Gives the errno the call should fail with, or 0 to let it go ahead, so calls other than
    // remove are left alone even inside the folder.
    int error(Call call, const QString& path) override
    {
        return call == Call::remove && path.startsWith(folder_) ? EACCES : 0;
    }

private:
    QString folder_;
};

class FontLibraryTest : public test::LibraryFixture {
protected:
    QUrl font(const QString& relative, const QByteArray& bytes) const { return fileURL(temp.file(relative, bytes)); }
    // System is needed beside Files so that links whose target is gone are listed too; without it
    // a leftover link could go unseen.
    QStringList links() const { return QDir(linkFolder()).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot); }

    // The families fontconfig lists for the user, as every program sees them.
    static QString listed()
    {
        // The tool runs as its own process, so it reports what fontconfig finds on disk and
        // nothing the library merely holds in memory.
        return ProcessRunner::run(QStandardPaths::findExecutable(u"fc-list"_s), {u":"_s, u"family"_s, u"file"_s})
            .outputText();
    }
};

TEST_F(FontLibraryTest, ActivatingLinksTheFileWhereFontconfigFindsItAndTheStateOutlivesTheLibrary)
{
    const QUrl file = font(u"Job/Brand Sans.ttf"_s, sans);
    const QString path = localPath(file);
    {
        auto fonts = library();
        // The text file has no faces, so it adds no family, and it leaves no error behind either.
        const QList<FontFamily> families = fonts->activate({file, fileURL(temp.file(u"Job/notes.txt"_s, "x"))});
        ASSERT_EQ(families.size(), 1);
        EXPECT_EQ(families.front().name, u"DejaVu Sans"_s);
        EXPECT_TRUE(fonts->isActive(file));
        EXPECT_TRUE(fonts->covers(file));
        EXPECT_EQ(fonts->lastError(), QString());
    }
    ASSERT_EQ(links(), QStringList{u"Brand Sans.ttf"_s});
    EXPECT_EQ(QFileInfo(linkFolder() + u"/Brand Sans.ttf"_s).symLinkTarget(), path);
    // The listing is asked for again for up to 20 seconds, because fontconfig may not show the new
    // link at once.
    EXPECT_TRUE(test::pollUntil([&] { return listed().contains(linkFolder() + u"/Brand Sans.ttf"_s); }, 20s));

    auto again = library();
    EXPECT_EQ(again->activated(), QSet<QString>{path});
    EXPECT_EQ(again->state().files, QStringList{path});
    // Deactivating removes the link but not the library's entry, so the file is still covered
    // afterwards.
    again->setActive(false, QList<QUrl>{file});
    EXPECT_TRUE(links().isEmpty());
    EXPECT_FALSE(again->isActive(file));
    EXPECT_TRUE(again->covers(file));
}

TEST_F(FontLibraryTest, TwoFilesOfOneNameGetLinksOfTheirOwnAndAnAlreadyLinkedFileCounts)
{
    const QUrl first = font(u"A/Sans.ttf"_s, sans);
    const QUrl second = font(u"B/Sans.ttf"_s, serif);
    auto fonts = library();
    fonts->activate({first, second});
    // The file already has a link, so this must not make a third one.
    fonts->activate({first});
    // The names come sorted, and a space sorts before a dot, so "Sans 2.ttf" stands first.
    EXPECT_EQ(links(), (QStringList{u"Sans 2.ttf"_s, u"Sans.ttf"_s}));
    EXPECT_TRUE(fonts->isActive(first) && fonts->isActive(second));
}

TEST_F(FontLibraryTest, AFontInTheUsersOwnFontFolderIsActiveAndNeverLinked)
{
    const QUrl own = fileURL(XdgFolders::dataHome() + u"/fonts/Sans.ttf"_s);
    ASSERT_TRUE(QDir().mkpath(XdgFolders::dataHome() + u"/fonts"_s));
    QFile write(localPath(own));
    ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    write.write(sans);
    write.close();
    auto fonts = library();
    // The font counts as active before anything is activated: its place in the user's font folder
    // is enough. The set from activated() leaves it out even after the call below.
    EXPECT_TRUE(fonts->isActive(own));
    fonts->activate({own});
    EXPECT_TRUE(links().isEmpty());
    EXPECT_FALSE(fonts->activated().contains(localPath(own)));
    // The library still holds it one by one: it is not in one of its folders.
    EXPECT_TRUE(fonts->covers(own));
}

TEST_F(FontLibraryTest, ALinkThatCannotBeRemovedKeepsTheFontActiveAndSaysWhy)
{
    const QUrl file = font(u"Job/Sans.ttf"_s, sans);
    auto fonts = library();
    fonts->activate({file});
    {
        // The refusal lasts as long as this object lives, so the scope limits it to the one
        // deactivation.
        RefusedRemoval refused(linkFolder());
        fonts->setActive(false, QList<QUrl>{file});
    }
    // The link is still there, so the font has to be reported as active; calling it inactive would
    // contradict what other programs see.
    EXPECT_TRUE(fonts->activated().contains(localPath(file)));
    EXPECT_EQ(fonts->lastError(), u"Sans.ttf: "_s + QString::fromLocal8Bit(strerror(EACCES)));
    EXPECT_EQ(links(), QStringList{u"Sans.ttf"_s});
    EXPECT_EQ(library()->activated(), QSet<QString>{localPath(file)});
}

TEST_F(FontLibraryTest, ARefusedActivationLeavesTheFileInactiveButInTheLibrary)
{
    // A file where the link folder should be: nothing can be linked.
    temp.file(u"unused"_s);
    ASSERT_TRUE(QDir().mkpath(XdgFolders::dataHome() + u"/fonts"_s));
    // Opening for writing creates an empty file, and with that in the way no folder of this name
    // can be made.
    QFile blocker(linkFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QUrl file = font(u"Job/Sans.ttf"_s, sans);
    auto fonts = library();
    fonts->activate({file});
    EXPECT_FALSE(fonts->isActive(file));
    EXPECT_TRUE(fonts->covers(file));
    // Only the file name is fixed; the reason after it comes from the system.
    EXPECT_TRUE(fonts->lastError().startsWith(u"Sans.ttf: "_s)) << fonts->lastError().toStdString();
}

TEST_F(FontLibraryTest, ForgetRemovesEveryEntryOfThePathAndNothingElse)
{
    const QUrl a = font(u"a.ttf"_s, sans);
    const QUrl b = font(u"b.ttf"_s, serif);
    auto fonts = library();
    fonts->activate({a, b});
    fonts->forget(a);
    // Forgetting a path that was not added changes nothing, so b remains the sole entry.
    fonts->forget(fileURL(temp / u"never-there.ttf"_s));
    EXPECT_EQ(fonts->state().files, QStringList{localPath(b)});
    EXPECT_FALSE(fonts->covers(a));
    EXPECT_EQ(library()->state().files, QStringList{localPath(b)});
}

TEST_F(FontLibraryTest, ACollectionGivesEveryFamilyItHolds)
{
    const QUrl pair = font(u"Pair.ttc"_s, test::collection(sans, serif));
    auto fonts = library();
    const QList<FontFamily> families = fonts->activate({pair});
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families[0].name, u"DejaVu Sans"_s);
    EXPECT_EQ(families[1].name, u"DejaVu Serif"_s);
    // The link is made per file and not per family, so two families share one.
    EXPECT_EQ(links(), QStringList{u"Pair.ttc"_s});
}

} // namespace
} // namespace tarnwick
