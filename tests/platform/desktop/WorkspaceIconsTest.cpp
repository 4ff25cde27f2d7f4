/*
 * Pins the icon theme choice: an empty name and hicolor both give Adwaita, while a real theme name
 * such as breeze comes back unchanged.
 */
#include "platform/desktop/WorkspaceIcons.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(WorkspaceIconsTest, AdwaitaStandsInWhenNoDesktopNamesARealTheme)
{
    EXPECT_EQ(WorkspaceIcons::iconThemeName(""), "Adwaita") << "offscreen";
    EXPECT_EQ(WorkspaceIcons::iconThemeName("hicolor"), "Adwaita") << "X11 without a desktop";
    EXPECT_EQ(WorkspaceIcons::iconThemeName("breeze"), "breeze");
    EXPECT_EQ(WorkspaceIcons::iconThemeName("Adwaita"), "Adwaita");
}

} // namespace
} // namespace tarnwick
