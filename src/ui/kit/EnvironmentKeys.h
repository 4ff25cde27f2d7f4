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

// The adaptive form's layout flags: how much width a tool's views have.
// The tool tab host writes them from the width it measures (FormWidth);
// a tool shown as a sheet keeps the defaults. Compact (under 470 points)
// stacks form rows and tightens spacing, narrow (under 380) stacks pairs,
// shrinks figures and tiles and folds the file list into a button, wide
// (over 900) puts a tool's files beside its settings.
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

struct FormWideKey {
    static constexpr const char* name = "formWide";
    using Value = bool;
    static Value defaultValue() { return false; }
};

} // namespace tarnwick
