/*
 * Builds the upscaler's errors, each from a localised sentence with its values filled in, through
 * named functions because the constructor is private.
 */
#include "media/upscaler/UpscalerFailure.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {

Failure Failure::unreadable(const QString& name)
{
    return Failure(localized(u"Couldn't read “%1” as a picture."_s).arg(name));
}

Failure Failure::tooLarge(const QString& name, qint64 width, qint64 height)
{
    // All three values go in with one call, so a file name that itself contains “%2” is not filled
    // in by the width.
    return Failure(localized(u"“%1” would become %2 × %3 — too large. Try ×2, or a smaller picture."_s)
                       .arg(name, QString::number(width), QString::number(height)));
}

Failure Failure::failed(const QString& name) { return Failure(localized(u"Upscaling “%1” failed."_s).arg(name)); }

Failure Failure::cancelled() { return Failure(localized(u"Stopped."_s)); }

Failure Failure::noModel()
{
    return Failure(localized(u"The upscaling model isn't in this copy of Tarnwick."_s));
}

} // namespace tarnwick::Upscaler
