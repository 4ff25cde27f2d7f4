/*
 * Opens one tool from its Tools menu action in the two forms the toolsAsTabs setting selects: a
 * sheet in the window's overlay when it is off, a tab of the active pane when it is on. The first
 * half triggers the action directly, the second presses its shortcut with the file list focused.
 */
#include "MenuBarFixture.h"
#include "core/panes/ToolTab.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/menubar/ToolsMenu.h"
#include "ui/chrome/OverlayHost.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class BrandGuardianSheetTest : public test::MenuBarTest {
protected:
    // Searches one level below the Tools menu, skipping entries without a submenu. The match is on
    // the visible text, ellipsis included, and null means no such item.
    QAction* brandGuardianItem()
    {
        for (QAction* group : menus().toolsMenu().actions())
            if (group->menu())
                for (QAction* action : group->menu()->actions())
                    if (action->text() == u"Brand Guardian…"_s)
                        return action;
        return nullptr;
    }
};

TEST_F(BrandGuardianSheetTest, TheToolsMenuAndItsChordOpenTheSheetOrItsTab)
{
    temp.file(u"w/poster.pdf"_s, "%PDF-1.4\n%%EOF\n");
    list(PaneSide::left, u"w"_s, {u"poster.pdf"_s});
    follow();
    QAction* item = brandGuardianItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled()) << "built: no longer waiting for its view";

    state().d().set(u"toolsAsTabs"_s, false);
    item->trigger();
    settle();
    ASSERT_EQ(state().sheet(), SheetKind::brandGuardian);
    ASSERT_NE(main->overlay(), nullptr);
    BrandGuardianSheet* sheet = main->overlay()->findChild<BrandGuardianSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->inTab());
    // The sheet is closed before the setting changes; otherwise the later check that no sheet is
    // open would see this one.
    state().setSheet(std::nullopt);
    settle();

    state().d().set(u"toolsAsTabs"_s, true);
    table(PaneSide::left)->setFocus();
    key(item->shortcut()[0]);
    EXPECT_FALSE(state().sheet());
    const std::shared_ptr<ToolTab>& tool = state().pane(state().activeSide()).activeTab()->toolTab();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->kind(), ToolTab::Kind::brandGuardian);
    EXPECT_EQ(tool->sources(), QList<QUrl>{url(u"w/poster.pdf"_s)});
}

} // namespace
} // namespace tarnwick
