/*
 * Checks rows that pair a title and an optional note with a switch. The switch keeps its value
 * outside itself, through a binding that reads and writes the fixture's flag, so a test clicks the
 * switch and then looks at the flag. The deck's row is run through the same binding.
 */
#include "ui/kit/SwitchRow.h"

#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class SwitchRowTest : public test::CurrentThemeTest {
protected:
    bool on = false;
    // Both functions hold the fixture's address, so a row must not outlive it; rows local to a
    // test body are gone first.
    SmallSwitch::Binding binding() { return {[this] { return on; }, [this](bool value) { on = value; }}; }
};

TEST_F(SwitchRowTest, AClickOnTheSwitchWritesTheOppositeAndADisabledRowTakesNone)
{
    SwitchRow row(QStringLiteral("Combine into one PDF"), std::nullopt, binding());
    row.resize(300, 40);
    row.show();
    QTest::mouseClick(&row.toggle(), Qt::LeftButton);
    EXPECT_TRUE(on);
    QTest::mouseClick(&row.toggle(), Qt::LeftButton);
    EXPECT_FALSE(on);
    // Disabling the row disables its children in Qt, the switch among them. The flag is false
    // here, so a click that got through would show as true.
    row.setEnabled(false);
    QTest::mouseClick(&row.toggle(), Qt::LeftButton);
    EXPECT_FALSE(on);
}

TEST_F(SwitchRowTest, TheNoteComesGoesAndChangesUnderTheTitleInTheDimText)
{
    use(plainTheme());
    SwitchRow row(QStringLiteral("Move originals to Trash"), QStringLiteral("You can put them back from the Trash"),
                  binding());
    ASSERT_NE(row.note(), nullptr);
    EXPECT_EQ(row.note()->text(), QStringLiteral("You can put them back from the Trash"));
    EXPECT_EQ(row.note()->ink(), Theme::textDim().resolve());
    EXPECT_TRUE(row.note()->style().wraps);
    EXPECT_EQ(row.title().style().size, 13);
    // Dropping the note makes note() null, so it is asked for again after each change and no
    // earlier pointer is kept.
    row.setNote(std::nullopt);
    EXPECT_EQ(row.note(), nullptr);
    row.setNote(QStringLiteral("3 pages · one per image, sized by its dpi"));
    ASSERT_NE(row.note(), nullptr);
    // The first setNote above had to bring the note back; this one changes a note already there.
    row.setNote(QStringLiteral("4 pages · one per image, sized by its dpi"));
    EXPECT_EQ(row.note()->text(), QStringLiteral("4 pages · one per image, sized by its dpi"));
}

// The deck's row is the same row with its own switch.
TEST_F(SwitchRowTest, TheDecksRowTogglesItsOrangeSwitch)
{
    DeckSwitchRow row(QStringLiteral("Mirror"), QStringLiteral("Files that exist only on the receiving side go to the Trash"),
                      binding());
    row.resize(300, 60);
    row.show();
    QTest::mouseClick(&row.toggle(), Qt::LeftButton);
    EXPECT_TRUE(on);
    // toggle() is reached the same way as in the plain row, so the cast is what tells that the
    // deck's own switch is in place.
    EXPECT_NE(dynamic_cast<DeckSwitch*>(&row.toggle()), nullptr);
}

} // namespace
} // namespace tarnwick
