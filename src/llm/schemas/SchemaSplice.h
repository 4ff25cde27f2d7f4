#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// Puts a JSON schema into a request body as the schema's own text, byte for
// byte as its writer made it: a QJsonObject would reorder its properties.
// The member at `memberPath` (object keys from the top) is written as the
// marker "__VELLORAN_SCHEMA__", and exactly that one occurrence, quotes
// included, is replaced by `schema`; any other string that equals the marker
// (a model name, a text of the command) goes out as written.
namespace tarnwick::SchemaSplice {

inline constexpr const char* kMarker = "__VELLORAN_SCHEMA__";

// The compact serialisation of `body` with the schema at `memberPath`.
QByteArray spliced(QJsonObject body, const QStringList& memberPath, QByteArrayView schema);

// The same for a serialised body; nothing when `body` is not a JSON object.
std::optional<QByteArray> spliced(const QByteArray& body, const QStringList& memberPath, QByteArrayView schema);

} // namespace tarnwick::SchemaSplice
