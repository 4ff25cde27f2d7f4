#pragma once

#include "fonts/library/FontLibrary.h"
#include "platform/store/XdgFolders.h"
#include "support/EventLoop.h"
#include "support/FontFixtures.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// A font library in a temporary home: its state in
// $XDG_DATA_HOME/Tarnwick/fonts.json, new folders in "Font Library" there,
// links in $XDG_DATA_HOME/fonts/Tarnwick, and a clock the test moves.
class LibraryFixture : public TempHomeTest {
protected:
    void SetUp() override
    {
        if (!dejavuPair(sans, serif))
            GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    }

    static QString data() { return XdgFolders::dataHome() + QStringLiteral("/Tarnwick"); }
    static QString stateFile() { return data() + QStringLiteral("/fonts.json"); }
    static QString libraryRoot() { return data() + QStringLiteral("/Font Library"); }
    static QString linkFolder() { return XdgFolders::dataHome() + QStringLiteral("/fonts/Tarnwick"); }

    std::unique_ptr<FontLibrary> library(QStringList builtInRoots = {}) const
    {
        return std::make_unique<FontLibrary>(FontLibrary::Places{stateFile(), std::move(builtInRoots), libraryRoot()},
                                             FontRegistration::standard(), clock);
    }
    // Puts the bytes into the state file, as an earlier run left it.
    static void writeState(const QByteArray& bytes)
    {
        QDir().mkpath(data());
        QFile file(stateFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void finishScan(FontLibrary& fonts)
    {
        ASSERT_TRUE(spinUntil([&] { return !fonts.scanning(); }));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QByteArray sans;
    QByteArray serif;
};

} // namespace tarnwick::test
