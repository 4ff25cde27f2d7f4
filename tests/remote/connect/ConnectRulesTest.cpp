#include "remote/connect/ConnectRules.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using ConnectRules::Form;
using NetworkMount::Endpoint;

TEST(ConnectRules, TheFormsPortAndUserFieldsCountOnlyForServersThatSignIn)
{
    const struct {
        Form form;
        Endpoint want;
    } cases[] = {
        // Ports outside 1 to 65535, and letters, leave the server field's.
        {{"sftp", "h:2222", "", "0"}, {"sftp", "h", 2222, std::nullopt, ""}},
        {{"sftp", "h:2222", "", "65536"}, {"sftp", "h", 2222, std::nullopt, ""}},
        {{"sftp", "h:2222", "", "ssh"}, {"sftp", "h", 2222, std::nullopt, ""}},
        {{"sftp", "h", "", "0"}, {"sftp", "h", std::nullopt, std::nullopt, ""}},
        {{"sftp", "h:2222", "", " 22 "}, {"sftp", "h", 22, std::nullopt, ""}},
        {{"ftp", "h", "", "+2121"}, {"ftp", "h", 2121, std::nullopt, ""}},
        {{"ftps", "bob@h/pub", " ann ", ""}, {"ftps", "h", std::nullopt, QStringLiteral("ann"), "/pub"}},
        {{"ftps", "bob@h/pub", "  ", ""}, {"ftps", "h", std::nullopt, QStringLiteral("bob"), "/pub"}},
        // A share takes user and port from the server field alone.
        {{"smb", "nas/media", "ann", "139"}, {"smb", "nas", std::nullopt, std::nullopt, "/media"}},
        {{"smb", "bob@nas:1445/media", "ann", "139"}, {"smb", "nas", 1445, QStringLiteral("bob"), "/media"}},
        {{"smb", "  ", "", ""}, {"smb", "", std::nullopt, std::nullopt, ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectRules::formEndpoint(c.form), c.want) << c.form.hostText.toStdString() << " / "
                                                             << c.form.portText.toStdString();
}

TEST(ConnectRules, FillingSplitsSignInServersAndWritesSharesIntoTheServerField)
{
    const Form before{"smb", "old", "kept user", "kept port"};
    const Endpoint endpoint{"sftp", "h", 2222, QStringLiteral("ann"), "/srv"};
    EXPECT_EQ(ConnectRules::filled(before, endpoint, "sftp"), (Form{"sftp", "h/srv", "ann", "2222"}));
    EXPECT_EQ(ConnectRules::filled(before, Endpoint{"ftp", "h", std::nullopt, std::nullopt, ""}, "ftp"),
              (Form{"ftp", "h", "", ""}));
    EXPECT_EQ(ConnectRules::filled(before, endpoint, "smb"), (Form{"smb", "ann@h:2222/srv", "kept user", "kept port"}));
    EXPECT_EQ(ConnectRules::filled(before, Endpoint{"afp", "mac", std::nullopt, std::nullopt, "/vol"}, "afp"),
              (Form{"afp", "mac/vol", "kept user", "kept port"}));
}

TEST(ConnectRules, ATypedSchemeSelectsItsRowAndPlainWebDavBecomesTheSecureOne)
{
    const std::pair<const char*, const char*> typed[] = {
        {"sftp", "sftp"}, {"smb", "smb"}, {"https", "https"}, {"webdav", "https"}, {"http", "https"}, {"cifs", "cifs"},
    };
    for (const auto& [scheme, want] : typed)
        EXPECT_EQ(ConnectRules::adoptedScheme(scheme), want) << scheme;
    // A picked address is not rewritten: a scheme without a row keeps the
    // current one.
    const std::tuple<const char*, const char*, const char*> picked[] = {
        {"afp", "smb", "afp"}, {"http", "sftp", "sftp"}, {"webdav", "smb", "smb"}, {"cifs", "ftp", "ftp"},
    };
    for (const auto& [scheme, current, want] : picked)
        EXPECT_EQ(ConnectRules::pickedScheme(scheme, current), want) << scheme << " over " << current;
}

TEST(ConnectRules, SummariesNameTheKindUserAndPort)
{
    const std::pair<Endpoint, const char*> cases[] = {
        {{"sftp", "", 22, QStringLiteral("ann"), ""}, "Incomplete address · click to finish"},
        {{"sftp", "h", 2222, QStringLiteral("ann"), "/srv"}, "SFTP · as ann · port 2222"},
        {{"https", "dav.example", std::nullopt, std::nullopt, ""}, "WebDAV"},
        {{"cifs", "nas", 445, std::nullopt, ""}, "CIFS · port 445"},
        {{"ftp", "h", std::nullopt, QStringLiteral("bob"), ""}, "FTP · as bob"},
    };
    for (const auto& [endpoint, want] : cases)
        EXPECT_EQ(ConnectRules::summary(endpoint), QString::fromUtf8(want)) << want;
}

TEST(ConnectRules, AnnouncedServersWithoutADotAreAddressedInTheLocalDomain)
{
    const struct {
        NetworkBrowser::Server server;
        const char* want;
    } cases[] = {
        {{"Studio Mac", "smb", std::nullopt}, "smb://Studio-Mac.local"},
        {{"Studio Mac", "afp", QStringLiteral("studio")}, "afp://studio.local"},
        {{"Studio Mac", "smb", QStringLiteral("studio.local")}, "smb://studio.local"},
        {{"nas.office", "nfs", std::nullopt}, "nfs://nas.office"},
        {{"dav box", "http", QStringLiteral("10.0.0.5")}, "http://10.0.0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectRules::address(c.server), c.want) << c.want;
}

} // namespace
} // namespace tarnwick
