#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// How texts travel in the service's requests, as its own page sends them.
// Pure; any thread.
namespace tarnwick::Reduvada {

using Fields = QList<QPair<QString, QString>>;

// `text` as UTF-8, percent-encoded except for letters, marks and digits of
// any script and the characters in `kept`.
QByteArray percentEncoded(const QString& text, QByteArrayView kept);
// A form body: each name and value percent-encoded (keeping "-_.*"), every
// space as "+", pairs "name=value" joined by "&".
QByteArray formBody(const Fields& fields);
// The "X_NAME" header of a chunk: the file's name percent-encoded keeping
// "-_.!~*'()" (a space is "%20").
QByteArray nameHeader(const QString& name);

} // namespace tarnwick::Reduvada
