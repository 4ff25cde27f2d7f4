#include "core/theme/Appearance.h"

#include <atomic>

namespace tarnwick::Theme {
namespace {
// Dark until the appearance is first applied, as the stored mode is when unset.
std::atomic<bool> darkAppearance{true};
} // namespace

bool isDark() { return darkAppearance.load(std::memory_order_relaxed); }

void setDark(bool dark) { darkAppearance.store(dark, std::memory_order_relaxed); }

} // namespace tarnwick::Theme
