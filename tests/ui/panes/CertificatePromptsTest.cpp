/*
 * Runs the certificate prompts against real TLS servers on the local machine and checks three
 * results: the question asked, the pin stored in the saved-server file, and whether the tab
 * reloads. Each test writes a server file, scripts the answers, starts the coroutine and spins the
 * event loop until it reports its end. The tab lists a local folder, so a change of its loading
 * state shows a reload without a remote listing. Spies must be attached before the prompts start,
 * or the reload could be missed.
 */
#include "core/files/ServerDisk.h"
#include "support/AlertDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TlsServers.h"
#include "ui/PaneFixture.h"
#include "ui/alerts/WidgetPrompter.h"
#include "ui/panes/CertificatePrompts.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as empty.
QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved FTPS server on a TLS server of 127.0.0.1 with a self-signed
// certificate, a tab that lists a local folder in its stead, and the
// certificate prompts run to their end.
class CertificatePromptsTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // Made first, because the tests start their servers with this certificate and compare
        // stored pins with its key and fingerprint.
        made = test::TestCertificate::make(temp, QStringLiteral("server"));
        state().setPrompter(&prompter);
        tab = &list(PaneSide::left, "Listed");
        showWindow(400, 300);
    }

    void TearDown() override
    {
        // A warning is left on screen when its test ends, as nobody answers it. It would otherwise
        // still be a top-level widget when a later test collects the visible boxes.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget))
                widget->deleteLater();
        }
        settle();
    }

    // The saved-server file of a server at the port, with `pin` trusted.
    QString saveServer(std::optional<int> port, const std::optional<CertificatePin>& pin = std::nullopt)
    {
        // Without a port the file leaves the choice to the code under test; without a pin the
        // server counts as not yet trusted.
        const ServerDisk server{"ftps", "127.0.0.1", port, std::nullopt, "", pin};
        return temp.file(".local/share/Tarnwick/Servers/local.vlserver", server.encode());
    }

    // Starts the trust prompts; `finished` is set once they are over.
    void startTrust(const QString& file, double seconds, bool* finished)
    {
        // The lambda captures nothing on purpose: it is a temporary that dies while the coroutine
        // may still be suspended, whereas parameters are copied into the coroutine's frame. QCoro
        // tasks start at once and keep running when the returned task is dropped, so `finished` is
        // the only sign of the end and must stay valid until then.
        [](QPointer<AppState> app, QPointer<TabModel> shown, QPointer<QWidget> over, QString path, double limit,
           bool* done) -> QCoro::Task<> {
            const std::optional<ServerDisk> server = ServerDisk::load(QUrl::fromLocalFile(path));
            QCoro::Task<> trusting =
                CertificatePrompts::trust(app, *server, QUrl::fromLocalFile(path), shown, over, limit);
            co_await trusting;
            *done = true;
        }(&state(), tab, &window, file, seconds, finished);
    }

    // `seconds` limits the read of the certificate; the 30 s limit on the wait is longer, so a
    // read that times out still finishes within it.
    void runTrust(const QString& file, double seconds = 10)
    {
        bool done = false;
        startTrust(file, seconds, &done);
        ASSERT_TRUE(test::spinUntil([&] { return done; }, 30s));
        settle();
    }

    // The warnings shown, by their text.
    static QStringList warnings()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Title and detail are joined, so one comparison covers both, and the list length
            // shows how many boxes are up.
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                texts.append(box->text() + " / " + box->informativeText());
        }
        return texts;
    }

    test::TestCertificate made;
    test::ScriptedPrompter prompter;
    TabModel* tab = nullptr;
};

