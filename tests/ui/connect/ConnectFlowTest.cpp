#include "ui/connect/ConnectModelFixture.h"

#include "core/files/ServerDisk.h"
#include "platform/files/NativePath.h"
#include "platform/secrets/SecretStore.h"
#include "remote/mounts/GioMounter.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerPasswords.h"
#include "support/FtpServer.h"
#include "support/GvfsSession.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "support/SshServer.h"
#include "support/WebDavServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// While one lives the Secret Service has no default collection, so every
// write of a new item is refused; reads of stored items still work.
class NoDefaultCollection {
public:
    NoDefaultCollection()
        : bus_(QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                             QStringLiteral("connect-flow-alias")))
    {
        const QDBusMessage read = bus_.call(service(QStringLiteral("ReadAlias")) << QStringLiteral("default"));
        if (read.type() == QDBusMessage::ReplyMessage && !read.arguments().isEmpty())
            before_ = qvariant_cast<QDBusObjectPath>(read.arguments().first()).path();
        set(QStringLiteral("/"));
    }
    ~NoDefaultCollection()
    {
        set(before_);
        QDBusConnection::disconnectFromBus(QStringLiteral("connect-flow-alias"));
    }
    bool removed() const { return !before_.isEmpty() && before_ != u"/"; }

private:
    static QDBusMessage service(const QString& method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                              QStringLiteral("/org/freedesktop/secrets"),
                                              QStringLiteral("org.freedesktop.Secret.Service"), method);
    }
    void set(const QString& path)
    {
        if (!path.isEmpty())
            bus_.call(service(QStringLiteral("SetAlias")) << QStringLiteral("default")
                                                          << QVariant::fromValue(QDBusObjectPath(path)));
    }

    QDBusConnection bus_;
    QString before_;
};

// Both connections against real servers: sshd, pyftpdlib, an rclone WebDAV
// share under GVfs and gnome-keyring, with the panes and tool tabs of a real
// application state.
class ConnectFlowTest : public ConnectModelTest {
protected:
    void TearDown() override
    {
        for (const SFTPClient& client : sftpClients)
            client.closeSharedConnection();
    }

    void closeLater(const QString& host, int port, const QString& user)
    {
        SFTPClient client;
        client.host = host;
        client.port = port;
        client.user = user;
        sftpClients.push_back(client);
    }

    std::optional<QString> keychain(const NetworkMount::Endpoint& endpoint)
    {
        const ServerPasswords::Item item =
            ServerPasswords::keychainQuery(endpoint.host, *endpoint.user, endpoint.scheme, endpoint.port);
        const std::optional<QByteArray> secret = runTask(SecretStore::read(item.service, item.account));
        return secret ? std::optional(QString::fromUtf8(*secret)) : std::nullopt;
    }

    static bool secretServiceRunning() { return SecretServiceSession::shared().isRunning(); }

    std::vector<SFTPClient> sftpClients;
};

TEST_F(ConnectFlowTest, AnSftpAddressWithAPasswordSignsInWithItAndRecordsNone)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    closeLater(QStringLiteral("127.0.0.1"), server.port(), SshServer::passwordUser());
    show(leftTab(), QStringLiteral("left start"));
    TabModel& noted = leftTab();
    ConnectServerModel& sheet = makeModel();
    const QString secret = QString::fromUtf8(QUrl::toPercentEncoding(SshServer::password()));
    sheet.setAddress(QStringLiteral("sftp://%1:%2@127.0.0.1:%3").arg(SshServer::passwordUser(), secret).arg(server.port()));
    QCoro::Task<> connectingNow = sheet.connectFromAddress();
    // The result opens in the tab active when the connection started.
    state().setActiveSide(PaneSide::right);
    const QUrl right = state().pane(PaneSide::right).activeTab()->url();
    run(std::move(connectingNow));

    ASSERT_EQ(sheet.errorText(), std::nullopt);
    const QString bare = QStringLiteral("sftp://%1@127.0.0.1:%2").arg(SshServer::passwordUser()).arg(server.port());
    EXPECT_EQ(stored(NetworkMount::kRecentsKey), QStringList{bare});
    EXPECT_EQ(sheet.recents(), QStringList{bare});
    const QList<std::pair<ServerDisk, QUrl>> saved = ServerDisk::savedServers();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(noted.url(), saved.front().second);
    EXPECT_EQ(state().pane(PaneSide::right).activeTab()->url(), right);
    EXPECT_EQ(dismissed->count(), 1);
    EXPECT_FALSE(sheet.connecting());
    QFile file(localPath(saved.front().second));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(SshServer::password().toUtf8()));
    defaults.flush();
    QFile settings(temp / "defaults.json");
    if (settings.open(QIODevice::ReadOnly)) {
        const QByteArray written = settings.readAll();
        EXPECT_FALSE(written.contains(secret.toUtf8()));
        EXPECT_FALSE(written.contains(SshServer::password().toUtf8()));
    }
}

