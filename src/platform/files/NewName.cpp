/*
 * Sorts a name into the first fault that applies and words that fault as a clause. Text becomes
 * stored bytes first, so both overloads share one set of tests.
 */
#include "platform/files/NewName.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

namespace tarnwick {

NameFault nameFault(QByteArrayView storedName)
{
    if (storedName.isEmpty())
        return NameFault::empty;
    if (storedName.contains('\0'))
        return NameFault::nul;
    if (storedName.contains('/'))
        return NameFault::slash;
    if (storedName == ".." || storedName == ".")
        return NameFault::dots;
    // Bytes count, not characters: 128 two-byte letters make 256 and are refused.
    if (storedName.size() > maximumNameBytes)
        return NameFault::tooLong;
    return NameFault::none;
}

NameFault nameFault(const QString& name)
{
    // The temporary byte array lives until the call returns, so the view stays valid.
    return nameFault(QByteArrayView(nativePath(name)));
}

QString nameFaultReason(NameFault fault)
{
    switch (fault) {
    case NameFault::none: return {};
    case NameFault::empty: return localized(QStringLiteral("it is empty"));
    case NameFault::nul: return localized(QStringLiteral("it holds a NUL character"));
    case NameFault::slash: return localized(QStringLiteral("it holds “/”"));
    case NameFault::dots: return localized(QStringLiteral("it is “.” or “..”"));
    case NameFault::tooLong:
        return localized(QStringLiteral("it is longer than the %1 bytes a disk keeps of a name")).arg(maximumNameBytes);
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace tarnwick
