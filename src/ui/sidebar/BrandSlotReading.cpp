/*
 * Reads the current guide and finds the logo to show with it, reusing the earlier picture where it
 * can. `read` takes the guide from the store, compares it with the caller's last one through
 * `sameLogo`, and has `logo` decode a picture only when they differ. Nothing is remembered here,
 * so `before` and `kept` must come from the same earlier read.
 */
#include "ui/sidebar/BrandSlotReading.h"

#include "checks/brand/BrandStore.h"
#include "checks/brand/GuideLogo.h"
#include "media/images/PictureReading.h"

namespace tarnwick::BrandSlotReading {

bool sameLogo(const std::optional<BrandGuide>& first, const std::optional<BrandGuide>& second)
{
    if (!first || !second)
        return first.has_value() == second.has_value();
    return first->id == second->id && first->logoFiles == second->logoFiles && first->cardLogo == second->cardLogo
           && first->updated == second->updated;
}

std::optional<Logo> logo(const BrandGuide& guide, const BrandStore& store)
{
    const std::optional<QUrl> file = BrandCheck::guideLogoURL(guide, store);
    if (!file)
        return std::nullopt;
    std::optional<PictureReading::DecodedPicture> decoded = PictureReading::decodePicture(*file, kLogoSide);
    if (!decoded)
        return std::nullopt;
    // Judged first, because the next line moves the picture out of `decoded`.
    const bool light = BrandGuide::isLightLogo(decoded->picture);
    return Logo{std::move(decoded->picture), light};
}

Shown read(const BrandStore& store, const std::optional<BrandGuide>& before, const std::optional<Logo>& kept)
{
    Shown shown{store.current(), std::nullopt};
    // An empty `kept` is reused too: a logo that failed to decode is not tried again until one of
    // the compared fields changes.
    if (sameLogo(shown.guide, before))
        shown.logo = kept;
    else if (shown.guide)
        shown.logo = logo(*shown.guide, store);
    return shown;
}

} // namespace tarnwick::BrandSlotReading
