/*
 * Runs the dialogs that pin a server's certificate or drop the pin. The certificate is read on a
 * pool thread and comes back as a value, either the certificate or the reason it failed; the
 * coroutine then asks through the app's prompter. askToTrust only returns the pin, and trust is
 * what writes it to the file and reloads the tab. Windows, tabs and the state are held as guarded
 * pointers because they can go away while a coroutine waits, so they are tested again after a
 * wait.
 */
#include "ui/panes/CertificatePrompts.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/servers/ServerCertificate.h"
#include "state/AppState.h"
#include "ui/alerts/WarningAlert.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

namespace tarnwick {
namespace {

const QString kOpenssl = QStringLiteral("/usr/bin/openssl");

// The certificate, or the sentence why it could not be read.
using Reading = std::variant<ServerCertificate, QString>;

Reading read(const ServerDisk& server, bool implicit, double seconds)
{
    // The error is turned into a value here, so the waiting coroutine handles both outcomes from
    // one result.
    try {
        return ServerCertificate::read(server.host, server.port, implicit, kOpenssl, seconds);
    } catch (const Error& error) {
        return error.message();
    }
}

} // namespace

bool CertificatePrompts::implicitTLS(const ServerDisk& server)
{
    return server.port == kImplicitTLSPort;
}

QCoro::Task<std::optional<CertificatePin>> CertificatePrompts::askToTrust(QPointer<AppState> app, ServerDisk server,
                                                                          QPointer<QWidget> window, double seconds)
{
    const bool implicit = implicitTLS(server);
    // The server is captured by copy, so the worker thread shares no data with the coroutine that
    // waits for it.
    QFuture<Reading> reading = QtConcurrent::run(&workPool(), [server, implicit, seconds] { return read(server, implicit, seconds); });
    const Reading result = co_await reading;
    if (const QString* problem = std::get_if<QString>(&result)) {
        showWarning(window, localized(QStringLiteral("Couldn’t get the certificate")), *problem);
        co_return std::nullopt;
    }
    // The problem branch has returned, so the variant surely holds a certificate. A server without
    // a pin compares unequal below and goes on to the question.
    const ServerCertificate& certificate = std::get<ServerCertificate>(result);
    // The server shows the very key trusted before: nothing to decide.
    if (server.trusted == certificate.pin())
        co_return *server.trusted;
    // The state may have gone during the read. The test comes only now because a key that is
    // already trusted needs no prompter.
    if (!app)
        co_return std::nullopt;

    FileOps::ConfirmationQuestion question;
    if (server.trusted) {
        question.message = localized(QStringLiteral("The certificate of %1 has changed")).arg(server.host);
        question.informativeText =
            localized(QStringLiteral("You trusted %1. The server now shows a different key. Trust the new one only "
                                     "if its owner confirms it."))
                .arg(server.trusted->fingerprint);
        question.confirmTitle = localized(QStringLiteral("Trust New Certificate"));
    } else {
        question.message = localized(QStringLiteral("Trust the certificate of %1?")).arg(server.host);
        question.informativeText =
            localized(QStringLiteral("The server’s certificate isn’t signed by a known authority. Compare the "
                                     "fingerprint with the one the server’s owner gave you. Tarnwick will accept "
                                     "only this exact key."));
        question.confirmTitle = localized(QStringLiteral("Trust"));
    }
    // Appended after arg() has filled the text, so a percent sign in the summary cannot be taken
    // for a place marker.
    question.informativeText += QStringLiteral("\n\n") + certificate.summary();
    // A stray Return must never trust a key.
    question.cancelIsDefault = true;
    QCoro::Task<bool> asking = app->prompter().ask(question);
    const bool trusted = co_await asking;
    if (!trusted)
        co_return std::nullopt;
    // The pin is that of the certificate just shown in the question; the server is not read a
    // second time.
    co_return certificate.pin();
}

QCoro::Task<> CertificatePrompts::trust(QPointer<AppState> app, ServerDisk server, QUrl file, QPointer<TabModel> tab,
                                        QPointer<QWidget> window, double seconds)
{
    QCoro::Task<std::optional<CertificatePin>> asking = askToTrust(app, server, window, seconds);
    const std::optional<CertificatePin> pin = co_await asking;
    if (!pin)
        co_return;
    // Both sides are optional, so a first pin differs from an empty one and is written. With the
    // same pin the write is skipped, but the tab still reloads below.
    if (pin != server.trusted) {
        try {
            ServerDisk::setTrusted(pin, file);
        } catch (const Error& error) {
            showWarning(window, localized(QStringLiteral("Couldn’t save the certificate")), error.message());
            co_return;
        }
    }
    if (tab)
        tab->reload();
}

QCoro::Task<> CertificatePrompts::forget(QPointer<AppState> app, QUrl file)
{
    // The host named in the question comes from the file itself, which is read before anything is
    // asked.
    const std::optional<ServerDisk> server = ServerDisk::load(file);
    if (!server || !app)
        co_return;
    FileOps::ConfirmationQuestion question;
    question.message = localized(QStringLiteral("Forget the trusted certificate of %1?")).arg(server->host);
    question.informativeText =
        localized(QStringLiteral("Next time Tarnwick will connect only if the server has a valid certificate."));
    question.confirmTitle = localized(QStringLiteral("Forget"));
    QCoro::Task<bool> asking = app->prompter().ask(question);
    const bool forgotten = co_await asking;
    // The state is tested again after the answer: if it went away meanwhile, the pin stays even
    // though the user agreed.
    if (!forgotten || !app)
        co_return;
    try {
        ServerDisk::setTrusted(std::nullopt, file);
    } catch (const Error&) {
        // A failed write is not reported; the pin stays in the file.
    }
    // The active side is looked up after the answer, so it is the pane active now that reloads,
    // not the one active when the question opened.
    if (TabModel* tab = app->pane(app->activeSide()).activeTab())
        tab->reload();
}

} // namespace tarnwick
