/*
 * Builds the translucent paint for each glass surface by joining an opaque tint per appearance
 * with an opacity scaled from the theme's glass setting. One entry point computes it every time,
 * the other looks it up first in a mutex-guarded table shared by all threads. Both use the same
 * builder, so they agree for the same theme and tints.
 */
#include "core/theme/GlassColor.h"

#include "core/theme/ThemeRoles.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace tarnwick::Theme {
namespace {

struct Weights {
    double dark;
    double light;
};

Weights weights(GlassSurface surface)
{
    switch (surface) {
    case GlassSurface::pane: return {0.74, 0.62};
    case GlassSurface::sidebar: return {0.74, 0.66};
    case GlassSurface::island: return {0.70, 0.62};
    case GlassSurface::bar: return {0.66, 0.62};
    }
    return {0.74, 0.62};
}

double opacity(double glassOpacity, double weight)
{
    // The weight 0.74 is the reference: a dark pane gets the clamped setting itself. At a setting
    // of 0.80 that is 0.80, while a light pane gets 0.80 * 0.62 / 0.74, about 0.67.
    return std::min(std::clamp(glassOpacity, 0.65, 0.98) * weight / 0.74, 0.98);
}

AdaptiveColor build(GlassSurface surface, const ThemeSpec& theme, ThemeColor tint, ThemeColor lightBase)
{
    const Weights weight = weights(surface);
    return {rgbColor(tint, opacity(theme.glassOpacity, weight.dark)),
            rgbColor(lightBase, opacity(theme.glassOpacity, weight.light))};
}

// A double's shortest text that reads back the same, always with a point.
QString shortest(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Whole numbers gain ".0", so 1 reads "1.0". Exponents, nan and inf are left alone, as the
    // suffix would spoil them.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

std::mutex cacheLock;
QHash<QString, AdaptiveColor> cache;

} // namespace

AdaptiveColor glassNSColor(GlassSurface surface)
{
    const ThemeSpec theme = resolved();
    return build(surface, theme, GlassSurface::tintRGB(surface, theme, true),
                 GlassSurface::tintRGB(surface, theme, false));
}

AdaptiveColor glassColor(GlassSurface surface)
{
    // Read once, so that the tints and the opacity belong to the same theme even if it changes
    // meanwhile.
    const ThemeSpec theme = resolved();
    const ThemeColor tint = GlassSurface::tintRGB(surface, theme, true);
    const ThemeColor lightBase = GlassSurface::tintRGB(surface, theme, false);
    // The tints already contain the external lift, so it needs no part of its own. The separators
    // keep tints 1 and 23 apart from 12 and 3.
    const QString key = QStringLiteral("%1#%2#%3#%4")
                            .arg(surface.rawValue())
                            .arg(tint)
                            .arg(lightBase)
                            .arg(shortest(theme.glassOpacity));
    // Held from lookup to insert, so two threads missing the same key do not both build it. The
    // returned copy is also made before the lock is released.
    const std::lock_guard guard(cacheLock);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const AdaptiveColor colour = build(surface, theme, tint, lightBase);
    // Every edited glass value makes a new key; emptying bounds the memory.
    if (cache.size() > 32)
        cache.clear();
    cache.insert(key, colour);
    return colour;
}

std::size_t glassColorCacheCount()
{
    const std::lock_guard guard(cacheLock);
    return std::size_t(cache.size());
}

} // namespace tarnwick::Theme
