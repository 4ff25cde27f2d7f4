#include "remote/connect/views/ConnectModelFixture.h"

#include "core/files/ServerDisk.h"
#include "remote/servers/RemoteError.h"
#include "support/FtpServer.h"
#include "support/TlsServers.h"
#include "ui/panes/CertificatePrompts.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// An FTPS server (pyftpdlib) with a self-signed certificate that refuses
// logins in the clear, and the real trust prompt asking through the
// scripted prompter: a login it logs can only have come over TLS with the
// pin the user accepted.
class CertificateRetryTest : public ConnectModelTest {
protected:
    void SetUp() override
    {
        ConnectModelTest::SetUp();
        made = TestCertificate::make(temp, QStringLiteral("server"));
        FtpServer::Options options;
        options.certificate = made;
        ftp = std::make_unique<FtpServer>(temp, temp.folder(QStringLiteral("ftp-root")), options);
        ASSERT_NE(ftp->port(), 0);
    }

    ConnectServerModel::TrustPrompt trustPrompt()
    {
        return [app = QPointer<AppState>(&state())](ServerDisk server) {
            return CertificatePrompts::askToTrust(app, std::move(server), nullptr);
        };
    }

    // The model in a tool tab, its form filled for the server; or the modal
    // sheet with the address typed.
    ConnectServerModel& formSheet()
    {
        ConnectServerModel& sheet = makeModel(openToolTab(), trustPrompt());
        sheet.setScheme(QStringLiteral("ftps"));
        sheet.setHostText(QStringLiteral("127.0.0.1"));
        sheet.setPortText(QString::number(ftp->port()));
        sheet.setUserText(QStringLiteral("ann"));
        sheet.setPasswordText(QStringLiteral("secret"));
        return sheet;
    }
    ConnectServerModel& addressSheet()
    {
        ConnectServerModel& sheet = makeModel(nullptr, trustPrompt());
        sheet.setAddress(QStringLiteral("ftps://ann:secret@127.0.0.1:%1").arg(ftp->port()));
        return sheet;
    }

    int logins() const { return int(ftp->commands().count(QStringLiteral("USER ann"))); }
    // Commands the server answers only after accepting the password.
    int signedIn() const { return int(ftp->commands().count(QStringLiteral("PWD"))); }
    ServerDisk server(std::optional<CertificatePin> pin = std::nullopt) const
    {
        return {"ftps", "127.0.0.1", ftp->port(), QStringLiteral("ann"), "", pin};
    }

    // The test server's data connections refuse TLS, so the listing after
    // the login fails, at times as a failed handshake: then the problem
    // kept is the repeated connection's, with the pin the user accepted.
    void expectRepeatedWithThePin(const ConnectServerModel& sheet) const
    {
        if (sheet.certProblem()) {
            EXPECT_EQ(sheet.certProblem()->trusted, (CertificatePin{made.pinKey, made.fingerprint}));
        }
    }

    TestCertificate made;
    std::unique_ptr<FtpServer> ftp;
};

TEST_F(CertificateRetryTest, TrustingRepeatsTheConnectionTheCertificateStopped)
{
    for (const bool fromTab : {true, false}) {
        prompter.confirmations.clear();
        const int before = logins();
        const int accepted = signedIn();
        ConnectServerModel& sheet = fromTab ? formSheet() : addressSheet();
        run(fromTab ? sheet.connectFromForm() : sheet.connectFromAddress());
        ASSERT_EQ(sheet.certProblem(), server()) << fromTab;
        EXPECT_EQ(sheet.certFromTab(), fromTab);
        EXPECT_EQ(sheet.errorText(), RemoteError::tls(QStringLiteral("127.0.0.1")).message());
        EXPECT_EQ(logins(), before) << "nothing went out before TLS";

        prompter.confirms = {true};
        run(sheet.trustAndRetry(*sheet.certProblem()));
        ASSERT_EQ(prompter.confirmations.size(), 1u);
        EXPECT_EQ(prompter.confirmations[0].message, QStringLiteral("Trust the certificate of 127.0.0.1?"));
        // The other layout's fields are empty: repeating the other
        // connection would have been refused as no address.
        EXPECT_NE(sheet.errorText(), notAnAddress()) << fromTab;
        EXPECT_GT(logins(), before) << "the repeated connection signed in over the trusted certificate";
        EXPECT_GT(signedIn(), accepted) << "with the password of the first attempt";
        expectRepeatedWithThePin(sheet);
        EXPECT_FALSE(sheet.connecting());
    }
}

TEST_F(CertificateRetryTest, ADeclinedCertificateRetriesNothing)
{
    ConnectServerModel& sheet = formSheet();
    run(sheet.connectFromForm());
    ASSERT_TRUE(sheet.certProblem());
    const std::optional<QString> error = sheet.errorText();
    prompter.confirms = {false};
    run(sheet.trustAndRetry(*sheet.certProblem()));
    EXPECT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(logins(), 0);
    EXPECT_EQ(sheet.certProblem(), server()) << "still offered";
    EXPECT_EQ(sheet.errorText(), error);
    EXPECT_EQ(connecting->count(), 2) << "only the first connection ran";
}

TEST_F(CertificateRetryTest, AChangedCertificateIsAskedAboutAsChangedAndTheRetryUsesTheNewPin)
{
    const CertificatePin old{QStringLiteral("47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="), QStringLiteral("AA:BB")};
    server(old).save();
    ConnectServerModel& sheet = addressSheet();
    run(sheet.connectFromAddress());
    ASSERT_EQ(sheet.certProblem(), server()) << "the server as it was passed";
    EXPECT_EQ(sheet.errorText(),
              RemoteError::certificateChanged(QStringLiteral("127.0.0.1"), old.fingerprint, made.fingerprint).message());

    prompter.confirms = {true};
    run(sheet.trustAndRetry(*sheet.certProblem()));
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].message, QStringLiteral("The certificate of 127.0.0.1 has changed"));
    EXPECT_GT(logins(), 0);
    expectRepeatedWithThePin(sheet);
}

} // namespace
} // namespace tarnwick::test
