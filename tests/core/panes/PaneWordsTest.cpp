/*
 * Pins down the words and key codes that other code relies on: the raw values of five
 * enumerations, the settings keys built from a pane's side, and the keys that count as list
 * navigation. The enumerations share one template, which walks allCases beside the expected words,
 * so a changed word, a new case or another order fails the test.
 */
#include "core/listing/MediaFilter.h"
#include "core/panes/NavigationKeys.h"
#include "core/panes/PaneSide.h"
#include "core/panes/TabColor.h"
#include "core/panes/TabModel.h"
#include "core/panes/ViewMode.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// Every case reads back from its raw value, and only exact raw values read.
template <typename Enum>
void expectRawValues(const QStringList& words)
{
    // Stops this enumeration on a length mismatch, as the loop indexes allCases by the positions
    // of words. The return leaves only the helper, so the enumerations after it are still checked.
    ASSERT_EQ(qsizetype(Enum::allCases.size()), words.size());
    for (qsizetype index = 0; index < words.size(); ++index) {
        const Enum value(Enum::allCases[index]);
        EXPECT_EQ(value.rawValue(), words[index]);
        EXPECT_EQ(Enum::fromRawValue(words[index]), value);
        // Turns "left" into "Left", which must not be read: the lookup is case-sensitive.
        const QString capitalised = words[index].left(1).toUpper() + words[index].mid(1);
        EXPECT_FALSE(Enum::fromRawValue(capitalised)) << capitalised.toStdString();
    }
    EXPECT_FALSE(Enum::fromRawValue(u""));
}

} // namespace

TEST(PaneWordsTest, EnumerationsKeepTheirStoredWords)
{
    // The words stand in the order of allCases, so a new case needs its word at the same position.
    expectRawValues<PaneSide>({"left", "right", "third", "fourth"});
    expectRawValues<ViewMode>({"list", "icons", "images", "video", "slides", "preview"});
    expectRawValues<MediaFilter>({"none", "images", "video", "documents"});
    expectRawValues<TabColor>({"none", "red", "blue", "orange", "gray"});
    expectRawValues<TabModel::Lock>({"none", "locked", "lockedAllowingChanges"});
}

TEST(PaneWordsTest, PerPaneSettingsKeysStartWithTheSideWord)
{
    const PaneSide right = PaneSide::right;
    EXPECT_EQ((QStringList{right.pathKey(), right.tabsKey(), right.viewModeKey(),
                           right.gridIconSizeKey(), right.rowIconSizeKey()}),
              (QStringList{"rightPath", "rightTabs", "rightViewMode", "rightGridIconSize",
                           "rightRowIconSize"}));
    EXPECT_EQ(PaneSide(PaneSide::fourth).tabsKey(), "fourthTabs");
}

TEST(NavigationKeysTest, ListNavigationKeysAndOnlyThem)
{
    for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                          Qt::Key_PageDown})
        EXPECT_TRUE(navigationKeyCodes().contains(key)) << key;
    for (const int key : {Qt::Key_Left, Qt::Key_Right})
        EXPECT_TRUE(horizontalArrowKeyCodes().contains(key)) << key;
    // Left appears here as well as among the horizontal arrows above: a key of that set must not
    // also count as list navigation.
    for (const int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_A, Qt::Key_5,
                          Qt::Key_Left})
        EXPECT_FALSE(navigationKeyCodes().contains(key)) << key;
    for (const int key : {Qt::Key_Space, Qt::Key_Down, Qt::Key_Return})
        EXPECT_FALSE(horizontalArrowKeyCodes().contains(key)) << key;
}
