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

#include <QCoreApplication>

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
                    co_return chosenFolder;
                },
                lid,
                [this] { ++relaunches; }};
    }
};

} // namespace tarnwick::test
