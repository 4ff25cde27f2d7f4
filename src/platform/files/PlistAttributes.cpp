/*
 * Joins the property list serialiser to the extended attribute calls, each function going on to
 * its second half only when the first succeeded.
 */
#include "platform/files/PlistAttributes.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/formats/PropertyList.h"

namespace tarnwick {

bool writePlistXattr(const QVariant& value, const QString& name, const QString& path)
{
    const std::optional<QByteArray> bytes = PropertyList::writeBinary(value);
    // A value that cannot be serialised leaves the attribute untouched.
    return bytes && writeXattr(*bytes, name, path);
}

std::optional<QVariant> readPlistXattr(const QString& path, const QString& name)
{
    const std::optional<QByteArray> bytes = readXattrValue(path, name);
    return bytes ? PropertyList::read(*bytes) : std::nullopt;
}

} // namespace tarnwick