TEST_F(CertificatePromptsTest, OnlyPort990MeansImplicitTLS)
{
    const struct {
        std::optional<int> port;
        bool implicit;
    } cases[] = {{std::nullopt, false}, {990, true}, {21, false}, {2121, false}};
    for (const auto& c : cases) {
        const ServerDisk server{"ftps", "h", c.port, std::nullopt, "", std::nullopt};
        // -1 stands for "no port" in the failure message.
        EXPECT_EQ(CertificatePrompts::implicitTLS(server), c.implicit) << c.port.value_or(-1);
    }
}

TEST_F(CertificatePromptsTest, AServerWithoutAPortIsReadOnPort21WithTheCommandThatSwitchesToTLS)
{
    // Low ports often need privileges or are in use. The server then reports port 0 and the test
    // is skipped, since its subject is this very port.
    const auto server = test::TlsServer::explicitFTPS(made, temp, 21);
    if (server->port() == 0)
        GTEST_SKIP() << "port 21 is taken or not ours to open here";
    // No port is saved, so reaching the server proves that 21 was assumed.
    const QString file = saveServer(std::nullopt);
    prompter.confirms = {true};
    runTrust(file);
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(ServerDisk::load(QUrl::fromLocalFile(file))->trusted, (CertificatePin{made.pinKey, made.fingerprint}));
}

TEST_F(CertificatePromptsTest, AServerOnPort990IsReadWithImplicitTLSAndItsTrustedPinWrittenAndTheTabReloaded)
{
    const auto server = test::TlsServer::implicitTLS(made, CertificatePrompts::kImplicitTLSPort);
    if (server->port() == 0)
        GTEST_SKIP() << "port 990 is taken or not ours to open here";
    const QString file = saveServer(server->port());
    // Counts changes of the loading state. One reload can change it more than once, which is why
    // the check below asks for at least one.
    QSignalSpy loading(&tab->listing(), &TabListing::isLoadingChanged);
    prompter.confirms = {true};
    runTrust(file);
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    const FileOps::ConfirmationQuestion& asked = prompter.confirmations[0];
    EXPECT_EQ(asked.message, "Trust the certificate of 127.0.0.1?");
    EXPECT_EQ(asked.confirmTitle, "Trust");
    EXPECT_TRUE(asked.cancelIsDefault) << "Return answers Cancel";
    EXPECT_TRUE(asked.informativeText.endsWith("SHA-256 fingerprint:\n" + made.fingerprint));
    EXPECT_EQ(ServerDisk::load(QUrl::fromLocalFile(file))->trusted, (CertificatePin{made.pinKey, made.fingerprint}));
    EXPECT_GE(loading.count(), 1) << "the tab connects again";
}

TEST_F(CertificatePromptsTest, ReturnInTheRealAlertNeverTrusts)
{
    const auto server = test::TlsServer::explicitFTPS(made, temp);
    ASSERT_NE(server->port(), 0);
    const QString file = saveServer(server->port());
    const QByteArray before = bytes(file);
    // A real message box replaces the scripted answers, so the default button itself is tested.
    WidgetPrompter real(&window);
    state().setPrompter(&real);
    QSignalSpy loading(&tab->listing(), &TabListing::isLoadingChanged);
    bool shown = false;
    bool done = false;
    // The alert comes after the read; look for it until it is up.
    QTimer poll;
    // The box is modal and appears at an unknown moment, so a timer has to find it from within the
    // event loop. `shown` makes sure that Return is sent once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || shown)
            return;
        shown = true;
        EXPECT_EQ(box->text(), "Trust the certificate of 127.0.0.1?");
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);
    startTrust(file, 10, &done);
    ASSERT_TRUE(test::spinUntil([&] { return done; }, 30s));
    // Without this the test would also pass if no alert had ever come up.
    EXPECT_TRUE(shown);
    EXPECT_EQ(bytes(file), before);
    EXPECT_EQ(loading.count(), 0) << "not reloaded";
}

