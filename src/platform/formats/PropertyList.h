#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <optional>

// Property lists, the small typed documents other desktops keep in files
// and attributes (Info.plist, field values), as QVariant trees.
//
// Contract:
// - Reading accepts the binary and the XML form. Strings become QString,
//   integers qint64, reals double, booleans bool, dates QDateTime (UTC),
//   data QByteArray, arrays QVariantList and dictionaries QVariantMap.
// - Writing makes the binary form from the same types (QStringList counts as
//   an array of strings, any integer type as an integer). A value of another
//   type anywhere in the tree makes the whole write fail.
// - Nothing throws and nothing keeps state: any thread may call.
namespace tarnwick::PropertyList {

// The document's root; none when the bytes are not a property list.
std::optional<QVariant> read(QByteArrayView bytes);

// The binary form of `value`; none when it holds a value a property list
// cannot carry.
std::optional<QByteArray> writeBinary(const QVariant& value);

} // namespace tarnwick::PropertyList