TEST_F(ConnectFlowTest, AWrongPasswordInTheAddressIsTheServersErrorAndNothingIsRecorded)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    ConnectServerModel& sheet = makeModel();
    sheet.setAddress(QStringLiteral("sftp://%1:wrong@127.0.0.1:%2").arg(SshServer::passwordUser()).arg(server.port()));
    run(sheet.connectFromAddress());
    ASSERT_TRUE(sheet.errorText());
    EXPECT_FALSE(sheet.errorText()->contains(QStringLiteral("wrong"))) << sheet.errorText()->toStdString();
    EXPECT_FALSE(sheet.connecting());
    EXPECT_EQ(sheet.certProblem(), std::nullopt);
    EXPECT_TRUE(stored(NetworkMount::kRecentsKey).isEmpty());
    EXPECT_EQ(dismissed->count(), 0);
}

TEST_F(ConnectFlowTest, AFormConnectionInAToolTabOpensInItsSourceTabAndSavesAFavouritesPassword)
{
    if (!secretServiceRunning())
        GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
    const QString root = temp.folder(QStringLiteral("ftp-root"));
    FtpServer ftp(temp, root, {});
    ASSERT_NE(ftp.port(), 0);
    show(leftTab(), QStringLiteral("left start"));
    TabModel* source = &leftTab();
    ToolTab* tool = openToolTab();
    ASSERT_TRUE(tool);
    ASSERT_EQ(tool->sourceTab(), source);
    ConnectServerModel& sheet = makeModel(tool);
    sheet.setScheme(QStringLiteral("ftp"));
    sheet.setHostText(QStringLiteral("127.0.0.1"));
    sheet.setPortText(QString::number(ftp.port()));
    sheet.setUserText(QStringLiteral("ann"));
    const NetworkMount::Endpoint endpoint = sheet.formEndpoint();
    // A favourite starred elsewhere, without its password.
    NetworkMount::addFavourite(endpoint.address(), defaults);
    ConnectServerModel& form = makeModel(tool);
    form.setScheme(QStringLiteral("ftp"));
    form.setHostText(QStringLiteral("127.0.0.1"));
    form.setPortText(QString::number(ftp.port()));
    form.setUserText(QStringLiteral("ann"));
    form.setPasswordText(QStringLiteral("secret"));
    run(form.connectFromForm());

    ASSERT_EQ(form.errorText(), std::nullopt);
    EXPECT_EQ(form.passwordText(), QString()) << "the password lives on only in the Secret Service";
    EXPECT_EQ(keychain(endpoint), QStringLiteral("secret"));
    for (const PaneSide side : PaneSide::allCases)
        for (TabModel* tab : state().pane(side).tabs())
            EXPECT_FALSE(tab->toolTab()) << "the tool tab closed";
    const QList<std::pair<ServerDisk, QUrl>> saved = ServerDisk::savedServers();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(state().pane(PaneSide::left).activeTab(), source);
    EXPECT_EQ(source->url(), saved.front().second);
    EXPECT_EQ(dismissed->count(), 0) << "the sheet went with its tab";
    EXPECT_FALSE(form.connecting());

    // Picking the favourite later brings its password back; another server
    // without one leaves the field empty.
    ConnectServerModel& again = makeModel();
    run(again.pickAddress(endpoint.address()));
    EXPECT_EQ(again.scheme(), QStringLiteral("ftp"));
    EXPECT_EQ(again.userText(), QStringLiteral("ann"));
    EXPECT_EQ(again.portText(), QString::number(ftp.port()));
    EXPECT_EQ(again.passwordText(), QStringLiteral("secret"));
    again.setPasswordText(QStringLiteral("typed"));
    run(again.pickAddress(QStringLiteral("ftp://bob@127.0.0.1:%1").arg(ftp.port())));
    EXPECT_EQ(again.passwordText(), QString());
}

TEST_F(ConnectFlowTest, AServerThatIsNoFavouriteLeavesTheSecretServiceAlone)
{
    if (!secretServiceRunning())
        GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
    const QString root = temp.folder(QStringLiteral("ftp-root"));
    FtpServer ftp(temp, root, {});
    ASSERT_NE(ftp.port(), 0);
    ConnectServerModel& form = makeModel();
    form.setHostText(QStringLiteral("ftp://ann@127.0.0.1:%1").arg(ftp.port()));
    form.setPasswordText(QStringLiteral("secret"));
    run(form.connectFromForm());
    ASSERT_EQ(form.errorText(), std::nullopt);
    EXPECT_EQ(keychain(form.formEndpoint()), std::nullopt);
    EXPECT_EQ(dismissed->count(), 1) << "the modal sheet closes";
    EXPECT_EQ(leftTab().url(), ServerDisk::savedServers().value(0).second);
}

