#pragma once

#include <functional>

// The keys of the values containers hand down through ViewEnvironment.
namespace tarnwick {

// Whether the content is drawn on a glass surface; content that reads false
// draws solid surfaces.
struct OnGlassKey {
    static constexpr const char* name = "onGlass";
    using Value = bool;
    static Value defaultValue() { return false; }
};

// Closes the overlay that hosts the view; outside any overlay it does
// nothing.
struct SheetDismissKey {
    static constexpr const char* name = "sheetDismiss";
    using Value = std::function<void()>;
    static Value defaultValue() { return [] {}; }
};

// Whether the tool shown here is the one in front: the tool tab host sets
// it per tab (true only for the active tab of the active pane); a tool
// shown as a sheet keeps the default.
struct ToolTabActiveKey {
    static constexpr const char* name = "toolTabActive";
    using Value = bool;
    static Value defaultValue() { return true; }
};

// The adaptive form's layout flags, set by a form for what it holds: the
// compact layout (tighter spacing, stacked bars) and the narrow one
// (stacked pairs, smaller figures and tiles).
struct FormCompactKey {
    static constexpr const char* name = "formCompact";
    using Value = bool;
    static Value defaultValue() { return false; }
};

struct FormNarrowKey {
    static constexpr const char* name = "formNarrow";
    using Value = bool;
    static Value defaultValue() { return false; }
};

} // namespace tarnwick
