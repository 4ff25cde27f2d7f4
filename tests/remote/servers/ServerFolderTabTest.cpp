/*
 * Lists server folders the way a pane does, from a tab through the installed folder source to a
 * real SSH or FTP server on this machine. The fixture installs that source for the whole program
 * and takes it out afterwards. Each case saves a server, opens a tab on its URL, waits for loading
 * to end and compares names and error text. A case is skipped where its SSH server or secret
 * service can't run.
 */
#include "core/files/ServerDisk.h"
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/secrets/SecretStore.h"
#include "remote/servers/FolderSourceWithServers.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerPasswords.h"
#include "support/EventLoop.h"
#include "support/FtpServer.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "support/SshServer.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

void write(const QString& path, const QByteArray& content)
{
    // A failed assertion leaves only this helper, not the calling test. The file is closed when
    // the object goes out of scope.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Tabs list folders through the program's folder source.
class ServerFolderTabTest : public TempHomeTest {
protected:
    ServerFolderTabTest() { FolderSource::install(std::make_shared<const ServerBrowser::FolderSourceWithServers>()); }
    ~ServerFolderTabTest() override
    {
        // Has to come first, while the source is still installed.
        deliverListings();
        FolderSource::install(nullptr);
    }

    // Serves the event loop until the tab has loaded, for at most 30 seconds. The error is
    // overwritten on each call, also with nothing, so one variable can serve several calls. The
    // names are sorted so that tests don't depend on the tab's own order.
    static QStringList listedNames(const QUrl& folder, std::optional<QString>* error = nullptr)
    {
        TabModel tab(folder);
        EXPECT_TRUE(spinUntil([&] { return !tab.isLoading(); }, std::chrono::seconds(30)));
        if (error)
            *error = tab.errorText();
        QStringList names;
        for (const FileItem& item : tab.items())
            names.append(item.name);
        names.sort();
        return names;
    }
};

} // namespace

TEST_F(ServerFolderTabTest, ATabListsAFolderOfAnSftpServer)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    write(server.home() + QStringLiteral("/shown.txt"), "in the pane");
    temp.folder(QStringLiteral("home/Folder/inner"));
    // Logs in as the account that runs the test.
    const passwd* entry = ::getpwuid(::geteuid());
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), QString::fromLocal8Bit(entry->pw_name), server.home(),
                          std::nullopt};
    const QUrl file = disk.save();

    std::optional<QString> error;
    // Dot files are listed as well. The sort goes by character code, which puts "Folder" before
    // "shown.txt".
    EXPECT_EQ(listedNames(file, &error), (QStringList{".ssh", "Folder", "shown.txt"}));
    EXPECT_FALSE(error) << error.value_or(QString()).toStdString();
    EXPECT_EQ(listedNames(fileURL(localPath(file) + QStringLiteral("/Folder"))), QStringList{"inner"});

    // An absent folder gives no names, just as an empty one does. Only the error text tells them
    // apart.
    const QStringList missing = listedNames(fileURL(localPath(file) + QStringLiteral("/Absent")), &error);
    EXPECT_TRUE(missing.isEmpty());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"isn’t on the server")) << error->toStdString();

    // A new client can close the connection that the tab's listing opened, because host, port and
    // user are enough to find it.
    SFTPClient client;
    client.host = disk.host;
    client.port = disk.port;
    client.user = disk.user;
    client.closeSharedConnection();
}

TEST_F(ServerFolderTabTest, ATabListsAnFtpServerWithThePasswordFromTheSecretService)
{
    const SecretServiceSession& session = SecretServiceSession::shared();
    if (!session.isRunning())
        GTEST_SKIP() << session.problem().toStdString();
    const QString root = temp.folder(QStringLiteral("ftp-root"));
    write(root + QStringLiteral("/report.pdf"), "%PDF");
    FtpServer ftp(temp, root, {});
    ASSERT_NE(ftp.port(), 0);
    const ServerDisk disk{"ftp", "127.0.0.1", ftp.port(), QStringLiteral("ann"), "", std::nullopt};
    // The item has to be named from the same host, user, scheme and port as the saved server, or
    // the connection wouldn't find the password.
    const auto item = ServerPasswords::keychainQuery(disk.host, *disk.user, disk.scheme, disk.port);
    ASSERT_TRUE(runTask(SecretStore::write(item.service, item.account, "secret")));
    const QUrl file = disk.save();

    std::optional<QString> error;
    EXPECT_EQ(listedNames(file, &error), QStringList{"report.pdf"});
    EXPECT_FALSE(error) << error.value_or(QString()).toStdString();
    EXPECT_FALSE(ftp.commands().contains(u"secret")) << "the password reached the server's command log";
}
