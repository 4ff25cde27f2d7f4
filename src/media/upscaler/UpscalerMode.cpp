/*
 * Gives each upscaling mode its localised texts and ties it to a network file on disk. The
 * switches have no default, so a value outside the four cases ends in an empty string. isAvailable
 * hands the name from networkName to modelPath, so that name must equal the model file's name
 * without its extension.
 */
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

QString Mode::detail() const
{
    switch (value_) {
    case photo:
        return localized(u"Real-ESRGAN: redraws texture and detail — skin, grass, fabric get sharp. Faces and small text can come out invented."_s);
    case graphics:
        return localized(u"For illustrations, key visuals, logos and flat colour: clean edges, no invented texture on flat areas."_s);
    case fast:
        return localized(u"10–20 times faster, slightly simpler detail. Noise reduction sets how much grain and JPEG blocking is cleaned."_s);
    case accurate:
        return localized(u"SwinIR: keeps closest to the original and invents the least — softer, but nothing that wasn't there."_s);
    }
    return {};
}

// Not localised, as it becomes part of a path: photo leads to the file RealESRGANx4.onnx.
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
    // Nothing is cached, so a model added while the program runs is found on the next call.
    return modelPath(networkName(), programResources()).has_value();
}

} // namespace tarnwick::Upscaler
