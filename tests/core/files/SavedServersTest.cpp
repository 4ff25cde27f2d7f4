/*
 * Checks how a server is kept as a file: which endpoints qualify, how the address turns into the
 * file's name, and how a trusted certificate pin survives later saves. Because the name comes from
 * the address, saving the same server again meets its earlier file, and a pin stored there can be
 * found from a server that has none. The last test goes the other way, from a path at or behind
 * the saved file to the address on the server. The tests write into a temporary home.
 */
#include "core/files/ServerDisk.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Gives empty bytes when the file cannot be opened; parsed as JSON they yield an object without
// keys, so a comparison of the keys fails instead of crashing.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pins differ in both key and fingerprint, so neither can pass for the other.
const CertificatePin kOldPin{QStringLiteral("old-key"), QStringLiteral("AA:AA")};
const CertificatePin kNewPin{QStringLiteral("new-key"), QStringLiteral("BB:BB")};

class SavedServersTest : public TempHomeTest {};

} // namespace

TEST_F(SavedServersTest, AServersFileNameIsItsAddressMadeSafeForAFileName)
{
    // The :// after the scheme becomes a space, and later colons and slashes become underscores:
    // fe80::1 ends up as [fe80__1]. The paths "srv" and "/srv" give the same name and so share one
    // file.
    const std::pair<ServerDisk, QString> cases[] = {
        {{"sftp", "10.0.0.5", 2222, std::nullopt, "/srv/files", std::nullopt},
         "sftp 10.0.0.5_2222_srv_files.vlserver"},
        {{"sftp", "10.0.0.5", 2222, QStringLiteral("ann"), "/srv/files", std::nullopt},
         "sftp ann@10.0.0.5_2222_srv_files.vlserver"},
        {{"ftp", "10.0.0.5", std::nullopt, std::nullopt, "", std::nullopt}, "ftp 10.0.0.5.vlserver"},
        {{"ftp", "10.0.0.5", std::nullopt, std::nullopt, "srv", std::nullopt}, "ftp 10.0.0.5_srv.vlserver"},
        {{"ftp", "10.0.0.5", std::nullopt, std::nullopt, "/srv", std::nullopt}, "ftp 10.0.0.5_srv.vlserver"},
        {{"sftp", "fe80::1", std::nullopt, std::nullopt, "", std::nullopt}, "sftp [fe80__1].vlserver"},
    };
    for (const auto& [disk, name] : cases)
        EXPECT_EQ(disk.fileName(), name);
}

TEST_F(SavedServersTest, SavingKeepsAPinTheFileHadReplacesItWithItsOwnAndReplacesADamagedFile)
{
    ServerDisk disk{"ftps", "files.example.org", std::nullopt, QStringLiteral("ann"), "", kOldPin};
    const QUrl saved = disk.save();
    const QString path = localPath(saved);
    EXPECT_EQ(path, ServerDisk::serversFolder() + QStringLiteral("/ftps ann@files.example.org.vlserver"));
    ASSERT_EQ(ServerDisk::load(saved), disk);

    // Without a pin of its own, the server takes over the one in the file it is about to replace.
    disk.trusted.reset();
    disk.save();
    EXPECT_EQ(ServerDisk::load(saved)->trusted, kOldPin) << "saving after a new sign-in drops the trusted pin";

    disk.trusted = kNewPin;
    disk.save();
    EXPECT_EQ(ServerDisk::load(saved)->trusted, kNewPin) << "the load cache kept the old file";

    // This write goes around save(), so load() may still remember the new pin. The next save must
    // look at the file itself, find no pin it can read, and write none.
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{ not json");
    damaged.close();
    disk.trusted.reset();
    disk.save();
    const QJsonObject written = QJsonDocument::fromJson(contentOf(path)).object();
    // QJsonObject lists its keys sorted. Neither "port" nor "trusted" is there, as unset fields
    // are left out.
    EXPECT_EQ(written.keys(), (QStringList{"host", "path", "scheme", "user"}));
    EXPECT_EQ(ServerDisk::load(saved), disk);
}

TEST_F(SavedServersTest, TheSavedPinFillsInOnlyWhereAServerHasNone)
{
    const ServerDisk bare{"ftps", "h.example.org", 990, std::nullopt, "", std::nullopt};
    EXPECT_EQ(bare.withSavedPin(), bare) << "without a saved file nothing changes";

    // Only the pin differs from the bare server, so both lead to the same file name.
    ServerDisk pinned = bare;
    pinned.trusted = kOldPin;
    pinned.save();
    EXPECT_EQ(bare.withSavedPin().trusted, kOldPin);
    ServerDisk own = bare;
    own.trusted = kNewPin;
    EXPECT_EQ(own.withSavedPin().trusted, kNewPin);
}

TEST_F(SavedServersTest, OnlyFtpFtpsAndSftpEndpointsWithAHostAreSavedServers)
{
    using NetworkMount::Endpoint;
    // The scheme is compared exactly: "SFTP" is refused here, while Endpoint::fromAddress
    // lower-cases what was typed. A port and a user do not make up for an empty host.
    EXPECT_FALSE(ServerDisk::fromEndpoint({"smb", "nas", std::nullopt, std::nullopt, "/share"}));
    EXPECT_FALSE(ServerDisk::fromEndpoint({"webdav", "nas", std::nullopt, std::nullopt, ""}));
    EXPECT_FALSE(ServerDisk::fromEndpoint({"sftp", "", 22, QStringLiteral("ann"), ""}));
    EXPECT_FALSE(ServerDisk::fromEndpoint({"SFTP", "h", std::nullopt, std::nullopt, ""}));
    // An empty user becomes no user and the path "/" becomes empty, so equal servers compare
    // equal.
    EXPECT_EQ(ServerDisk::fromEndpoint({"sftp", "h", 2222, QString(), "/"}),
              (ServerDisk{"sftp", "h", 2222, std::nullopt, "", std::nullopt}));
    EXPECT_EQ(ServerDisk::fromEndpoint({"ftp", "h", std::nullopt, QStringLiteral("ann"), "/pub"}),
              (ServerDisk{"ftp", "h", std::nullopt, QStringLiteral("ann"), "/pub", std::nullopt}));
}

TEST_F(SavedServersTest, AnAddressIsTheServersOwnWithTheEncodedPathBehindTheFile)
{
    const QUrl file = ServerDisk{"sftp", "127.0.0.1", 2222, std::nullopt, "/home/ann", std::nullopt}.save();
    EXPECT_EQ(ServerBrowser::address(file), QStringLiteral("sftp://127.0.0.1:2222/home/ann"));
    QUrl inside = file;
    inside.setPath(file.path() + QStringLiteral("/My Files/a#b.txt"));
    EXPECT_EQ(ServerBrowser::address(inside), QStringLiteral("sftp://127.0.0.1:2222/home/ann/My%20Files/a%23b.txt"));
    // The byte E9 alone is not valid UTF-8. The path is built from bytes, and the address must
    // carry that byte as %E9 instead of a replacement character.
    EXPECT_EQ(ServerBrowser::address(fileURL(nativePath(file) + "/caf\xe9")),
              QStringLiteral("sftp://127.0.0.1:2222/home/ann/caf%E9"));
}
