/*
 * Switches a real main window between light and dark and checks the colours its widgets hold
 * afterwards. Each test sets the starting appearance, opens the command line and a preview pane,
 * switches over, and compares widget palettes with the theme's colours resolved for the new
 * appearance. Two tests look at particular panels, while the third scans the visible widgets and
 * reports leftovers. The panels have to be on screen before the second switch: one built after it
 * would never have held the old colours.
 */
#include "MainWindowFixture.h"
#include "core/panes/PaneModel.h"
#include "core/theme/ThemeRoles.h"
#include "state/chrome/WindowBars.h"
#include "ui/command/CommandField.h"
#include "ui/command/CommandLinePanel.h"
#include "ui/preview/PreviewPanel.h"

#include <QPlainTextEdit>

#include <vector>

namespace tarnwick {
namespace {

// The window switched between light and dark as the appearance setting does,
// with the command line and a preview pane showing.
class AppearanceSwitchTest : public test::MainWindowTest {
protected:
    void showEverything()
    {
        state().bars().setShowCommandLine(true);
        state().setViewMode(ViewMode::preview, state().right(), PaneSide::right);
        settle();
    }

    // Both panels are looked up by type in the widget tree at each call and give null while no
    // such panel exists, so a test calls showEverything() first and asserts the pointer before
    // using it.
    CommandLinePanel* commandLine() const { return main->findChild<CommandLinePanel*>(); }
    PreviewPanel* preview() const { return main->findChild<PreviewPanel*>(); }

    // The classes of a widget's parents, nearest first, so a stale colour
    // can be traced to its view.
    static std::string ancestry(const QWidget* widget)
    {
        std::string chain;
        // The length is tested before a name is added, so the chain may pass 200 characters by one
        // class name. The limit keeps the failure message readable for deeply nested widgets.
        for (const QWidget* parent = widget->parentWidget(); parent && chain.size() < 200;
             parent = parent->parentWidget())
            chain += std::string(chain.empty() ? "" : " < ") + parent->metaObject()->className();
        return chain;
    }

    // Where a widget of the window holds, in a colour role it set itself, a
    // colour of the theme as the other appearance resolves it.
    std::vector<std::string> staleColours(bool dark) const
    {
        std::vector<std::string> found;
        // The same four theme colours are resolved for both appearances, because a colour of the
        // old one may also be a legitimate colour of the new one. If the old text colour equals
        // the new base colour, it is in both lists and is not reported.
        const QList<QColor> left = {Theme::text().resolve(!dark), Theme::textDim().resolve(!dark),
                                    Theme::pane().resolve(!dark), Theme::base().resolve(!dark)};
        const QList<QColor> now = {Theme::text().resolve(dark), Theme::textDim().resolve(dark),
                                   Theme::pane().resolve(dark), Theme::base().resolve(dark)};
        for (QWidget* widget : main->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const QPalette palette = widget->palette();
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Text,
                                                   QPalette::Base, QPalette::PlaceholderText}) {
                const QColor colour = palette.color(QPalette::Active, role);
                // The mask has a bit for each role that was set explicitly, so a colour that only
                // comes from the defaults is passed over. QPalette::Text is role 6, for example,
                // so its test looks at bit 64.
                if ((palette.resolveMask() & (quint64(1) << role)) && left.contains(colour) && !now.contains(colour))
                    found.push_back(std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString()
                                    + " role " + std::to_string(int(role)) + " in " + ancestry(widget));
            }
        }
        return found;
    }
};

TEST_F(AppearanceSwitchTest, TheCommandLineTakesTheTextColourOfTheAppearanceInForce)
{
    // Both directions run in the same window, so the second pass also covers panels that have
    // already been through one switch.
    for (const AppearanceMode from : {AppearanceMode::light, AppearanceMode::dark}) {
        const AppearanceMode to = from == AppearanceMode::light ? AppearanceMode::dark : AppearanceMode::light;
        SCOPED_TRACE(from == AppearanceMode::light ? "light to dark" : "dark to light");
        appear(from);
        showEverything();
        CommandLinePanel* panel = commandLine();
        ASSERT_TRUE(panel);
        appear(to);
        // The expected colour is resolved for the target appearance explicitly, not read from
        // whatever the theme currently resolves to, so a theme that failed to switch cannot agree
        // with a stale palette.
        const QColor text = Theme::text().resolve(to == AppearanceMode::dark);
        EXPECT_EQ(panel->output().palette().color(QPalette::Text), text);
        EXPECT_EQ(panel->field().palette().color(QPalette::Text), text);
        EXPECT_EQ(panel->field().palette().color(QPalette::PlaceholderText),
                  Theme::textDim().resolve(to == AppearanceMode::dark));
    }
}

TEST_F(AppearanceSwitchTest, ThePreviewPaneTakesThePaneColourOfTheAppearanceInForce)
{
    ASSERT_FALSE(Theme::resolved().glass) << "under glass the pane is clear";
    for (const AppearanceMode from : {AppearanceMode::dark, AppearanceMode::light}) {
        const AppearanceMode to = from == AppearanceMode::light ? AppearanceMode::dark : AppearanceMode::light;
        SCOPED_TRACE(from == AppearanceMode::light ? "light to dark" : "dark to light");
        appear(from);
        showEverything();
        PreviewPanel* panel = preview();
        ASSERT_TRUE(panel);
        appear(to);
        const bool dark = to == AppearanceMode::dark;
        EXPECT_EQ(panel->palette().color(QPalette::Window), Theme::pane().resolve(dark));
        // The palette alone does not prove what is painted, so the panel is also rendered. The
        // pixel is taken at the middle of the width, 4 pixels above the lower edge: a 300 by 200
        // picture is read at (150, 196).
        const QImage picture = panel->grab().toImage();
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 4), Theme::pane().resolve(dark));
    }
}

// Every view with colours of its own follows the switch, not only those
// above: none keeps a colour of the appearance it left.
TEST_F(AppearanceSwitchTest, NoViewKeepsAColourOfTheAppearanceItLeft)
{
    for (const AppearanceMode from : {AppearanceMode::light, AppearanceMode::dark}) {
        const AppearanceMode to = from == AppearanceMode::light ? AppearanceMode::dark : AppearanceMode::light;
        SCOPED_TRACE(from == AppearanceMode::light ? "light to dark" : "dark to light");
        appear(from);
        showEverything();
        appear(to);
        const std::vector<std::string> stale = staleColours(to == AppearanceMode::dark);
        EXPECT_TRUE(stale.empty()) << testing::PrintToString(stale);
    }
}

} // namespace
} // namespace tarnwick
