#include "remote/google/LoopbackRedirect.h"

#include "support/EventLoop.h"

#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// A raw client: connects from `from`, sends `request` and reads until the
// listener hangs up.
struct RawClient {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

    RawClient(const LoopbackRedirect& redirect, const QByteArray& request,
              const QHostAddress& from = QHostAddress(QHostAddress::LocalHost))
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, [this] { closed = true; });
        // Binding before connecting fixes the source address, which is what the listener sees as
        // the peer.
        socket.bind(from);
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), redirect.redirectURI().port());
        // The request is captured by value, since the caller's temporary is gone by the time the
        // connection stands.
        QObject::connect(&socket, &QTcpSocket::connected, [this, request] { socket.write(request); });
    }

    bool finish() { return spinUntil([this] { return closed; }); }
};

class LoopbackRedirectTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(redirect.listen()); }

    LoopbackRedirect redirect;
    QSignalSpy received{&redirect, &LoopbackRedirect::received};
};

TEST_F(LoopbackRedirectTest, TheRedirectURIIsTheLoopbackAddressAndItsPort)
{
    const QUrl uri = redirect.redirectURI();
    EXPECT_EQ(uri.toString(), u"http://127.0.0.1:%1"_s.arg(uri.port()));
    EXPECT_GT(uri.port(), 0);
}

TEST_F(LoopbackRedirectTest, TheFirstGetOfTheRootIsTheCallbackAndEndsTheListening)
{
    // Neither another path nor another method uses up the one callback: both get a 404 and the
    // listening goes on.
    RawClient favicon(redirect, "GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(favicon.finish());
    EXPECT_TRUE(favicon.received.startsWith("HTTP/1.1 404 ")) << favicon.received.constData();
    RawClient post(redirect, "POST /?code=c HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(post.finish());
    EXPECT_TRUE(post.received.startsWith("HTTP/1.1 404 "));
    EXPECT_EQ(received.count(), 0);

    RawClient early(redirect, "GET /?code=second"); // open, its head still to come
    RawClient callback(redirect, "GET /?code=4%2F0A&state=S HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(callback.finish());
    EXPECT_TRUE(callback.received.startsWith("HTTP/1.1 200 OK\r\n")) << callback.received.constData();
    EXPECT_TRUE(callback.received.contains("You can close this tab"));
    ASSERT_EQ(received.count(), 1);
    const QUrl url = received[0][0].toUrl();
    // The escaped slash stays %2F, so the query is passed on as it came.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), redirect.redirectURI().toString() + u"/?code=4%2F0A&state=S"_s);
    EXPECT_FALSE(redirect.isListening());

    // This connection was opened before the callback came and outlives the listening; the late end
    // of its head gets an answer but no signal.
    early.socket.write(" HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(early.finish());
    EXPECT_TRUE(early.received.startsWith("HTTP/1.1 404 ")) << "a second callback is ignored";
    EXPECT_EQ(received.count(), 1);
}

TEST_F(LoopbackRedirectTest, APeerAtAnotherLoopbackAddressIsCutOffUnanswered)
{
    // The request itself would be a valid callback, so only the source address can be what turns
    // it away.
    RawClient stranger(redirect, "GET /?code=c&state=S HTTP/1.1\r\n\r\n", QHostAddress(u"127.0.0.2"_s));
    ASSERT_TRUE(stranger.finish());
    EXPECT_EQ(stranger.received, QByteArray());
    EXPECT_EQ(received.count(), 0);
    EXPECT_TRUE(redirect.isListening());
}

TEST_F(LoopbackRedirectTest, AnOverlongRequestHeadIsRefused)
{
    // The padding alone is as long as the limit, so the text around it takes the head past it.
    RawClient huge(redirect, "GET /?code=" + QByteArray(LoopbackRedirect::kRequestLimit, 'x') + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(huge.finish());
    EXPECT_TRUE(huge.received.startsWith("HTTP/1.1 431 ")) << huge.received.left(40).constData();
    EXPECT_EQ(received.count(), 0);
}

} // namespace
} // namespace tarnwick::test
