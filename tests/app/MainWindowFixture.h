#pragma once

#include "app/MainWindow.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// The real main window, shown and active, over an application state whose
// left pane lists "Left" (apple.txt, banana.txt) and right pane "Right"
// (cherry.txt, date.txt).
class MainWindowTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file("Left/apple.txt", "apple");
        temp.file("Left/banana.txt", "banana");
        temp.file("Right/cherry.txt", "cherry");
        temp.file("Right/date.txt", "date");
        main = std::make_unique<MainWindow>(state());
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        list(PaneSide::left, "Left");
        list(PaneSide::right, "Right");
    }

    void TearDown() override { main.reset(); }

    TabModel& tab(PaneSide side) { return *state().pane(side).activeTab(); }
    PaneView& paneView(PaneSide side) { return *main->panes().paneView(side); }
    QTableView* table(PaneSide side) { return paneView(side).fileList().pages().current()->table(); }

    // The key as the keyboard delivers it: to the focus widget, else to the
    // window itself.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = main->focusWidget();
        QTest::keyClick(focus ? focus : main.get(), key, modifiers);
    }

    std::unique_ptr<MainWindow> main;
};

} // namespace tarnwick::test
