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

} // namespace tarnwick
