/*
 * Checks that removing the temporary folders deletes the whole root, can be repeated, and takes
 * away a link standing in for the root without touching its target.
 */
#include "remote/servers/ServerTemporaryFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using ServerTemporaryFoldersTest = TempHomeTest;

TEST_F(ServerTemporaryFoldersTest, QuittingEmptiesTheFolderAndQuittingAgainDoesNothing)
{
    const QString root = ServerBrowser::temporaryFoldersRoot();
    // Checked before anything is removed: the removal is recursive, so the test must stop if the
    // root lies outside its own home.
    ASSERT_TRUE(root.startsWith(home.path())) << "the folder lies in the test's own home";
    ASSERT_TRUE(QDir().mkpath(root + "/0b8e/Shoot"));
    QFile file(root + "/0b8e/Shoot/a.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ServerBrowser::removeTemporaryFolders();
    EXPECT_FALSE(QFileInfo::exists(root));
    ServerBrowser::removeTemporaryFolders();
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(ServerTemporaryFoldersTest, ALinkInItsPlaceGoesButWhatItPointsToStays)
{
    const QString root = ServerBrowser::temporaryFoldersRoot();
    const QString elsewhere = temp.file("elsewhere/keep.txt", "keep");
    // Only the parent is created, since symlink fails if the root itself already exists.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(root).path()));
    ASSERT_EQ(::symlink(QFileInfo(elsewhere).path().toUtf8().constData(), root.toUtf8().constData()), 0);

    ServerBrowser::removeTemporaryFolders();
    // Asks about the link itself; exists() would follow it and could not tell a removed link from
    // a dangling one.
    EXPECT_FALSE(QFileInfo(root).isSymLink());
    EXPECT_TRUE(QFile::exists(elsewhere));
}

} // namespace
