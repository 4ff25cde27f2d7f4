// The tab strip's context menu: the tab's colour, its lock, and the tab
// commands, built afresh at every right click on a chip.

#include "core/panes/TabColor.h"
#include "core/panes/TabModel.h"
#include "ui/menus/MenuModel.h"
#include "ui/tabstrip/TabStrip.h"

#include <QPointer>

namespace tarnwick {

// Entries may be chosen after the tab has gone, so the actions hold it weakly. The lock state read
// here fixes which entries appear; the actions look up the tab again when they run.
void TabStrip::tabMenu(MenuModel& menu, TabModel& tab)
{
    const QPointer<TabModel> held(&tab);
    // Wraps an action so that it runs only while the tab lives. The returned closure owns copies
    // of both the pointer and the action, so it can outlast this call.
    const auto withTab = [held](auto act) {
        return [held, act] {
            if (held)
                act(*held);
        };
    };
    menu.submenu(QStringLiteral("Tab Color"), [this, held](MenuModel& colors) {
        if (held)
            colorMenu(colors, *held);
    });
    menu.separator();
    // Captures by reference, so it may only be called while the menu is being built; the closure
    // it returns is independent.
    const auto lockTo = [&](TabModel::Lock lock) {
        return withTab([lock](TabModel& locked) { locked.setLock(lock); });
    };
    // Each state offers the moves to the other two.
    switch (tab.lock()) {
    case TabModel::Lock::none:
        menu.item(QStringLiteral("Lock Tab"), true, lockTo(TabModel::Lock::locked));
        menu.item(QStringLiteral("Lock Tab, Allow Folder Changes"), true, lockTo(TabModel::Lock::lockedAllowingChanges));
        break;
    case TabModel::Lock::locked:
        menu.item(QStringLiteral("Unlock Tab"), true, lockTo(TabModel::Lock::none));
        menu.item(QStringLiteral("Allow Folder Changes"), true, lockTo(TabModel::Lock::lockedAllowingChanges));
        break;
    case TabModel::Lock::lockedAllowingChanges:
        menu.item(QStringLiteral("Unlock Tab"), true, lockTo(TabModel::Lock::none));
        menu.item(QStringLiteral("Lock Folder Too"), true, lockTo(TabModel::Lock::locked));
        // Offered only once the tab has strayed: locked at /a and now showing /a/b, it appears;
        // back at /a, it does not.
        if (tab.lockedHome() && tab.lockedHome()->path() != tab.url().path())
            menu.item(QStringLiteral("Return to Locked Folder"), true,
                      withTab([](TabModel& locked) { locked.returnToLockedFolder(); }));
        break;
    }
    menu.separator();
    menu.item(QStringLiteral("Duplicate Tab"), true, withTab([this](TabModel& shown) { duplicate(shown); }));
    // Stays listed but disabled under either lock, so the tab must be unlocked first.
    menu.item(QStringLiteral("Close"), tab.lock() == TabModel::Lock::none,
              withTab([this](TabModel& shown) { close(shown); }));
    menu.item(QStringLiteral("Close Others"), true, withTab([this](TabModel& shown) { closeOthers(shown); }));
}

// Lists the colours in the order of allCases and ticks the tab's present one. The colour is
// captured by value, since the loop variable ends with each pass.
void TabStrip::colorMenu(MenuModel& menu, TabModel& tab)
{
    const QPointer<TabModel> held(&tab);
    for (const TabColor::Value value : TabColor::allCases) {
        const TabColor color(value);
        MenuEntry& entry = menu.item(color.label(), true, [held, color] {
            if (held)
                held->setColor(color);
        });
        if (color == TabColor::none)
            entry.symbol = QStringLiteral("slash.circle");
        else
            entry.swatch = color.color();
        entry.iconColumn = true;
        if (color == tab.color())
            entry.state = Qt::Checked;
    }
}

} // namespace tarnwick
