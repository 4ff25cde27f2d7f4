/*
 * Asks lcms2 for a colour profile's US English description and returns it trimmed, or nothing when
 * the data does not open or the text is empty.
 */
#include "media/info/IccProfileName.h"

#include <lcms2.h>

#include <memory>
#include <vector>

namespace tarnwick {
namespace {

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

} // namespace

std::optional<QString> iccProfileName(QByteArrayView profile)
{
    if (profile.isEmpty())
        return std::nullopt;
    // A context of its own: lcms2 reports errors to a handler that is
    // process-wide otherwise.
    const std::unique_ptr<void, ProfileClose> opened(
        cmsOpenProfileFromMemTHR(nullptr, profile.data(), cmsUInt32Number(profile.size())));
    if (!opened)
        return std::nullopt;
    // With a null buffer the call returns the size needed, in bytes rather than characters.
    const cmsUInt32Number size = cmsGetProfileInfo(opened.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (size < sizeof(wchar_t))
        return std::nullopt;
    // The extra element stays zero, so the text is terminated even if the second call fills the
    // whole reported size.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(opened.get(), cmsInfoDescription, "en", "US", text.data(), size);
    const QString name = QString::fromWCharArray(text.data()).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

} // namespace tarnwick
