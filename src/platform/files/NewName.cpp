#include "platform/files/NewName.h"

#include "platform/files/NativePath.h"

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
    if (storedName.size() > maximumNameBytes)
        return NameFault::tooLong;
    return NameFault::none;
}

NameFault nameFault(const QString& name)
{
    return nameFault(QByteArrayView(nativePath(name)));
}

} // namespace tarnwick
