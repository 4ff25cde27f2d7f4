#pragma once

#include "actions/archives/ArchiveBrowser.h"
#include "core/listing/FolderSource.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/fileviews/FileContextMenuHost.h"
#include "ui/menus/MenuPanel.h"
#include "ui/menus/ThemedMenu.h"

#include <QHeaderView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tarnwick::test {

// Both panes' table file lists side by side in a window, each with its
// context-menu host and one themed menu on a clock the test moves, over
// real folders. Clicks go through the window as the platform delivers
// them; menus are read from the controller and picked on their level
// windows.
class FileMenuTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
        for (const PaneSide side : {PaneSide::left, PaneSide::right}) {
            auto* view = new FileListView(state(), side, &window);
            view->setGeometry(side == PaneSide::left ? 0 : 500, 0, 500, 400);
            lists[side == PaneSide::left ? 0 : 1] = view;
            hosts[side == PaneSide::left ? 0 : 1] = new FileContextMenuHost(
                state(), side, *view, [view] { return view->tab(); }, menu, environment);
        }
        showWindow(1000, 400);
    }

    void TearDown() override
    {
        menu.dismiss();
        settle();
        FolderSource::install(nullptr);
    }

    FileListView& view(PaneSide side) const { return *lists[side == PaneSide::left ? 0 : 1]; }
    FileListTableView& table(PaneSide side) const { return *view(side).pages().current()->table(); }

    // Shows the folder in the side's active tab and its list.
    TabModel& listed(PaneSide side, const QString& folder, const QStringList& selected = {})
    {
        TabModel& tab = list(side, folder, selected);
        view(side).setList(&tab, FileListLayout::files, 16, true);
        settle();
        return tab;
    }

    int row(PaneSide side, const QString& name) const
    {
        const DisplayRows& rows = view(side).tab()->displayItems();
        for (qsizetype at = 0; at < rows.size(); ++at) {
            if (rows[at].name == name)
                return int(at);
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }

    // The middle of the row's name cell (the last row's bottom when `row`
    // is past the rows), in window coordinates.
    QPoint rowPoint(PaneSide side, int at) const
    {
        FileListTableView& shown = table(side);
        const int rows = shown.model()->rowCount();
        QRect cell = shown.visualRect(shown.model()->index(std::min(at, rows - 1), 0));
        if (at >= rows)
            cell.translate(0, cell.height() * (at - rows + 1) + 4);
        return shown.viewport()->mapTo(&window, cell.center());
    }
    QPoint rowPoint(PaneSide side, const QString& name) const { return rowPoint(side, row(side, name)); }

    // A context click (a right press and its release) at the window point;
    // then waits for a menu to open.
    void contextClick(QPoint at, Qt::MouseButton button = Qt::RightButton, Qt::KeyboardModifiers modifiers = {})
    {
        press(at, button, modifiers);
        waitForMenu(kEventWait);
    }
    // A click meant to open no menu: gives one a second to open all the same.
    void clickOpeningNoMenu(QPoint at, Qt::MouseButton button = Qt::RightButton, Qt::KeyboardModifiers modifiers = {})
    {
        press(at, button, modifiers);
        waitForMenu(std::chrono::seconds(1));
    }

    void press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        menu.dismiss();
        settle();
        QTest::mousePress(window.windowHandle(), button, modifiers, at);
        QTest::mouseRelease(window.windowHandle(), button, modifiers, at);
    }

    void waitForMenu(std::chrono::milliseconds limit)
    {
        static_cast<void>(spinUntil([this] { return menu.isOpen(); }, limit));
        settle();
    }

    // The titles of the open menu's level, separators as "-".
    QStringList titles(int level = 0) const
    {
        QStringList found;
        if (int(menu.levels().size()) <= level)
            return found;
        for (const auto& entry : menu.levels().at(size_t(level)).model->visibleEntries())
            found.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : entry->title);
        return found;
    }

    std::shared_ptr<MenuEntry> entry(const QString& title, int level = 0) const
    {
        if (int(menu.levels().size()) > level) {
            for (const auto& found : menu.levels().at(size_t(level)).model->entries())
                if (found->title == title)
                    return found;
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
        return nullptr;
    }

    // Clicks the entry on its level's window, as the user picks it, and lets
    // its action run.
    void pick(const QString& title, int level = 0)
    {
        const auto found = entry(title, level);
        if (!found)
            return;
        const ThemedMenu::Level& shown = menu.levels().at(size_t(level));
        const QPoint at = shown.state->rowFrames().value(found->id).center().toPoint();
        QTest::mouseClick(shown.panel->windowHandle(), Qt::LeftButton, {}, at);
        settle();
        settle();
    }

    // Opens the submenu by clicking its row, and waits for deferred rows.
    void openSubmenu(const QString& title)
    {
        pick(title);
        // Deferred rows stand as hidden placeholders until their load ends.
        const auto loaded = [this] {
            if (menu.levels().size() < 2)
                return false;
            const auto& entries = menu.levels().at(1).model->entries();
            return std::none_of(entries.cbegin(), entries.cend(),
                                [](const auto& entry) { return entry->kind() == MenuEntry::Kind::pending; });
        };
        static_cast<void>(spinUntil(loaded));
        settle();
    }

    std::shared_ptr<ManualClock> menuClock = std::make_shared<ManualClock>();
    ThemedMenu menu{menuClock};
    QList<MountEntry> mounts;
    FileContextMenu::Environment environment{fileURL(temp / "Cloud"), [this] { return mounts; }};
    FileListView* lists[2] = {};
    FileContextMenuHost* hosts[2] = {};
};

} // namespace tarnwick::test
