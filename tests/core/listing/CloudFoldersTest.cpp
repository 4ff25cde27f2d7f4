/*
 * Checks whether a path counts as lying in a cloud folder, either below a known sync folder in the
 * user's home or inside a cloud drive mounted by gvfs. The mount place depends on an environment
 * variable, so those tests set or unset it through a guard object before they ask. No folder is
 * created: the paths are only examples, and the answers rest on their text.
 */
#include "core/listing/CloudFolders.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

using namespace tarnwick;

namespace {

// Sets XDG_RUNTIME_DIR (or unsets it) for one test and puts it back afterwards.
class RuntimeFolder {
public:
    // saved_ is filled before the body overwrites the variable. The extra check is needed because
    // qgetenv returns an empty array both for an unset variable and for an empty one.
    explicit RuntimeFolder(const std::optional<QByteArray>& value)
        : saved_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt)
    {
        set(value);
    }
    ~RuntimeFolder() { set(saved_); }

private:
    static void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv("XDG_RUNTIME_DIR", *value);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // No value means the variable was unset, so the destructor unsets it again rather than leaving
    // it empty.
    std::optional<QByteArray> saved_;
};

bool isCloud(const QString& path)
{
    return isCloudFolder(QUrl::fromLocalFile(path));
}

} // namespace

TEST(CloudFoldersTest, SyncFoldersInTheHomeFolder)
{
    const QString home = QDir::homePath();
    // Whole path parts are compared, with case: "Dropboxes" and "dropbox" don't match. ".." is
    // resolved first, so Dropbox/../Documents is outside while Documents/../Dropbox/Work is
    // inside. The sync folder must stand directly in this user's home.
    const struct {
        QString path;
        bool cloud;
    } cases[] = {
        {home + "/Dropbox", true},
        {home + "/Dropbox/Work/2024", true},
        {home + "/OneDrive/Documents", true},
        {home + "/Google Drive", true},
        {home + "/Google Drive/Shared/plans", true},
        {home + "/Documents/../Dropbox/Work", true},
        {home, false},
        {home + "/Documents", false},
        {home + "/Dropbox Old/Work", false},
        {home + "/Dropboxes", false},
        {home + "/dropbox/Work", false},
        {home + "/Dropbox/../Documents", false},
        {home + "/Documents/Dropbox", false},
        {"/home/someone-else/Dropbox/Work", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isCloud(c.path), c.cloud) << c.path.toStdString();
}

TEST(CloudFoldersTest, CloudDrivesMountedByGvfs)
{
    // The guard needs a name: an unnamed temporary would restore the variable at the end of this
    // statement, before the checks run.
    const RuntimeFolder runtime(QByteArray("/run/user/4242"));
    // The mount folder itself is no cloud folder, only a drive in it and what lies below. A share
    // of another type, a prefix in other case and another user's runtime folder are all refused.
    const struct {
        QString path;
        bool cloud;
    } cases[] = {
        {"/run/user/4242/gvfs/google-drive:host=gmail.com,user=ann", true},
        {"/run/user/4242/gvfs/google-drive:host=gmail.com,user=ann/0AB1cd/Report", true},
        {"/run/user/4242/gvfs/onedrive:host=example.com,user=bob/Files", true},
        {"/run/user/4242/gvfs", false},
        {"/run/user/4242/gvfs/", false},
        {"/run/user/4242/gvfs/smb-share:server=nas,share=media/Films", false},
        {"/run/user/4242/gvfs/Google-Drive:host=gmail.com,user=ann", false},
        {"/run/user/4243/gvfs/google-drive:host=gmail.com,user=ann", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isCloud(c.path), c.cloud) << c.path.toStdString();
}

TEST(CloudFoldersTest, GvfsMountsDefaultToTheUserRuntimeFolder)
{
    const RuntimeFolder runtime(std::nullopt);
    const QString mounts = QStringLiteral("/run/user/%1/gvfs/").arg(getuid());
    EXPECT_TRUE(isCloud(mounts + "google-drive:host=gmail.com,user=ann/Report"));
    // The next user id gives the same path shape under a different user, so the fallback must use
    // the real id and not accept just any number.
    EXPECT_FALSE(isCloud(QStringLiteral("/run/user/%1/gvfs/google-drive:host=gmail.com,user=ann").arg(getuid() + 1)));
}
