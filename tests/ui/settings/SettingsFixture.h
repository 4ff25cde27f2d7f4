#pragma once

#include "core/theme/ThemeStore.h"
#include "platform/system/LidSensor.h"
#include "state/FolderStateFixture.h"
#include "state/settings/SettingsWindow.h"
#include "support/ManualClock.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/settings/SettingsPageView.h"
#include "ui/settings/SettingsView.h"
#include "ui/theme/ColorChooser.h"

#include "ui/kit/SettingsRow.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/theme/SegmentedChoice.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace tarnwick::test {

// Picks no colour: the pages under test never ask.
class NoColours final : public ColorChooser {
public:
    void choose(const QColor&, QWidget*, Picked) override {}
};

// A lid sensor whose reading the test sets.
class FakeLidSensor final : public LidSensor {
public:
    std::optional<double> readAngle() override { return angle; }
    std::optional<double> angle;
};

// A settings frame of its own over a state with its own settings, the
// theme store of the temporary home and a clock the test moves. The
// program's theme store is put back as it was.
class SettingsWindowTest : public FolderStateTest {
protected:
    ~SettingsWindowTest() override
    {
        frame.reset();
        ThemeStore::shared().select(savedTheme);
        QCoreApplication::processEvents();
    }

    SettingsWindow& model() { return state().settingsWindow(); }
    SettingsView& view() { return *frame->view(); }
    FrameWindow& window() { return *frame->window(); }

    void open(const std::optional<QString>& section = std::nullopt)
    {
        frame->show(state(), section);
        settle();
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // The body of the page the window shows for the section, opened on it.
    template <typename Page>
    Page& pageOf(const QString& section)
    {
        open(section);
        auto* page = qobject_cast<Page*>(view().page().body());
        EXPECT_NE(page, nullptr) << qPrintable(section);
        return *page;
    }

    // The shown row of the page titled `title` (the n-th of those).
    static SettingsRow* row(const QWidget& page, const QString& title, int n = 0)
    {
        for (SettingsRow* each : page.findChildren<SettingsRow*>()) {
            if (each->title().text() == title && each->isVisibleTo(&page) && n-- == 0)
                return each;
        }
        return nullptr;
    }
    static QStringList rowTitles(const QWidget& page)
    {
        QStringList titles;
        for (SettingsRow* each : page.findChildren<SettingsRow*>()) {
            if (each->isVisibleTo(&page))
                titles.append(each->title().text());
        }
        return titles;
    }
    template <typename Control>
    static Control* control(const QWidget& page, const QString& title)
    {
        SettingsRow* found = row(page, title);
        EXPECT_NE(found, nullptr) << qPrintable(title);
        if (!found)
            return nullptr;
        if (auto* direct = qobject_cast<Control*>(found->control()))
            return direct;
        return found->control() ? found->control()->findChild<Control*>() : nullptr;
    }

    static void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        settle();
    }
    static void click(SegmentedChoice& picker, int segment)
    {
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segment(segment).center().toPoint());
        settle();
    }
    // A press and a release of the slider where it shows `value`.
    static void slide(ThemeSlider& slider, double value)
    {
        const double fraction = (value - slider.lower()) / (slider.upper() - slider.lower());
        const QPoint at(int(std::lround(8 + fraction * slider.usableWidth())), slider.height() / 2);
        QTest::mousePress(&slider, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at);
        settle();
    }
    // Clicks the menu button and chooses the entry of the open menu titled `title`.
    static void choose(QWidget& menuButton, const QString& title)
    {
        click(menuButton);
        ThemedMenu& menu = ThemedMenu::shared();
        ASSERT_TRUE(menu.isOpen());
        std::shared_ptr<MenuEntry> chosen;
        for (const auto& entry : menu.levels().front().model->entries()) {
            if (entry->title == title)
                chosen = entry;
        }
        menu.dismiss();
        ASSERT_NE(chosen, nullptr) << qPrintable(title);
        chosen->action()();
        settle();
    }

    static void useTheme(const char* id) { ThemeStore::shared().select(*ThemeSpec::builtIn(QString::fromLatin1(id))); }

    // The folder the chooser answers with (none: cancelled), and how often it was asked.
    std::optional<QUrl> chosenFolder;
    int folderAsks = 0;
    FakeLidSensor lid;
    int relaunches = 0;
    std::shared_ptr<ManualClock> pageClock = std::make_shared<ManualClock>();

    const ThemeSpec savedTheme = ThemeStore::shared().current();
    std::unique_ptr<ThemeStore> store = std::make_unique<ThemeStore>(Defaults::standard());
    std::unique_ptr<SettingsFrame> frame = std::make_unique<SettingsFrame>(services());

    SettingsPages::Services services()
    {
        return {*store,
                pageClock,
                std::make_shared<NoColours>(),
                [this](QWidget*) -> QCoro::Task<std::optional<QUrl>> {
                    ++folderAsks;
                    // A copy: the task moves from what it returns.
                    std::optional<QUrl> answer = chosenFolder;
                    co_return answer;
                },
                lid,
                [this] { ++relaunches; }};
    }
};

} // namespace tarnwick::test
