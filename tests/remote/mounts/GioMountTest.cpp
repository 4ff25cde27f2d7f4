#include "remote/mounts/GioMounter.h"
#include "remote/mounts/NetworkMount.h"

#include "support/GvfsSession.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"
#include "support/WebDavServer.h"

#include <QDir>
#include <QFile>

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::GvfsSession;

TEST(GioMountTest, ShareSchemesBecomeGVfsSchemes)
{
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"smb", "smb"}, {"CIFS", "smb"}, {"afp", "afp"}, {"nfs", "nfs"}, {"http", "dav"},
        {"webdav", "dav"}, {"https", "davs"}, {"webdavs", "davs"}, {"sftp", std::nullopt}, {"ftp", std::nullopt},
    };
    for (const auto& [scheme, gio] : cases) {
        const std::optional<QString> want = gio ? std::optional(QString::fromLatin1(*gio)) : std::nullopt;
        EXPECT_EQ(GioMounter::gioScheme(QString::fromLatin1(scheme)), want) << scheme;
    }
}

TEST(GioMountTest, GIOErrorsAreReadByMeaning)
{
    const std::pair<GIOErrorEnum, int> cases[] = {
        {G_IO_ERROR_PERMISSION_DENIED, EACCES},        {G_IO_ERROR_NOT_FOUND, ENOENT},
        {G_IO_ERROR_HOST_NOT_FOUND, EHOSTUNREACH},     {G_IO_ERROR_HOST_UNREACHABLE, EHOSTUNREACH},
        {G_IO_ERROR_CONNECTION_REFUSED, EHOSTUNREACH}, {G_IO_ERROR_NETWORK_UNREACHABLE, ENETUNREACH},
        {G_IO_ERROR_TIMED_OUT, ETIMEDOUT},             {G_IO_ERROR_CANCELLED, ECANCELED},
        {G_IO_ERROR_FAILED_HANDLED, ECANCELED},        {G_IO_ERROR_NOT_SUPPORTED, ENOTSUP},
        {G_IO_ERROR_FAILED, EIO},
    };
    for (const auto& [gio, number] : cases)
        EXPECT_EQ(GioMounter::errorNumber(gio), number) << gio;
    EXPECT_EQ(NetworkMount::MountError::failed(GioMounter::errorNumber(G_IO_ERROR_FAILED_HANDLED)).message(), QString())
        << "a question nobody answered is a cancel, with nothing to say";
}

// A WebDAV share of rclone's, mounted through the GVfs daemons of the
// test's own bus.
class GioShareTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        if (!GvfsSession::shared().isRunning())
            GTEST_SKIP() << GvfsSession::shared().problem().toStdString();
        temp.file(QStringLiteral("share/hello.txt"), "hello");
        if (!server.start())
            GTEST_SKIP() << "rclone serve webdav did not start (scripts/install-deps installs rclone)";
        mounter.timeout = 20;
    }

    QUrl share() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())); }

    int failure(const QUrl& url, const std::optional<QString>& user, const std::optional<QString>& password)
    {
        try {
            const QString path = test::runTask(NetworkMount::mount(url, user, password, mounter));
            mounter.unmount(path);
            return 0;
        } catch (const NetworkMount::MountError& error) {
            return error.code();
        }
    }

    test::WebDavServer server{temp / QStringLiteral("share"), QStringLiteral("u"), QStringLiteral("right pass")};
    GioMounter mounter;
};

TEST_F(GioShareTest, AShareMountsListsAndEjects)
{
    const QString path = test::runTask(NetworkMount::mount(share(), QStringLiteral("u"), QStringLiteral("right pass"), mounter));
    EXPECT_TRUE(path.startsWith(GvfsSession::shared().fuseRoot() + u'/')) << path.toStdString();
    EXPECT_EQ(QDir(path).entryList(QDir::Files), QStringList(QStringLiteral("hello.txt")));
    QFile file(path + QStringLiteral("/hello.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "hello");
    file.close();

    EXPECT_EQ(mounter.unmount(path), 0);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("/hello.txt"))) << "the FUSE path is gone with the mount";
}

TEST_F(GioShareTest, AWrongOrMissingPasswordIsARefusal)
{
    EXPECT_EQ(failure(share(), QStringLiteral("u"), QStringLiteral("wrong")), EACCES);
    EXPECT_EQ(failure(share(), QStringLiteral("u"), std::nullopt), EACCES) << "nobody is asked in its place";
    EXPECT_EQ(failure(share(), std::nullopt, std::nullopt), EACCES);
}

TEST_F(GioShareTest, AClosedPortIsAnUnreachableServer)
{
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/").arg(test::closedPort()));
    const int code = failure(closed, QStringLiteral("u"), QStringLiteral("right pass"));
    EXPECT_EQ(NetworkMount::MountError::failed(code).message(),
              QStringLiteral("The server could not be reached. Check the address and the network."))
        << code;
}

} // namespace
} // namespace tarnwick
