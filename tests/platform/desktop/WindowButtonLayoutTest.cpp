/*
 * Checks how the button settings of GNOME and KDE are read into a Layout, which holds the buttons
 * at the left and those at the right in their order. A setting that names none of the three known
 * buttons gives no layout at all, not an empty one.
 */
#include "platform/desktop/WindowButtonLayout.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick::WindowButtonLayout {
namespace {

using B = Button;

TEST(WindowButtonLayoutTest, GnomesFormPutsWhatStandsBeforeTheColonAtTheLeft)
{
    // Names other than the three buttons, such as appmenu and spacer, are passed over. Without a
    // colon everything stands at the left, and a button named twice keeps its first place.
    const struct {
        const char* text;
        std::optional<Layout> layout;
    } cases[] = {
        {"appmenu:close", Layout{{}, {B::close}}},
        {"appmenu:minimize,maximize,close", Layout{{}, {B::minimize, B::maximize, B::close}}},
        {"close,minimize,maximize:", Layout{{B::close, B::minimize, B::maximize}, {}}},
        {"close:appmenu", Layout{{B::close}, {}}},
        {" minimize , close : ", Layout{{B::minimize, B::close}, {}}},
        {"close", Layout{{B::close}, {}}},
        {"close:close,spacer,maximize", Layout{{B::close}, {B::maximize}}},
        {"appmenu:", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, layout] : cases)
        EXPECT_EQ(fromGnome(QString::fromUtf8(text)), layout) << text;
}

TEST(WindowButtonLayoutTest, KdesLettersGiveTheButtonsOfEachSide)
{
    // I, A and X give minimize, maximize and close; the other letters used here give no button.
    EXPECT_EQ(fromKde("MS", "HIAX"), (Layout{{}, {B::minimize, B::maximize, B::close}}));
    EXPECT_EQ(fromKde("XIA", "M"), (Layout{{B::close, B::minimize, B::maximize}, {}}));
    EXPECT_EQ(fromKde("MS", "H"), std::nullopt);
}

TEST(WindowButtonLayoutTest, KwinrcIsReadFromItsGroupWithKdesDefaultsForAMissingKey)
{
    test::TempFolder config;
    EXPECT_EQ(readKde(config.path()), std::nullopt) << "no file, no layout";

    // The X under [Other] must not count. The right side has no key here, and it comes out empty
    // because all three buttons already stand at the left.
    config.file("kwinrc", "[Other]\nButtonsOnLeft=X\n\n[org.kde.kdecoration2]\nButtonsOnLeft=XAI\n");
    EXPECT_EQ(readKde(config.path()), (Layout{{B::close, B::maximize, B::minimize}, {}}));

    // Unlike a missing file, a kwinrc without the button keys does give a layout.
    config.file("kwinrc", "[org.kde.kdecoration2]\nBorderSize=Normal\n");
    EXPECT_EQ(readKde(config.path()), standard()) << "KDE's own defaults";
}

} // namespace
} // namespace tarnwick::WindowButtonLayout