TEST_F(CertificatePromptsTest, TheStoredKeyShownAgainReloadsWithoutAQuestion)
{
    const auto server = test::TlsServer::explicitFTPS(made, temp);
    ASSERT_NE(server->port(), 0);
    // The stored pin equals the one that the server will present, and no answer is scripted
    // because no question is expected.
    const QString file = saveServer(server->port(), CertificatePin{made.pinKey, made.fingerprint});
    const QByteArray before = bytes(file);
    QSignalSpy loading(&tab->listing(), &TabListing::isLoadingChanged);
    runTrust(file);
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_EQ(bytes(file), before) << "the same pin is not written again";
    EXPECT_GE(loading.count(), 1);
}

TEST_F(CertificatePromptsTest, AnotherKeyThanTheStoredOneAsksWhetherItHasChanged)
{
    const auto server = test::TlsServer::explicitFTPS(made, temp);
    ASSERT_NE(server->port(), 0);
    // The stored key differs from the server's, so the question must name the old fingerprint and
    // use another button title than for a first visit.
    const QString file = saveServer(server->port(), CertificatePin{"b2xk", "AA:BB"});
    prompter.confirms = {true};
    runTrust(file);
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].message, "The certificate of 127.0.0.1 has changed");
    EXPECT_TRUE(prompter.confirmations[0].informativeText.startsWith("You trusted AA:BB."));
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, "Trust New Certificate");
    EXPECT_EQ(ServerDisk::load(QUrl::fromLocalFile(file))->trusted->key, made.pinKey);
}

TEST_F(CertificatePromptsTest, ASilentServerEndsInCouldNotGetTheCertificate)
{
    QTcpServer silent;
    // Port 0 lets the system pick a free one. The connection is accepted by the system, but no TLS
    // reply ever follows, so the read ends through its time limit of one second.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString file = saveServer(silent.serverPort());
    const QByteArray before = bytes(file);
    QSignalSpy loading(&tab->listing(), &TabListing::isLoadingChanged);
    runTrust(file, 1);
    EXPECT_TRUE(prompter.confirmations.empty());
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Couldn’t get the certificate / Can’t reach “127.0.0.1”.")});
    EXPECT_EQ(bytes(file), before);
    EXPECT_EQ(loading.count(), 0);
}

TEST_F(CertificatePromptsTest, ForgetClearsThePinAndReloadsTheActiveTab)
{
    // No server runs in this test: forgetting changes the file and needs no connection.
    const QString file = saveServer(990, CertificatePin{"a2V5", "AB:CD"});
    QSignalSpy loading(&tab->listing(), &TabListing::isLoadingChanged);
    // Answers are used in order: the first call is cancelled, the second confirmed.
    prompter.confirms = {false, true};
    bool done = false;
    // Resets the flag for each call, as the lambda runs twice. The coroutine again takes its data
    // as parameters, so nothing refers to the inner lambda after it is gone.
    const auto forget = [&] {
        done = false;
        [](QPointer<AppState> app, QString path, bool* finished) -> QCoro::Task<> {
            QCoro::Task<> forgetting = CertificatePrompts::forget(app, QUrl::fromLocalFile(path));
            co_await forgetting;
            *finished = true;
        }(&state(), file, &done);
        ASSERT_TRUE(test::spinUntil([&] { return done; }));
    };
    forget();
    EXPECT_TRUE(ServerDisk::load(QUrl::fromLocalFile(file))->trusted) << "Cancel keeps it";
    EXPECT_EQ(loading.count(), 0);
    forget();
    ASSERT_EQ(prompter.confirmations.size(), 2u);
    // Index 1 is the second question; the cancelled one was recorded as well.
    EXPECT_EQ(prompter.confirmations[1].message, "Forget the trusted certificate of 127.0.0.1?");
    EXPECT_FALSE(prompter.confirmations[1].cancelIsDefault) << "Forget is the default";
    EXPECT_FALSE(ServerDisk::load(QUrl::fromLocalFile(file))->trusted);
    EXPECT_GE(loading.count(), 1);
}

} // namespace
} // namespace tarnwick
