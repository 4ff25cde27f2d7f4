#pragma once

#include "core/theme/ThemeStore.h"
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

    const ThemeSpec savedTheme = ThemeStore::shared().current();
    std::unique_ptr<ThemeStore> store = std::make_unique<ThemeStore>(Defaults::standard());
    std::unique_ptr<SettingsFrame> frame = std::make_unique<SettingsFrame>(
        SettingsPages::Services{*store, std::make_shared<ManualClock>(), std::make_shared<NoColours>()});
};

} // namespace tarnwick::test
