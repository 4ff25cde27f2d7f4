#pragma once

#include "core/files/ServerDisk.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class TabModel;

// The questions around a saved FTPS server's pinned certificate: reading
// the certificate the server shows, asking whether to trust it, writing the
// pin into the saved-server file and forgetting it. Alerts go over
// `window`; questions through the state's prompter. Main thread; the
// certificate is read on the thread pool.
namespace CertificatePrompts {

inline constexpr double kReadSeconds = 10;
inline constexpr int kImplicitTLSPort = 990;

// Port 990 means TLS from the first byte; anything else, or no port (21),
// the FTP command that switches to TLS.
bool implicitTLS(const ServerDisk& server);

// Reads the server's certificate and asks whether to trust it: "Trust
// the certificate of host?" for a server without a pin, "The certificate
// of host has changed" with the stored fingerprint for one with a pin; the
// certificate's summary below. Return answers "Cancel", never the trust.
// A certificate whose key is the pin already stored is that pin at once,
// without a question. A certificate that cannot be read shows "Couldn’t
// get the certificate" with the reason. None when declined or unread.
QCoro::Task<std::optional<CertificatePin>> askToTrust(QPointer<AppState> app, ServerDisk server,
                                                      QPointer<QWidget> window, double seconds = kReadSeconds);

// askToTrust, then the pin written into `file` and the tab reloaded (the
// pin stored already is not written again); a failed write shows
// "Couldn’t save the certificate" and the tab keeps its listing.
QCoro::Task<> trust(QPointer<AppState> app, ServerDisk server, QUrl file, QPointer<TabModel> tab,
                    QPointer<QWidget> window, double seconds = kReadSeconds);

// Asks "Forget the trusted certificate of host?" ("Forget" on Return);
// on Forget removes the pin from `file` and reloads the active pane's tab.
// A file that is no saved server asks nothing.
QCoro::Task<> forget(QPointer<AppState> app, QUrl file);

} // namespace CertificatePrompts

} // namespace tarnwick
