#pragma once

#include "app/MainWindow.h"
#include "core/theme/Appearance.h"
#include "core/journal/OperationJournal.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "platform/sound/SystemBeep.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace tarnwick::test {

// The real main window, shown and active, over an application state whose
// left pane lists "Left" (apple.txt, banana.txt) and right pane "Right"
// (cherry.txt, date.txt). Its quit coordinator counts the ends of the
// program instead of quitting.
class MainWindowTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file("Left/apple.txt", "apple");
        temp.file("Left/banana.txt", "banana");
        temp.file("Right/cherry.txt", "cherry");
        temp.file("Right/date.txt", "date");
        main = std::make_unique<MainWindow>(state(), [this] { ++ends; });
        // As the launch does once the window shows.
        state().setPrompter(&main->prompter());
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), int(test::kEventWait.count())));
        list(PaneSide::left, "Left");
        list(PaneSide::right, "Right");
    }

    void TearDown() override
    {
        main.reset();
        if (savedPalette_) {
            QApplication::setPalette(*savedPalette_);
            Theme::setDark(savedDark_);
        }
    }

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

    // Paints the program in a fixed appearance, as the appearance setting
    // does; the palette and appearance of before come back at tear-down.
    void appear(AppearanceMode mode)
    {
        if (!savedPalette_) {
            savedPalette_ = QApplication::palette();
            savedDark_ = Theme::isDark();
        }
        if (!desktop_)
            desktop_.emplace(QDBusConnection(QStringLiteral("no-bus")));
        Theme::applyAppearance(mode, *desktop_);
        settle();
    }

    // How far in lightness the pixel of `area` farthest from `ground` lies
    // from it: text that reads on its ground stands well apart.
    static int inkContrast(const QImage& picture, const QRect& area, const QColor& ground)
    {
        int farthest = 0;
        const QRect inside = area.intersected(picture.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                farthest = std::max(farthest, std::abs(picture.pixelColor(x, y).lightness() - ground.lightness()));
        }
        return farthest;
    }

    std::unique_ptr<MainWindow> main;
    // How often the window's quit coordinator ended the program.
    int ends = 0;

private:
    std::optional<QPalette> savedPalette_;
    bool savedDark_ = false;
    std::optional<DesktopColorScheme> desktop_;
};

// The main window whose operations are journaled in a journal of the
// test's own, with every beep counted instead of sounded.
class JournaledWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        beepSound = [this] { ++beeps; };
        state().setJournal(journal);
    }
    ~JournaledWindowTest() override { finishWork(); }
    void TearDown() override
    {
        beepSound = nullptr;
        MainWindowTest::TearDown();
    }

    OperationJournal journal{temp / "journal.json"};
    int beeps = 0;
};

} // namespace tarnwick::test