TEST_F(ConnectFlowTest, TheStarStoresAndForgetsTheFavouritesPassword)
{
    if (!secretServiceRunning())
        GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
    ConnectServerModel& form = makeModel();
    form.setHostText(QStringLiteral("sftp://ann@files.example:2222/srv"));
    form.setPasswordText(QStringLiteral("pässword"));
    const NetworkMount::Endpoint endpoint = form.formEndpoint();
    run(form.toggleFavourite());
    EXPECT_EQ(form.favourites(), QStringList{QStringLiteral("sftp://ann@files.example:2222/srv")});
    EXPECT_EQ(keychain(endpoint), QStringLiteral("pässword"));
    EXPECT_EQ(state().notice(), std::nullopt);

    // Starring again takes the favourite and its password away.
    run(form.toggleFavourite());
    EXPECT_TRUE(form.favourites().isEmpty());
    EXPECT_EQ(keychain(endpoint), std::nullopt);

    // An item left behind (the dialog's minus keeps it) is replaced, not
    // doubled, by the next star.
    run(form.toggleFavourite());
    form.setSelected(endpoint.address());
    form.removeSelectedFavourite();
    EXPECT_EQ(keychain(endpoint), QStringLiteral("pässword"));
    form.setPasswordText(QStringLiteral("second"));
    run(form.toggleFavourite());
    EXPECT_EQ(keychain(endpoint), QStringLiteral("second"));
    run(form.forgetFavourite(QStringLiteral("sftp://ann@files.example:2222/srv")));
    EXPECT_TRUE(form.favourites().isEmpty());
    EXPECT_EQ(keychain(endpoint), std::nullopt);
}

TEST_F(ConnectFlowTest, AFailedPasswordWriteSaysSoAndTheStarStays)
{
    if (!secretServiceRunning())
        GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
    ConnectServerModel& form = makeModel();
    form.setHostText(QStringLiteral("sftp://ann@files.example/srv"));
    form.setPasswordText(QStringLiteral("secret"));
    // A keyring that has stored something has its collection made; one
    // without a default collection then has nowhere to put a new item.
    ASSERT_TRUE(runTask(SecretStore::write(QStringLiteral("Tarnwick test"), QStringLiteral("before"), "first")));
    {
        const NoDefaultCollection refusing;
        ASSERT_TRUE(refusing.removed());
        run(form.toggleFavourite());
    }
    ASSERT_TRUE(runTask(SecretStore::write(QStringLiteral("Tarnwick test"), QStringLiteral("after"), "back")))
        << "the Secret Service takes writes again";
    EXPECT_EQ(form.favourites(), QStringList{QStringLiteral("sftp://ann@files.example/srv")});
    EXPECT_EQ(keychain(form.formEndpoint()), std::nullopt);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, QStringLiteral("The password for files.example wasn't saved."));
    EXPECT_FALSE(state().notice()->title.contains(QStringLiteral("secret")));
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_FALSE(state().notice()->action) << "nothing to answer";
}

// A WebDAV share of rclone's, mounted through the GVfs daemons of the
// test's own bus by both connections.
TEST_F(ConnectFlowTest, AWebDavShareMountsFromAnAddressWithItsPasswordAndIsRecordedWithout)
{
    if (!GvfsSession::shared().isRunning())
        GTEST_SKIP() << GvfsSession::shared().problem().toStdString();
    temp.file(QStringLiteral("share/hello.txt"), "hello");
    WebDavServer server(temp / QStringLiteral("share"), QStringLiteral("u"), QStringLiteral("right pass"));
    if (!server.start())
        GTEST_SKIP() << "rclone serve webdav did not start (scripts/install-deps installs rclone)";
    auto gio = std::make_shared<GioMounter>();
    gio->timeout = 20;
    ConnectServerModel sheet(state(), ConnectServerModel::Services{gio, {}, nullptr});

    // The form sends no password for a share: the server refuses.
    sheet.setScheme(QStringLiteral("http"));
    sheet.setHostText(QStringLiteral("u@127.0.0.1:%1").arg(server.port()));
    run(sheet.connectFromForm());
    EXPECT_EQ(sheet.errorText(), QStringLiteral("The server refused those credentials."));
    EXPECT_FALSE(sheet.connecting());

    sheet.setAddress(QStringLiteral("http://u:right%20pass@127.0.0.1:%1/").arg(server.port()));
    run(sheet.connectFromAddress());
    ASSERT_EQ(sheet.errorText(), std::nullopt);
    const QString mounted = localPath(leftTab().url());
    EXPECT_TRUE(QFile::exists(mounted + QStringLiteral("/hello.txt"))) << mounted.toStdString();
    EXPECT_EQ(stored(NetworkMount::kRecentsKey),
              QStringList{QStringLiteral("http://u@127.0.0.1:%1/").arg(server.port())});
    leftTab().navigate(fileURL(temp.path()));
    EXPECT_EQ(gio->unmount(mounted), 0);
}

} // namespace
} // namespace tarnwick::test
