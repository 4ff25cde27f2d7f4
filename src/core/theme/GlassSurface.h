#pragma once

#include "core/theme/ThemeColor.h"
#include "platform/RawValues.h"

#include <array>

namespace tarnwick {

struct ThemeSpec;

// The kinds of glass surface a glass theme draws translucent: the file
// panes (and the info and command-line panels), the sidebar, toolbar
// islands and dropdowns, and strips such as the function-key bar.
class GlassSurface : public RawValueMembers<GlassSurface> {
public:
    enum Value { pane, sidebar, island, bar };

    static constexpr std::array<Value, 4> allCases{pane, sidebar, island, bar};

    constexpr GlassSurface(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The opaque tint of a surface kind for a theme as displayed. Dark panes
    // are lifted towards white by the theme's `glassLift` (0...0.25) or the
    // external lift, whichever is more; the other kinds are never lifted.
    // Light panes and islands are white, light sidebars the light palette's
    // `sidebarFill` when set, else like light bars: `chrome` half way to
    // white. The first form takes the external lift from the display-boost
    // watcher.
    static ThemeColor tintRGB(GlassSurface surface, const ThemeSpec& spec, bool dark);
    static ThemeColor tintRGB(GlassSurface surface, const ThemeSpec& spec, bool dark, double externalLift);

private:
    Value value_;
};

template <>
struct RawValueTable<GlassSurface> {
    static constexpr std::array<RawValue<GlassSurface>, 4> entries{{
        {GlassSurface::pane, "pane"},
        {GlassSurface::sidebar, "sidebar"},
        {GlassSurface::island, "island"},
        {GlassSurface::bar, "bar"},
    }};
};

} // namespace tarnwick
