/*
 * Checks how FileOps judges two paths against each other: whether an item would land inside
 * itself, whether one path lies at or below another, and whether both name one location. Each
 * table row holds relative paths and the expected answer, and at() turns the paths into file URLs
 * below a temporary folder that SetUp has filled. The questions are asked of real folders and
 * links, since spelling alone cannot settle them. A second fixture adds a bind mount on top of the
 * same tree, so the base SetUp has to run before it.
 */
#include "core/fileops/PlacementChecks.h"

#include "support/BindMount.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Photos/2024, a sibling "Photos 2024", a file, a link to Photos and a link
// to Photos/2024 placed outside of Photos.
class PlacementChecksTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        temp.folder(QStringLiteral("Photos/2024"));
        // Shares its first six letters with Photos without lying inside it, so comparing bare text
        // prefixes would give a wrong answer here.
        temp.folder(QStringLiteral("Photos 2024"));
        temp.folder(QStringLiteral("Other"));
        temp.file(QStringLiteral("notes.txt"), "x");
        ASSERT_TRUE(QFile::link(temp / QStringLiteral("Photos"), temp / QStringLiteral("PhotosLink")));
        ASSERT_TRUE(QFile::link(temp / QStringLiteral("Photos/2024"), temp / QStringLiteral("Shortcut")));
    }

    QUrl at(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }
};

TEST_F(PlacementChecksTest, IntoItselfIsRefusedInEveryForm)
{
    struct Case {
        const char* source;
        const char* destination;
        bool moving;
        std::optional<QString> problem;
    };
    const QString copyPhotos = QStringLiteral("Can’t copy “Photos” into itself.");
    const QString movePhotos = QStringLiteral("Can’t move “Photos” into itself.");
    // Rows with PhotosLink as the source expect no problem: what would be copied is the link, not
    // the folder it points to, so even Photos/2024 can take it. As a destination the same link is
    // followed, so PhotosLink/2024 counts as inside Photos. A destination that does not exist yet
    // is judged too.
    const Case cases[] = {
        {"Photos", "Photos/2024", false, copyPhotos},
        {"Photos", "Photos/2024", true, movePhotos},
        {"Photos", "Photos", true, movePhotos},
        {"Photos", "Photos/2024/Not yet made", false, copyPhotos},
        {"Photos", "PhotosLink/2024", false, copyPhotos},
        {"Photos", "Shortcut", true, movePhotos},
        {"Photos", "Other/../Photos/./2024", false, copyPhotos},
        {"Photos/", "Photos/2024", false, copyPhotos},
        {"Photos", "Photos 2024", false, std::nullopt},
        {"Photos", "Other", true, std::nullopt},
        {"Photos", "", true, std::nullopt},
        {"PhotosLink", "Photos", false, std::nullopt},
        {"PhotosLink", "Photos/2024", true, std::nullopt},
        {"notes.txt", "Other", false, std::nullopt},
        {"Photos/2024", "Photos", true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileOps::intoItselfProblem(at(QString::fromUtf8(c.source)), at(QString::fromUtf8(c.destination)),
                                             c.moving),
                  c.problem)
            << c.source << " into " << c.destination;
    }
}

TEST_F(PlacementChecksTest, SameOrInsideSeesThroughLinksAndSpellings)
{
    struct Case {
        const char* a;
        const char* b;
        bool inside;
    };
    // The order of a and b matters: Photos holds Photos/2024, but the reverse row is false. Unlike
    // in the table above, a link in first place is followed, so PhotosLink holds Photos/2024.
    const Case cases[] = {
        {"Photos", "Photos", true},
        {"Photos", "Photos/2024", true},
        {"Photos", "PhotosLink", true},
        {"Photos", "Shortcut", true},
        {"PhotosLink", "Photos/2024", true},
        {"Photos", "Other/../Photos/2024/", true},
        {"Photos", "Photos/missing/deeper", true},
        {"Photos", "Photos 2024", false},
        {"Photos", "Other", false},
        {"Photos/2024", "Photos", false},
        {"notes.txt", "Other", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileOps::isSameOrInside(at(QString::fromUtf8(c.a)), at(QString::fromUtf8(c.b))), c.inside)
            << c.a << " / " << c.b;
    }
    // The root already ends in a slash; adding another before comparing prefixes would give "//"
    // and match nothing.
    EXPECT_TRUE(FileOps::isSameOrInside(QUrl::fromLocalFile(QStringLiteral("/")), at(QStringLiteral("Other"))));
}

TEST_F(PlacementChecksTest, SameLocationComparesSpellingsThenResolvedPaths)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Gone does not exist, so its rows cannot be settled by resolving: Gone/away matches through
    // its cleaned spelling, and Gone/a and Gone/b must not count as equal just because neither
    // resolves.
    const Case cases[] = {
        {"Photos", "Photos/", true},
        {"Photos", "Other/../Photos", true},
        {"Photos", "PhotosLink", true},
        {"Photos/2024", "Shortcut", true},
        {"Gone/away", "Other/../Gone/away", true},
        {"Photos", "Photos 2024", false},
        {"Photos", "Photos/2024", false},
        {"Gone/a", "Gone/b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileOps::isSameLocation(at(QString::fromUtf8(c.a)), at(QString::fromUtf8(c.b))), c.same)
            << c.a << " / " << c.b;
    }
}

// Photos mounted a second time at Mirror.
class BindMountTest : public PlacementChecksTest {
protected:
    void SetUp() override
    {
        PlacementChecksTest::SetUp();
        temp.folder(QStringLiteral("Mirror"));
        mount_.emplace(temp / QStringLiteral("Photos"), temp / QStringLiteral("Mirror"));
        if (!mount_->mounted())
            GTEST_SKIP() << "bind mounts are not permitted here";
    }

private:
    // Optional because the mount can only be made once SetUp has created both folders.
    std::optional<BindMount> mount_;
};

TEST_F(BindMountTest, TheSameFolderMountedElsewhereIsStillItself)
{
    // A bind mount is no link, so resolving Mirror/2024 leaves the path as it is. What shows that
    // Mirror is Photos is the device and inode number both share.
    EXPECT_TRUE(FileOps::isSameOrInside(at(QStringLiteral("Photos")), at(QStringLiteral("Mirror/2024"))));
    EXPECT_EQ(FileOps::intoItselfProblem(at(QStringLiteral("Photos")), at(QStringLiteral("Mirror")), false),
              QStringLiteral("Can’t copy “Photos” into itself."));
    EXPECT_EQ(FileOps::intoItselfProblem(at(QStringLiteral("Photos")), at(QStringLiteral("Other")), false),
              std::nullopt);
}

TEST_F(BindMountTest, TheSameFolderMountedElsewhereIsTheSameLocation)
{
    EXPECT_TRUE(FileOps::isSameLocation(at(QStringLiteral("Photos")), at(QStringLiteral("Mirror"))));
    EXPECT_TRUE(FileOps::isSameLocation(at(QStringLiteral("Mirror/2024")), at(QStringLiteral("Shortcut"))));
    EXPECT_FALSE(FileOps::isSameLocation(at(QStringLiteral("Photos")), at(QStringLiteral("Mirror/2024"))));
    EXPECT_FALSE(FileOps::isSameLocation(at(QStringLiteral("Mirror")), at(QStringLiteral("Other"))));
}

} // namespace
