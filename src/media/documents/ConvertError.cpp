/*
 * Builds the errors of document conversions, pairing each reason with its finished sentence.
 */
#include "media/documents/ConvertError.h"

#include "platform/text/Localization.h"

namespace tarnwick::DocumentConvert {

ConvertError ConvertError::unreadable(const QString& name)
{
    return {Reason::unreadable, localized("Cannot read %1.").arg(name)};
}

ConvertError ConvertError::unsupported(const QString& name, const QString& title)
{
    // Both values are filled in by one arg call: a file name that contains "%2" is then left as it
    // is, where chained calls would replace it.
    return {Reason::unsupported, localized("%1 cannot be converted to %2.").arg(name, title)};
}

ConvertError ConvertError::needsApp(const QString& name, const QString& apps, const QString& package)
{
    return {Reason::needsApp, localized("%1 needs %2 installed (sudo apt install %3)").arg(name, apps, package)};
}

ConvertError ConvertError::failed(const QString& name, const QString& reason)
{
    return {Reason::failed, name + QStringLiteral(": ") + reason};
}

} // namespace tarnwick::DocumentConvert
