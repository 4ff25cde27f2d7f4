#include "platform/colour/ManagedColour.h"

#include <QFile>
#include <QStandardPaths>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace tarnwick::ManagedColour {
namespace {

struct ContextClose {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformClose {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

// One thread's conversion. Its own context keeps LittleCMS's error
// handler and plug-ins out of every other thread's way.
struct Conversion {
    std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextClose> context;
    std::unique_ptr<void, TransformClose> transform;

    Conversion()
    {
        const std::optional<QString> path = cmykProfilePath();
        if (!path)
            return;
        QFile file(*path);
        // A profile is a few hundred kilobytes; anything far larger is no
        // profile of ours.
        constexpr qint64 kMostProfileBytes = 16 * 1024 * 1024;
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMostProfileBytes)
            return;
        const QByteArray bytes = file.read(kMostProfileBytes);
        context.reset(cmsCreateContext(nullptr, nullptr));
        if (!context)
            return;
        const std::unique_ptr<void, ProfileClose> cmyk(
            cmsOpenProfileFromMemTHR(context.get(), bytes.constData(), cmsUInt32Number(bytes.size())));
        const std::unique_ptr<void, ProfileClose> srgb(cmsCreate_sRGBProfileTHR(context.get()));
        if (!cmyk || !srgb || cmsGetColorSpace(cmyk.get()) != cmsSigCmykData)
            return;
        // Doubles in and out: CMYK as ink percentages, RGB as 0 to 1, so no
        // value is rounded before the hex is.
        transform.reset(cmsCreateTransformTHR(context.get(), cmyk.get(), TYPE_CMYK_DBL, srgb.get(), TYPE_RGB_DBL,
                                              INTENT_RELATIVE_COLORIMETRIC, 0));
    }
};

Conversion& threadConversion()
{
    thread_local Conversion conversion;
    return conversion;
}

char hexDigit(int value)
{
    return "0123456789ABCDEF"[value];
}

} // namespace

std::optional<QString> cmykProfilePath()
{
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                u"color/icc/ghostscript/default_cmyk.icc"_s);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> hex(const std::array<double, 4>& cmyk)
{
    void* transform = threadConversion().transform.get();
    if (!transform)
        return std::nullopt;
    std::array<double, 4> ink{};
    std::ranges::transform(cmyk, ink.begin(), [](double value) { return std::clamp(value, 0.0, 100.0); });
    std::array<double, 3> rgb{};
    cmsDoTransform(transform, ink.data(), rgb.data(), 1);
    // Written by hand: this runs once for each colour a census meets.
    QString text(7, u'#');
    for (int channel = 0; channel < 3; ++channel) {
        const int byte = int(std::round(std::clamp(rgb[channel], 0.0, 1.0) * 255));
        text[1 + 2 * channel] = QLatin1Char(hexDigit(byte >> 4));
        text[2 + 2 * channel] = QLatin1Char(hexDigit(byte & 15));
    }
    return text;
}

} // namespace tarnwick::ManagedColour
