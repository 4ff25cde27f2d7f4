#include "ui/connect/ConnectModelFixture.h"

#include "core/files/ServerDisk.h"
#include "remote/servers/RemoteError.h"
#include "support/VsftpdServer.h"
#include "support/TlsServers.h"
#include "ui/panes/CertificatePrompts.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// An FTPS server (vsftpd) with a self-signed certificate that refuses
// logins and data in the clear, and the real trust prompt asking through
// the scripted prompter: a login it logs can only have come over TLS with
// the pin the user accepted.
class CertificateRetryTest : public ConnectModelTest {
protected:
    void SetUp() override
    {
        ConnectModelTest::SetUp();
        made = TestCertificate::make(temp, QStringLiteral("server"));
        VsftpdServer::Options options;
        options.certificate = made;
        ftp = std::make_unique<VsftpdServer>(temp, temp.folder(QStringLiteral("ftp-root")), options);
        if (!ftp->problem().isEmpty())
            GTEST_SKIP() << ftp->problem().toStdString();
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
        sheet.setUserText(VsftpdServer::user());
        sheet.setPasswordText(QStringLiteral("secret"));
        return sheet;
    }
    ConnectServerModel& addressSheet()
    {
        ConnectServerModel& sheet = makeModel(nullptr, trustPrompt());
        sheet.setAddress(QStringLiteral("ftps://%1:secret@127.0.0.1:%2").arg(VsftpdServer::user()).arg(ftp->port()));
        return sheet;
    }

    int logins() const { return int(ftp->log().count(QStringLiteral("\"USER ") + VsftpdServer::user())); }
    // Logins the server accepted.
    int signedIn() const { return int(ftp->log().count(QStringLiteral("OK LOGIN"))); }
    // Listings the server sent, over a data connection it takes only in TLS.
    int listed() const { return int(ftp->log().count(QStringLiteral("Here comes the directory listing"))); }
    ServerDisk server(std::optional<CertificatePin> pin = std::nullopt) const
    {
        return {"ftps", "127.0.0.1", ftp->port(), VsftpdServer::user(), "", pin};
    }

    // After the trust the repeated connection lists the folder: nothing
    // about the certificate is left to ask.
    void expectRepeatedWithThePin(const ConnectServerModel& sheet, int listedBefore) const
    {
        EXPECT_FALSE(sheet.certProblem());
        EXPECT_GT(listed(), listedBefore);
    }

    // Connects, trusts the certificate when asked and checks the repeated
    // connection, from the tab's form or the sheet's address.
    void trustRepeatsTheConnection(bool fromTab);

    TestCertificate made;
    std::unique_ptr<VsftpdServer> ftp;
};

void CertificateRetryTest::trustRepeatsTheConnection(bool fromTab)
{
    prompter.confirmations.clear();
    const int before = logins();
    const int accepted = signedIn();
    const int listedBefore = listed();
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
    expectRepeatedWithThePin(sheet, listedBefore);
    EXPECT_FALSE(sheet.connecting());
}

TEST_F(CertificateRetryTest, TrustingRepeatsTheConnectionTheCertificateStoppedInATab)
{
    trustRepeatsTheConnection(true);
}

TEST_F(CertificateRetryTest, TrustingRepeatsTheConnectionTheCertificateStoppedInTheSheet)
{
    trustRepeatsTheConnection(false);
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
    expectRepeatedWithThePin(sheet, 0);
}

} // namespace
} // namespace tarnwick::test
