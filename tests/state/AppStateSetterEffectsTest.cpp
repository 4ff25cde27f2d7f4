/*
 * Checks what writing the appearance mode and the sidebar switch does besides storing the value:
 * the applier is called, the row shading strength may be mirrored, the preferences are saved and
 * signals are sent or held back. The states built here share Defaults::standard() and the app-wide
 * Theme flag, so what one state saves is there for the next. To see a save, a test puts a marker
 * key in place with markUnsaved(), writes through a setter and then asks savedSinceMark().
 */
#include "core/panes/ListingFixture.h"
#include "core/theme/Appearance.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Stands for the widget library's applier: records each mode and turns the
// app-wide dark flag as the real one would, `system` following a desktop
// that is light unless the test says otherwise.
class AppearanceRecorder {
public:
    // The returned function holds a pointer to this recorder, so the recorder must outlive each
    // state it is given to. The fixture owns the recorder and the tests keep their states as
    // locals, which go first.
    AppState::AppearanceApplier applier()
    {
        return [this](AppearanceMode mode) {
            applied.append(mode);
            Theme::setDark(mode == AppearanceMode::dark || (mode == AppearanceMode::system && desktopIsDark));
        };
    }

    QList<AppearanceMode> applied;
    bool desktopIsDark = false;
};

class AppStateSetterEffectsTest : public TempHomeTest {
protected:
    // Theme's dark flag belongs to the whole process, so it is put back here; otherwise the last
    // mode a test applied would leak into the tests that follow.
    ~AppStateSetterEffectsTest() override
    {
        deliverListings();
        Theme::setDark(wasDark);
    }

    std::unique_ptr<AppState> makeState()
    {
        return std::make_unique<AppState>(std::make_shared<ManualClock>(), Defaults::standard(),
                                          recorder.applier());
    }

    // A key only a save removes: whether a save ran since it was put back.
    static void markUnsaved() { Defaults::standard().set(QStringLiteral("showAIUsage"), true); }
    static bool savedSinceMark() { return !Defaults::standard().contains(QStringLiteral("showAIUsage")); }

    // Read while the fixture is built, before a test body can make a state that turns the flag.
    const bool wasDark = Theme::isDark();
    AppearanceRecorder recorder;
};

} // namespace

TEST_F(AppStateSetterEffectsTest, TheShadingStrengthMirrorsWhenTheLookTurnsBetweenLightAndDark)
{
    struct Case {
        double strength;
        double afterDark;
        double afterLightAgain;
    };
    // The mirrored value is 1.1 minus the strength, kept within 0.1 to 1.0. So 0.35 becomes 0.75
    // and returns to 0.35, while 0.08 would give 1.02, is held at 1.0 and comes back as 0.1.
    // Likewise 1.4 ends at 0.1 in the dark and at 1.0 in the light.
    const Case cases[] = {
        {0.35, 0.75, 0.35}, {0.3, 0.8, 0.3}, {0.5, 0.6, 0.5},
        {0.08, 1.0, 0.1},   {1.0, 0.1, 1.0}, {1.4, 0.1, 1.0},
        {0.1, 1.0, 0.1},    {0.05, 1.0, 0.1},
    };
    for (const Case& c : cases) {
        auto state = makeState();
        // The light look has to be set before the strength: a turn from dark to light afterwards
        // would mirror the value the case starts from.
        state->setAppearanceMode(AppearanceMode::light);
        state->setRowShadingStrength(c.strength);

        state->setAppearanceMode(AppearanceMode::dark);
        EXPECT_DOUBLE_EQ(state->rowShadingStrength(), c.afterDark) << c.strength;
        state->setAppearanceMode(AppearanceMode::light);
        EXPECT_DOUBLE_EQ(state->rowShadingStrength(), c.afterLightAgain) << c.strength;
    }
}

TEST_F(AppStateSetterEffectsTest, AModeThatKeepsTheLookAppliesAndSavesButKeepsTheStrength)
{
    recorder.desktopIsDark = false;
    auto state = makeState();
    // With a light desktop, system already gives the light look, so the later step to light
    // changes the mode but not the look.
    state->setAppearanceMode(AppearanceMode::system);
    state->setRowShadingStrength(0.3);
    recorder.applied.clear();
    markUnsaved();

    state->setAppearanceMode(AppearanceMode::light);
    EXPECT_EQ(recorder.applied, QList<AppearanceMode>{AppearanceMode::light});
    EXPECT_EQ(state->rowShadingStrength(), 0.3);
    EXPECT_TRUE(savedSinceMark());
    EXPECT_EQ(Defaults::standard().text(QStringLiteral("appearanceMode")), QStringLiteral("light"));

    // The same mode again is applied and saved again, and told to nobody.
    int told = 0;
    QObject::connect(state.get(), &AppState::appearanceModeChanged, [&] { ++told; });
    markUnsaved();
    state->setAppearanceMode(AppearanceMode::light);
    // The list was last cleared before the first write of light, so it now holds that one and the
    // repeated one.
    EXPECT_EQ(recorder.applied.size(), 2);
    EXPECT_TRUE(savedSinceMark());
    EXPECT_EQ(told, 0);
}

TEST_F(AppStateSetterEffectsTest, TheSidebarSwitchSavesOnlyWhenItChanges)
{
    auto state = makeState();
    markUnsaved();
    // A fresh state shows the sidebar, which makes true an equal write.
    state->sidebar().setShowSidebar(true);
    EXPECT_FALSE(savedSinceMark()) << "an equal write saved";

    state->sidebar().setShowSidebar(false);
    EXPECT_TRUE(savedSinceMark());
    EXPECT_EQ(Defaults::standard().boolean(QStringLiteral("showSidebar")), false);
}
