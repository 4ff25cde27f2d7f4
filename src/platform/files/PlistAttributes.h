#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Property lists kept in extended attributes (names as in
// ExtendedAttributes.h). Any thread; nothing throws.
namespace tarnwick {

// Stores `value` as a binary property list in the attribute, creating or
// replacing it. True when it could be serialised and was stored.
bool writePlistXattr(const QVariant& value, const QString& name, const QString& path);

// The attribute's value parsed as a property list of any form; none when
// the attribute is absent, empty, unreadable or no property list.
std::optional<QVariant> readPlistXattr(const QString& path, const QString& name);

} // namespace tarnwick
