/*
 * Opens the themes sheet from its menu command in a real main window and checks what previewing,
 * saving and deleting do to the shared theme store. A click on a row makes that theme current at
 * once; Escape brings back the earlier one, Return stores the edit. The store outlives each test,
 * so the fixture notes the current theme when it is built and selects it again at the end.
 */
#include "MainWindowFixture.h"
#include "core/theme/ThemeStore.h"
#include "platform/store/Defaults.h"
#include "support/AlertDriver.h"
#include "support/EventLoop.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/commands/CommandTable.h"
#include "ui/theme/ThemeList.h"
#include "ui/theme/ThemeListRow.h"
#include "ui/theme/ThemesSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace tarnwick {
namespace {

using Command = CommandTable::Command;

// The themes sheet in the real window, opened by its menu command, over the
// program's own store.
class ThemesSheetWindowTest : public test::MainWindowTest {
protected:
    void TearDown() override
    {
        ThemeStore::shared().select(saved);
        test::MainWindowTest::TearDown();
    }

    ThemesSheet* open()
    {
        settle();
        QAction& themes = main->commands().action(Command::themes);
        // The fatal assertions need a function that returns nothing, so this one only records
        // failures and may return null; each caller asserts the sheet before using it.
        EXPECT_TRUE(themes.isEnabled());
        themes.trigger();
        settle();
        EXPECT_EQ(state().sheet(), SheetKind::themes);
        return main->overlay() ? qobject_cast<ThemesSheet*>(main->overlay()->content()) : nullptr;
    }

    // Waits until the overlay has faded out and taken the sheet with it.
    static bool gone(const QPointer<ThemesSheet>& sheet)
    {
        return test::spinUntil([&] {
            // The sheet may be waiting for a deferred delete, which ordinary event processing can
            // leave in the queue; sending those events here lets the pointer become null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return sheet.isNull();
        });
    }

    ThemeSpec saved = ThemeStore::shared().current();
};

TEST_F(ThemesSheetWindowTest, ThemesOpensTheSheetAndEscapeAfterAPreviewLeavesTheStoredThemeLive)
{
    const ThemeSpec before = ThemeStore::shared().current();
    ThemesSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isInline());
    ThemeListRow* other = nullptr;
    // The first row with an id other than the current one will do; clicking the current theme's
    // row would not show a change.
    for (ThemeListRow* row : sheet->list()->rows())
        if (row->listed().id != before.id && !other)
            other = row;
    ASSERT_TRUE(other);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(ThemeStore::shared().current().id, other->listed().id);
    // The guarded pointer turns null when the sheet is destroyed, where the plain one would
    // dangle.
    const QPointer<ThemesSheet> held = sheet;
    press(Qt::Key_Escape);
    EXPECT_EQ(state().sheet(), std::nullopt);
    ASSERT_TRUE(gone(held));
    EXPECT_TRUE(test::spinUntil([&] { return ThemeStore::shared().current() == before; }));
}

TEST_F(ThemesSheetWindowTest, ReturnSavesAndUsesTheEditedTheme)
{
    ThemesSheet* sheet = open();
    ASSERT_TRUE(sheet);
    sheet->nameField().setFocus();
    QTest::keyClicks(&sheet->nameField(), QStringLiteral(" Night"));
    // The name is read from the draft before Return, because the sheet closes on that key and may
    // be gone afterwards.
    const QString name = sheet->draft().name;
    QTest::keyClick(&sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_EQ(ThemeStore::shared().current().name, name);
    // Editing a shipped theme keeps its built-in id and stores the edit as an override under it.
    // The last line drops the override, so later tests find the shipped theme unchanged.
    const QString id = ThemeStore::shared().current().id;
    ASSERT_TRUE(ThemeStore::isBuiltInID(id));
    EXPECT_TRUE(ThemeStore::shared().isOverridden(id)) << "the edit is stored";
    ThemeStore::shared().resetOverride(id);
}

// A theme chosen in the sheet's list is only previewed; deleting it there
// leaves the user's own theme, now and at the next start.
TEST_F(ThemesSheetWindowTest, DeletingAPreviewedThemeKeepsTheUsersOwn)
{
    ThemeStore& store = ThemeStore::shared();
    // This selection is the user's own theme. It is made before the sheet opens, since that is the
    // theme the sheet must return to after the delete.
    store.select(*ThemeSpec::builtIn("bauhaus"));
    ThemeSpec mine = ThemeSpec::builtIn("instrument")->duplicate();
    mine.name = QStringLiteral("Preview Only");
    store.save(mine);

    ThemesSheet* sheet = open();
    ASSERT_TRUE(sheet);
    ThemeListRow* previewed = nullptr;
    for (ThemeListRow* row : sheet->list()->rows())
        if (row->listed().id == mine.id)
            previewed = row;
    ASSERT_TRUE(previewed);
    QTest::mouseClick(previewed, Qt::LeftButton);
    ASSERT_EQ(store.current().id, mine.id);

    bool asked = false;
    // The handler is set up before the click, because a modal message box can hold the click until
    // it is answered.
    test::whenShown([&](QMessageBox& box) {
        asked = true;
        test::buttonTitled(box, QStringLiteral("Delete"))->click();
    });
    QTest::mouseClick(&sheet->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return asked && store.custom().isEmpty(); }));
    settle();
    // The same id must hold in four places: the live store, the sheet's draft, the stored setting,
    // and a new store built from the same defaults.
    EXPECT_EQ(store.current().id, "bauhaus");
    EXPECT_EQ(sheet->draft().id, "bauhaus") << "the sheet shows the theme it started from";
    EXPECT_EQ(Defaults::standard().text("currentThemeID"), "bauhaus");
    EXPECT_EQ(ThemeStore(Defaults::standard()).current().id, "bauhaus") << "the next start";

    const QPointer<ThemesSheet> held = sheet;
    press(Qt::Key_Escape);
    ASSERT_TRUE(gone(held));
    // Closing with Escape must not bring back the deleted preview either.
    EXPECT_EQ(store.current().id, "bauhaus");
}

} // namespace
} // namespace tarnwick
