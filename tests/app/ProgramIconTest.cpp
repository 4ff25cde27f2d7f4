#include "app/ProgramIcon.h"
#include "platform/desktop/DesktopEntry.h"
#include "platform/process/ProcessRunner.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Whether the picture shows something at its middle: the icon is drawn, not
// an empty square.
bool drawnAtTheMiddle(const QImage& image)
{
    return !image.isNull() && qAlpha(image.pixel(image.width() / 2, image.height() / 2)) == 255;
}

TEST(ProgramIconTest, TheWindowsIconIsDrawnAtEveryHicolorSize)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(drawn.size(), QSize(size, size)) << size;
        EXPECT_TRUE(drawnAtTheMiddle(drawn)) << size;
        // The build draws the same sizes for the desktop entry's icon.
        const QImage built(QStringLiteral(TARNWICK_HICOLOR_FOLDER "/%1x%1/apps/tarnwick.png").arg(size));
        EXPECT_EQ(built.size(), QSize(size, size)) << size;
        EXPECT_TRUE(drawnAtTheMiddle(built)) << size;
    }
}

TEST(ProgramIconTest, TheDesktopEntryNamesTheProgramItsIconAndItsPlaceAmongFileManagers)
{
    const std::optional<QHash<QString, QString>> keys = desktopEntryKeys(QStringLiteral(TARNWICK_DESKTOP_ENTRY));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->value("Type"), "Application");
    EXPECT_EQ(keys->value("Name"), "Tarnwick");
    EXPECT_EQ(keys->value("Icon"), "tarnwick");
    EXPECT_EQ(keys->value("Exec"), "tarnwick %F");
    EXPECT_EQ(keys->value("Categories"), "System;FileTools;FileManager;");
    EXPECT_EQ(keys->value("MimeType"), "inode/directory;");
    // The name the program gives itself, so the desktop ties its windows to
    // the entry.
    EXPECT_EQ(keys->value("StartupWMClass"), "tarnwick");

    // The freedesktop rules, as the desktop's own checker reads them.
    const ProcessRunner::Result checked = ProcessRunner::run(
        QStringLiteral("/usr/bin/desktop-file-validate"), {QStringLiteral(TARNWICK_DESKTOP_ENTRY)});
    EXPECT_EQ(checked.status, 0) << checked.outputText().toStdString();
    EXPECT_TRUE(checked.outputText().trimmed().isEmpty()) << checked.outputText().toStdString();
}

} // namespace
} // namespace tarnwick
