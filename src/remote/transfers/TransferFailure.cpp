/*
 * Builds the failures of the direct-transfer engine, pairing a case with a finished sentence for
 * the user. A factory looks up the translated text, fills in its values where it has any, passes
 * the result through pseudoMarked and hands it to the one private constructor, which gives the
 * sentence to the Error base. The raw values travel beside it, so callers can branch on kind() and
 * read detail() without parsing translated text.
 */
#include "remote/transfers/TransferFailure.h"

#include "platform/text/Localization.h"

#include <utility>

namespace tarnwick::DirectTransfer {

// Private, so the factories are the way to get a new failure and the pairing of case and sentence
// stays here. Cases that pass no values keep an empty detail and zero counts.
Failure::Failure(Case kind, const QString& message, std::optional<QString> detail, qint64 broken, qint64 all)
    : Error(message), kind_(kind), detail_(std::move(detail)), broken_(broken), all_(all)
{
}

Failure Failure::protocolError(const QString& detail)
{
    // The lookup sees the fixed sentence with its %1, and the detail goes in afterwards. A detail
    // of "version 3" reads "(version 3)" in the message, while detail() still returns the bare
    // text.
    return {Case::protocolError,
            pseudoMarked(localized(QStringLiteral("The other computer answered in an unexpected way (%1). "
                                              "Check that both run the same Tarnwick version."))
                         .arg(detail)),
            detail};
}

Failure Failure::badPath(const QString& path)
{
    return {Case::badPath,
            pseudoMarked(localized(QStringLiteral("“%1” is not a safe file name — the transfer was stopped.")).arg(path)),
            path};
}

Failure Failure::write(const QString& detail)
{
    return {Case::write,
            pseudoMarked(localized(QStringLiteral("A received file could not be saved: %1. "
                                              "Check free space and that the folder is writable."))
                         .arg(detail)),
            detail};
}

Failure Failure::garbled(qint64 broken, qint64 all)
{
    // The counts fill the two placeholders in order, so 3 and 40 read "3 of 40 pieces". Both are
    // qint64, so swapping them would still compile. The explicit nullopt is needed to reach the
    // count parameters behind it.
    return {Case::garbled,
            pseudoMarked(localizedNumbers(
                QStringLiteral("The network between the two computers damages the data too often (%lld of "
                               "%lld pieces arrived broken), so the transfer was stopped. What arrived intact "
                               "is kept — send again to continue. If it keeps happening, try another network, "
                               "or a security app on one of the computers may be interfering with local "
                               "connections."),
                {broken, all})),
            std::nullopt, broken, all};
}

Failure Failure::unreachable(const std::optional<QString>& detail)
{
    // The suffix is built first so that a translation sees one placeholder
    // whether or not there is a detail.
    const QString suffix = detail ? QStringLiteral(" (") + *detail + u')' : QString();
    // The suffix brings its own leading space: "timed out" becomes " (timed out)", and without a
    // detail the sentence runs straight on to its full stop.
    return {Case::unreachable,
            pseudoMarked(localized(QStringLiteral("The other computer is visible but did not accept the connection%1. "
                                              "On both computers allow incoming connections for Tarnwick in the "
                                              "firewall and check that avahi-daemon runs. Both must be on the "
                                              "same network."))
                         .arg(suffix)),
            detail};
}

Failure Failure::closed()
{
    // The sender's greeting catches this case while it waits for the second greeting and turns it
    // into a protocol error.
    return {Case::closed, pseudoMarked(localized(QStringLiteral(
                              "The connection was lost. Start the transfer again — files already received "
                              "continue from where they stopped.")))};
}

Failure Failure::declined()
{
    // In the handshake this means the peer's "no" came before this side's user had answered.
    return {Case::declined, pseudoMarked(localized(QStringLiteral("The other computer declined the transfer.")))};
}

Failure Failure::cancelled()
{
    return {Case::cancelled, pseudoMarked(localized(QStringLiteral("The transfer was cancelled.")))};
}

Failure Failure::codeMismatch()
{
    // Covers a "no" from this side, a peer's "no" met after this side's "yes", and a verdict tag
    // that does not match.
    return {Case::codeMismatch,
            pseudoMarked(localized(QStringLiteral("The codes on the two computers were not confirmed — nothing was "
                                              "sent. Start again and compare the six digits.")))};
}

Failure Failure::expired()
{
    return {Case::expired, pseudoMarked(localized(QStringLiteral(
                               "Nobody joined with the code in time, so the wait was stopped. Start again and "
                               "send the new code.")))};
}

} // namespace tarnwick::DirectTransfer
