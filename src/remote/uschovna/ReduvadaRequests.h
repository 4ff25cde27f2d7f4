#pragma once

#include "platform/network/HttpExchange.h"
#include "remote/uschovna/Reduvada.h"
#include "remote/uschovna/ReduvadaForm.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

// The requests of one send, built as the service's own page makes them.
// `service` is serviceAddress; `base` the upload server when it answered
// the server test, else the service; `stamp` the milliseconds since 1970
// when the request is made. Pure; any thread.
namespace tarnwick::Reduvada {

inline constexpr std::chrono::seconds kRequestTimeout{60};
inline constexpr std::chrono::seconds kChunkTimeout{300};

// A: the page that sets the session's cookies ("poslat-zasilku").
Http::Request pageRequest(const QUrl& service);
// B: where the files go ("ajax/package_target/"), with their names and
// total size.
Http::Request targetRequest(const QUrl& service, const QStringList& names, qint64 size, qint64 stamp);
// C: whether the upload server answers ("ajax/test_xss").
Http::Request serverTestRequest(const QUrl& service, const QUrl& server, qint64 stamp);
// D: opens the package ("ajax/zalozeni_zasilky").
Http::Request createRequest(const QUrl& service, const QUrl& base, const Package& package, qint64 stamp);

// What a chunk says about itself and its file.
struct Chunk {
    QString package;  // the code from D
    QString name;     // the file's name
    qint64 size = 0;  // the whole file
    qint64 offset = 0;  // what the service holds of the file
    QString token;    // "tmp" of the last reply for this file; empty at first
    QByteArray data;
};
// E: one chunk ("ajax/ajax_upload/<stamp>").
Http::Request chunkRequest(const QUrl& service, const QUrl& base, const Chunk& chunk, qint64 stamp);
// F: closes the package ("ajax/zalozeni_zasilky").
Http::Request finishRequest(const QUrl& service, const QString& code, qint64 stamp);

// The package's page, the link recipients open: service + "zasilka" + code.
QUrl packageLink(const QUrl& service, const QString& code);

} // namespace tarnwick::Reduvada
