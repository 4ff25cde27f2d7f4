/*
 * Checks how a server's TLS certificate is read with the openssl tool. The first cases take the
 * steps one by one on fixed text: building the arguments, parsing the decoded output, cutting out
 * a PEM block and writing the summary. The live cases then run the whole read against local
 * servers and compare the result with the certificate made for that server, or with the error of a
 * server that stays silent.
 */
#include "remote/servers/ServerCertificate.h"
#include "remote/servers/RemoteError.h"
#include "support/TlsServers.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

const QString kOpenssl = QStringLiteral("/usr/bin/openssl");

// What `openssl x509 -noout -subject -issuer -startdate -enddate
// -fingerprint -sha256 -pubkey` prints, with a public key of four bytes.
QString decoderOutput(const QString& keyBody = QStringLiteral("AAECAw=="))
{
    // The lines are uneven on purpose: an upper-case label, blanks at both ends of a value, one
    // CRLF ending and a lower-case fingerprint. A parser that expects exact spelling would fail on
    // them. The key body is a parameter so that a test can damage it alone.
    return QStringLiteral("SUBJECT=   CN = files.example  \n"
                          "issuer=CN = files.example\r\n"
                          "notBefore=Dec  1 10:00:00 2026 GMT\n"
                          "notAfter=Dec  1 10:00:00 2027 GMT\n"
                          "sha256 Fingerprint=ab:cd:ef\n"
                          "-----BEGIN PUBLIC KEY-----\n%1\n-----END PUBLIC KEY-----\n")
        .arg(keyBody);
}

} // namespace

