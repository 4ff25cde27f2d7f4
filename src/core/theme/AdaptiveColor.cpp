#include "core/theme/AdaptiveColor.h"

#include "core/theme/Appearance.h"

#include <mutex>
#include <unordered_map>

namespace tarnwick {

QColor AdaptiveColor::resolve() const { return resolve(Theme::isDark()); }

QColor rgbColor(ThemeColor color, double opacity)
{
    QColor result = QColor::fromRgb((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    result.setAlphaF(float(opacity));
    return result;
}

namespace Theme {

const AdaptiveColor& adaptive(ThemeColor dark, ThemeColor light)
{
    // Node-based, so references handed out stay valid as the map grows;
    // entries are never removed (one per distinct pair of values).
    static std::mutex lock;
    static std::unordered_map<quint64, AdaptiveColor> cache;
    dark &= 0xFFFFFF;
    light &= 0xFFFFFF;
    const quint64 key = quint64(dark) << 32 | light;
    const std::lock_guard guard(lock);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, AdaptiveColor{rgbColor(dark), rgbColor(light)}).first;
    return found->second;
}

} // namespace Theme
} // namespace tarnwick
