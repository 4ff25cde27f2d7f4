/*
 * Checks both directions between a network address and its parts: a typed address is split into
 * scheme, host, port, user and path, and such parts are joined into URL text again. Splitting
 * takes a default scheme and, if given, separate port and user texts that are weighed against
 * those in the address.
 */
#include "core/files/NetworkEndpoint.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using NetworkMount::Endpoint;

TEST(NetworkEndpointTest, AnAddressIsTakenApartWithTheKnownSchemeOrTheDefault)
{
    // The text is trimmed, the scheme lower-cased and the path percent-decoded. An unknown scheme
    // such as vnc gives way to the default while its host is kept. IPv6 brackets are dropped, and
    // a host with a space comes out empty.
    const std::pair<QString, Endpoint> cases[] = {
        {QStringLiteral(" SFTP://ann@files.example.org:2222/srv/My%20Files \n"),
         {QStringLiteral("sftp"), QStringLiteral("files.example.org"), 2222, QStringLiteral("ann"),
          QStringLiteral("/srv/My Files")}},
        {QStringLiteral("server/share"), {QStringLiteral("smb"), QStringLiteral("server"), std::nullopt, std::nullopt,
                                          QStringLiteral("/share")}},
        {QStringLiteral("vnc://10.0.0.5"), {QStringLiteral("smb"), QStringLiteral("10.0.0.5"), std::nullopt,
                                            std::nullopt, QString()}},
        {QStringLiteral("ftp://[fe80::1]:21"), {QStringLiteral("ftp"), QStringLiteral("fe80::1"), 21, std::nullopt,
                                                QString()}},
        {QStringLiteral("ftp://bad host"), {QStringLiteral("ftp"), QString(), std::nullopt, std::nullopt, QString()}},
    };
    for (const auto& [address, endpoint] : cases)
        EXPECT_EQ(Endpoint::fromAddress(address, QStringLiteral("smb")), endpoint) << address.toStdString();
}

TEST(NetworkEndpointTest, TheSheetsPortAndUserFieldsReplaceTheAddresssOnlyWhenUsable)
{
    const QString address = QStringLiteral("sftp://ann@host:2200");
    // Ports outside 1 to 65535 and texts that are no number leave the address's 2200 in place.
    for (const QString& port : {QStringLiteral("0"), QStringLiteral("65536"), QStringLiteral("abc"), QString()})
        EXPECT_EQ(Endpoint::fromAddress(address, QStringLiteral("sftp"), port, QString()).port, 2200);
    EXPECT_EQ(Endpoint::fromAddress(address, QStringLiteral("sftp"), QStringLiteral(" 445 "), QString()).port, 445);
    // A user of blanks counts as not filled in.
    EXPECT_EQ(Endpoint::fromAddress(address, QStringLiteral("sftp"), QString(), QStringLiteral("   ")).user,
              QStringLiteral("ann"));
    EXPECT_EQ(Endpoint::fromAddress(address, QStringLiteral("sftp"), QString(), QStringLiteral(" bob ")).user,
              QStringLiteral("bob"));
}

TEST(NetworkEndpointTest, TheAddressIsTheURLTextWithAPathThatStartsWithASlash)
{
    // A # inside the path has to be encoded, since a bare one would begin the URL's fragment. An
    // empty user is written without an @, and a host with colons gets its brackets back.
    const std::pair<Endpoint, QString> cases[] = {
        {{QStringLiteral("smb"), QStringLiteral("nas"), std::nullopt, std::nullopt, QStringLiteral("share")},
         QStringLiteral("smb://nas/share")},
        {{QStringLiteral("sftp"), QStringLiteral("10.0.0.5"), 2222, QStringLiteral("ann lee"),
          QStringLiteral("/My Files/a#b")},
         QStringLiteral("sftp://ann%20lee@10.0.0.5:2222/My%20Files/a%23b")},
        {{QStringLiteral("ftp"), QStringLiteral("10.0.0.5"), std::nullopt, QString(), QString()},
         QStringLiteral("ftp://10.0.0.5")},
        {{QStringLiteral("sftp"), QStringLiteral("fe80::1"), std::nullopt, std::nullopt, QString()},
         QStringLiteral("sftp://[fe80::1]")},
    };
    for (const auto& [endpoint, address] : cases)
        EXPECT_EQ(endpoint.address(), address);
}
