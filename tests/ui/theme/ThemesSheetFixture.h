#pragma once

#include "core/theme/ThemeStore.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempHome.h"
#include "ui/theme/ColorChooser.h"
#include "ui/theme/ScriptedColorChooser.h"
#include "ui/theme/ThemesSheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <deque>
#include <memory>

namespace tarnwick::test {

// An editor over a real store on the temporary home's themes.json (the
// application-data folder), a
// scripted prompter and chooser and a clock the test moves.
class ThemesSheetTest : public TempHomeTest {
protected:
    std::unique_ptr<ThemeStore> store = std::make_unique<ThemeStore>(Defaults::standard());
    ScriptedPrompter prompter;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ScriptedColorChooser> chooser = std::make_shared<ScriptedColorChooser>();

    std::unique_ptr<ThemesSheet> make(bool inlineForm)
    {
        return std::make_unique<ThemesSheet>(inlineForm, ThemesSheet::Services{*store, prompter, clock, chooser});
    }

    QString themesFile() const { return AppFolders::dataFile("themes.json"); }
    bool written() const { return QFile::exists(themesFile()); }
    // What a later start of the program reads.
    std::unique_ptr<ThemeStore> readBack() const
    {
        return std::make_unique<ThemeStore>(Defaults::standard());
    }

    static const ThemeSpec& builtIn(const char* id) { return *ThemeSpec::builtIn(QString::fromLatin1(id)); }

    // The clock's sleepers resume on the event loop.
    void advance(std::chrono::milliseconds by)
    {
        clock->advance(by);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
};

} // namespace tarnwick::test