TEST(ServerCertificateTest, ClientArgumentsBracketIPv6AndNameOnlyHostsThatStartWithALetter)
{
    struct Case {
        QString host;
        int port;
        bool implicitTLS;
        QStringList arguments;
    };
    const Case cases[] = {
        {"10.0.0.5", 21, false, {"s_client", "-connect", "10.0.0.5:21", "-starttls", "ftp"}},
        {"files.example", 990, true, {"s_client", "-connect", "files.example:990", "-servername", "files.example"}},
        {"::1", 2121, false, {"s_client", "-connect", "[::1]:2121", "-starttls", "ftp"}},
        // A host that looks like an option only ever stands joined to its port.
        {"-proxy", 21, false, {"s_client", "-connect", "-proxy:21", "-starttls", "ftp"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerCertificate::clientArguments(c.host, c.port, c.implicitTLS), c.arguments) << c.host.toStdString();
}

TEST(ServerCertificateTest, ParseUpperCasesTheFingerprintTrimsBlanksAndHashesTheKey)
{
    const std::optional<ServerCertificate> parsed = ServerCertificate::parse(decoderOutput());
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->subject, "CN = files.example");
    EXPECT_EQ(parsed->issuer, "CN = files.example");
    EXPECT_EQ(parsed->notBefore, "Dec  1 10:00:00 2026 GMT");
    EXPECT_EQ(parsed->fingerprint, "AB:CD:EF");
    // SHA-256 of the bytes 00 01 02 03.
    EXPECT_EQ(parsed->pinKey, "BU7ewdAhH2JP7Qy8qdT5QAsOSRxDdCryxbCr6/DJkNg=");

    // A key body outside Base64 gives no key, so no certificate.
    EXPECT_FALSE(ServerCertificate::parse(decoderOutput(QStringLiteral("AA*CAw=="))));
    // The label stays and only its value goes, so this covers an empty fingerprint and not a
    // missing line.
    QString noFingerprint = decoderOutput();
    noFingerprint.replace(QStringLiteral("ab:cd:ef"), QString());
    EXPECT_FALSE(ServerCertificate::parse(noFingerprint));
}

TEST(ServerCertificateTest, PemBlockTakesTheFirstBlockAndNeverAnEndBeforeItsBegin)
{
    // The stray END comes first, so a search for END from the start of the text would stop before
    // BEGIN. The second block, B, shows that the cut ends at the first END after its BEGIN.
    const QString text = QStringLiteral("-----END CERTIFICATE-----\n-----BEGIN CERTIFICATE-----\nA\n"
                                        "-----END CERTIFICATE-----\n-----BEGIN CERTIFICATE-----\nB\n"
                                        "-----END CERTIFICATE-----\n");
    EXPECT_EQ(ServerCertificate::pemBlock(text, QStringLiteral("CERTIFICATE")),
              QStringLiteral("-----BEGIN CERTIFICATE-----\nA\n-----END CERTIFICATE-----"));
    // A block that is cut off before its END gives nothing, not a partial certificate.
    EXPECT_FALSE(ServerCertificate::pemBlock(QStringLiteral("-----BEGIN CERTIFICATE-----\nA\n"),
                                             QStringLiteral("CERTIFICATE")));
}

TEST(ServerCertificateTest, TheSummaryHasFiveLinesWithTheFingerprintAlone)
{
    // The sixth value, the key hash, appears in no line of the summary.
    const ServerCertificate certificate{"CN=a", "CN=b", "from", "to", "AB:CD", "k"};
    const QStringList lines = certificate.summary().split(u'\n');
    // Has to be an assertion, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Issued to: CN=a");
    EXPECT_EQ(lines[1], "Issued by: CN=b");
    EXPECT_EQ(lines[2], QStringLiteral("Valid: from – to"));
    EXPECT_EQ(lines[3], "SHA-256 fingerprint:");
    EXPECT_EQ(lines[4], "AB:CD");
}

class LiveCertificateTest : public TempFolderTest {};

TEST_F(LiveCertificateTest, ReadsTheKeyOfAnImplicitTLSServerAsOpensslHashesIt)
{
    const TestCertificate made = TestCertificate::make(temp, QStringLiteral("implicit"));
    const auto server = TlsServer::implicitTLS(made);
    // Port 0 would mean that the server isn't listening, and the read would then fail for the
    // wrong reason.
    ASSERT_NE(server->port(), 0);
    // The flag true asks for TLS from the first byte, and the last argument is the time limit.
    const ServerCertificate read =
        ServerCertificate::read(QStringLiteral("127.0.0.1"), server->port(), true, kOpenssl, 10);
    EXPECT_EQ(read.pinKey, made.pinKey);
    EXPECT_EQ(read.fingerprint, made.fingerprint);
    EXPECT_EQ(read.subject, "CN = localhost");
}

TEST_F(LiveCertificateTest, ReadsAnFtpsServerThatSwitchesToTLSByCommand)
{
    const TestCertificate made = TestCertificate::make(temp, QStringLiteral("explicit"));
    const auto server = TlsServer::explicitFTPS(made, temp);
    ASSERT_NE(server->port(), 0);
    const ServerCertificate read =
        ServerCertificate::read(QStringLiteral("127.0.0.1"), server->port(), false, kOpenssl, 10);
    // The pin pairs key hash and fingerprint, so one comparison covers both.
    EXPECT_EQ(read.pin(), (CertificatePin{made.pinKey, made.fingerprint}));
}

TEST_F(LiveCertificateTest, AServerThatNeverAnswersEndsUnreachableAtTheTimeLimit)
{
    // Accepted by the kernel's backlog, never greeted.
    QTcpServer silent;
    // Port 0 lets the system choose a free port, which serverPort() then reports.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer took;
    took.start();
    try {
        ServerCertificate::read(QStringLiteral("127.0.0.1"), silent.serverPort(), false, kOpenssl, 1);
        FAIL() << "read a certificate from a silent server";
    } catch (const RemoteError& error) {
        EXPECT_EQ(error.kind(), RemoteError::Kind::unreachable);
        EXPECT_EQ(error.message(), QStringLiteral("Can’t reach “127.0.0.1”."));
    }
    // The limit passed above is 1. The bound of 6000 ms leaves room for a slow machine but still
    // catches a read that ignores its limit.
    EXPECT_LT(took.elapsed(), 6000);
}
