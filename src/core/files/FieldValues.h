#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

// The custom-field values of one file: a property-list dictionary from
// field id to text in the attribute "com.moorcrest.fields" (on Linux
// "user.com.moorcrest.fields"), written as a binary property list. Only text
// values count; others are ignored on reading and dropped by the next write.
// Symbolic links are followed. Any thread; nothing throws.
namespace tarnwick {

inline constexpr const char* kFieldValuesAttribute = "com.moorcrest.fields";

// The file's text values; empty when it has none or they cannot be read.
QHash<QString, QString> fieldValues(const QString& path);

// The file's text for the field; none when there is none.
std::optional<QString> fieldValue(const QString& fieldID, const QUrl& file);

// Sets the field to the value trimmed of white space and line breaks, or
// removes it when that leaves nothing; removes the attribute when no field
// is left. True when the file's values were stored (or removed, or there
// was nothing to remove).
bool setFieldValue(const QString& value, const QString& fieldID, const QUrl& file);

} // namespace tarnwick
