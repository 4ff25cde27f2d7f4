#pragma once

#include <QPointer>

namespace tarnwick {

class ToolTab;

// The tool tab a view runs in: set by the tool tab's page for everything
// inside it; none (the default) for a view shown as a sheet, which so knows
// it is not in a tab. Read through ViewEnvironment.
struct ToolContextKey {
    static constexpr const char* name = "toolContext";
    using Value = QPointer<ToolTab>;
    static Value defaultValue() { return {}; }
};

} // namespace tarnwick
