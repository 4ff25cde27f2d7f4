#pragma once

#include "support/CaseCopy.h"
#include "support/ScopedEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnwick::test {

// The current case run again, alone, in a fresh copy of its program on two
// screens side by side: 1440 × 900 at (0, 0) and 1280 × 800 at (1440, 0).
// Xvfb's screens each start at (0, 0) on a root of their own, so a desktop
// whose second screen starts further right is Qt's offscreen platform with
// that screen layout. In the first run it fails where the copy failed and
// answers true, so the case returns; in the copy it answers false and the
// case runs.
//     if (test::ranOnTwoScreens())
//         return;
inline bool ranOnTwoScreens()
{
    static constexpr char marker[] = "TARNWICK_TWO_SCREENS";
    if (qEnvironmentVariableIsSet(marker))
        return false;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile layout(path);
    EXPECT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 1},
        {"name": "second", "x": 1440, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1}]})");
    layout.close();
    ScopedEnvironment environment;
    environment.set("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
    QStringList command = currentCaseCommand();
    const QString program = command.takeFirst();
    const CaseCopy copy = runMarkedCopy(program, command, marker, std::chrono::seconds(90));
    EXPECT_TRUE(copy.finished) << "the case on two screens did not end:\n" << copy.output.toStdString();
    EXPECT_EQ(copy.status, 0) << "the case on two screens failed:\n" << copy.output.toStdString();
    return true;
}

} // namespace tarnwick::test
