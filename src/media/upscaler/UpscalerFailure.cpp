#include "media/upscaler/UpscalerFailure.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {

Failure Failure::noModel()
{
    return Failure(localized(u"The upscaling model isn't in this copy of Tarnwick."_s));
}

} // namespace tarnwick::Upscaler
