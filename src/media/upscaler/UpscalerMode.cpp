#include "media/upscaler/UpscalerMode.h"

#include "media/upscaler/UpscalerModels.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {

QString Mode::title() const
{
    switch (value_) {
    case photo:
        return localized(u"Photo"_s);
    case graphics:
        return localized(u"Graphics"_s);
    case fast:
        return localized(u"Fast"_s);
    case accurate:
        return localized(u"Accurate"_s);
    }
    return {};
}

QString Mode::networkName() const
{
    switch (value_) {
    case photo:
        return u"RealESRGANx4"_s;
    case graphics:
        return u"RealESRGANx4Anime"_s;
    case fast:
        return u"RealESRGANGeneral"_s;
    case accurate:
        return u"SwinIRRealx4"_s;
    }
    return {};
}

bool Mode::isAvailable() const
{
    return modelPath(networkName(), programResources()).has_value();
}

} // namespace tarnwick::Upscaler
