#pragma once

#include "core/theme/Appearance.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"

#include <gtest/gtest.h>

namespace tarnwick::test {

// Makes a theme current in the program's store and the appearance dark or
// light for one test, and puts both back afterwards.
class CurrentThemeTest : public testing::Test {
protected:
    void TearDown() override
    {
        ThemeStore::shared().select(saved_);
        Theme::setDark(savedDark_);
    }

    static ThemeSpec plainTheme()
    {
        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = QStringLiteral("test-theme");
        theme.style = ThemeStyle::classic;
        theme.glass = false;
        theme.dark.sidebarFill.reset();
        theme.light.sidebarFill.reset();
        theme.dark.sidebarInk.reset();
        theme.light.sidebarInk.reset();
        theme.dark.sidebarCard.reset();
        theme.light.sidebarCard.reset();
        theme.dark.chrome = 0x646464;
        theme.light.chrome = 0x646464;
        theme.light.base = 0xEEEEEE;
        return theme;
    }

    static void use(const ThemeSpec& theme) { ThemeStore::shared().select(theme); }

private:
    ThemeSpec saved_ = ThemeStore::shared().current();
    bool savedDark_ = Theme::isDark();
};

} // namespace tarnwick::test
