/*
 * Checks how an address typed for a relay becomes a WebSocket URL, and how a room's URL is built
 * on top of it. A table of typed text and expected result feeds one parameterized test, where a
 * null URL means that the address must give none. A separate test appends a room id to a finished
 * URL, with and without a path of its own.
 */
#include "remote/transfers/RelaySocketUrl.h"

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer {
namespace {

struct AddressCase {
    const char* typed;
    const char* url; // nullptr: none
};

class RelaySocketUrl : public testing::TestWithParam<AddressCase> {};

TEST_P(RelaySocketUrl, GivesTheWebSocketAddressOrNone)
{
    const AddressCase& c = GetParam();
    const std::optional<QUrl> url = relaySocketURL(QString::fromUtf8(c.typed));
    if (!c.url) {
        // The text after << is built only when the expectation fails, which is when a URL exists,
        // so an empty optional is not dereferenced.
        EXPECT_FALSE(url) << url->toString().toStdString();
        return;
    }
    // ASSERT leaves the test when there is no URL; EXPECT would go on to the dereference below.
    ASSERT_TRUE(url) << c.typed;
    EXPECT_EQ(url->toString().toStdString(), c.url);
}

// In the second row http turns into ws, port 8080 stays and both closing slashes go.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RelaySocketUrl,
    testing::Values(AddressCase{"https://relay.example.org/base", "wss://relay.example.org/base"},
                    AddressCase{"http://relay.example.org:8080//", "ws://relay.example.org:8080"},
                    AddressCase{"ws://relay.example.org/a", "ws://relay.example.org/a"},
                    AddressCase{"wss://relay.example.org", "wss://relay.example.org"},
                    AddressCase{"relay.example.org", "wss://relay.example.org"},
                    AddressCase{"relay.example.org:8443/", "wss://relay.example.org:8443"},
                    AddressCase{"  \trelay.example.org///\n", "wss://relay.example.org"},
                    AddressCase{"https://relay.example.org///", "wss://relay.example.org"},
                    // The prefix test is case-sensitive: a capital scheme is
                    // not mapped but gets "wss://" in front, and the URL
                    // parser reads it as a host followed by an empty port.
                    AddressCase{"HTTPS://x", "wss://https//x"},
                    AddressCase{"   ", nullptr},
                    AddressCase{"", nullptr},
                    AddressCase{"https://", nullptr},
                    AddressCase{"wss://", nullptr},
                    AddressCase{"https:///path", nullptr}));

TEST(RelaySocketUrlRoom, RoomPathFollowsTheRelayPath)
{
    const QString id = QStringLiteral("00112233445566778899aabbccddeeff");
    EXPECT_EQ(relayRoomURL(QUrl("wss://relay.example.org"), id).toString(),
              QStringLiteral("wss://relay.example.org/room/") + id);
    EXPECT_EQ(relayRoomURL(QUrl("ws://127.0.0.1:9000/base"), id).toString(),
              QStringLiteral("ws://127.0.0.1:9000/base/room/") + id);
}

} // namespace
} // namespace tarnwick::DirectTransfer
