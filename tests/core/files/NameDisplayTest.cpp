/*
 * Checks how names are shown: shortened in the middle, measured against a budget for the grid, or
 * taken from an application's desktop entry, and which kind a shortcut has. The first two are
 * plain calculations on their arguments. The others run on entries in a temporary folder, because
 * file content, or whether a path is a folder, can decide the answer.
 */
#include "core/files/NameDisplay.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class NameDisplayTest : public test::TempFolderTest {};

TEST_F(NameDisplayTest, LongNamesAreShortenedInTheMiddleKeepingTheExtension)
{
    struct Case {
        QString name;
        int maxLength;
        QString shown;
    };
    // The ellipsis counts as one character, so 7 + 1 + 8 make the 16 of the first case. The tail
    // is the extension plus three characters, or half the limit where that is less: 3 for a limit
    // of 6, 10 for 20. At a limit of 5 the name is left whole.
    const QList<Case> cases{
        {"holiday-photo-2024.jpeg", 16, "holiday…024.jpeg"},
        {"README-FILE-LONG", 10, "README…ONG"},
        {".bash_history_long", 12, ".bash_hi…ong"},
        {"report.final.version.docx", 6, "re…ocx"},
        {"a-very-long-file-name.extension", 20, "a-very-lo….extension"},
        {"short.txt", 20, "short.txt"},
        {"holiday-photo-2024.jpeg", 5, "holiday-photo-2024.jpeg"},
        {"exactly-ten", 11, "exactly-ten"},
        // Characters as the user sees them: an accent made of two code
        // points and a flag made of two never break apart.
        {"cafe\u0301-menu-for-the-week.pdf", 12, "cafe\u0301-…ek.pdf"},
        {"🇩🇪🇩🇪🇩🇪🇩🇪-flags-and-more.txt", 10, "🇩🇪🇩🇪🇩🇪🇩🇪…e.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(middleTruncated(c.name, c.maxLength), c.shown) << c.name.toStdString();
}

TEST_F(NameDisplayTest, TheGridBudgetScalesWithWidthAndFont)
{
    // Doubling the first argument takes 25 to 51, not 50, so rounding to a whole number comes
    // after the multiplication.
    EXPECT_EQ(gridNameBudget(2, 200, 12), 51);
    EXPECT_EQ(gridNameBudget(1, 200, 12), 25);
    EXPECT_EQ(gridNameBudget(2, 0, 12), 0);
    EXPECT_EQ(gridNameBudget(2, 200, -1), 0);
    EXPECT_EQ(gridNameBudget(2, 200, 0), 0);
}

TEST_F(NameDisplayTest, AnApplicationShowsItsDesktopNameOrItsFileName)
{
    // The default locale belongs to the whole process, so it is put back at the end. The checks
    // between are EXPECT, which go on after a failure, so that line is still reached.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The action group has a German name as well, and Neu must not replace the one from the main
    // group.
    const QString german = temp.file("viewer.desktop",
                                     "[Desktop Entry]\nType=Application\nName=Viewer\n"
                                     "Name[de]=Betrachter\nName[fr]=Visionneuse\n"
                                     "[Desktop Action New]\nName[de]=Neu\n");
    // The ending .app is cut from a stored name too, not only from a file name.
    const QString plain = temp.file("notes.desktop", "[Desktop Entry]\nName=Notes.app\n");
    const QString nameless = temp.file("tool.desktop", "[Desktop Entry]\nExec=tool\n");
    temp.folder("Preview.app");
    EXPECT_EQ(appDisplayName(fileURL(german)), "Betrachter");
    EXPECT_EQ(appDisplayName(fileURL(plain)), "Notes");
    EXPECT_EQ(appDisplayName(fileURL(nameless)), "tool.desktop");
    EXPECT_EQ(appDisplayName(fileURL(temp / "Preview.app")), "Preview");
    EXPECT_EQ(appDisplayName(fileURL(temp / "Gone.app")), "Gone");
    QLocale::setDefault(previous);
}

TEST_F(NameDisplayTest, ShortcutsAreApplicationsFoldersOrFiles)
{
    const QString desktop = temp.file("viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
    temp.file("Tool.app/Contents/Info.plist", "");
    temp.file("Photos.photoslibrary/database", "");
    temp.folder("Projects");
    temp.file("notes.txt", "x");
    // The ending .app decides in either letter case and even if nothing is there, so Missing.APP
    // is an application. A folder is known only from the disk, so missing-folder counts as a file.
    // Photos.photoslibrary is a folder on disk but is treated as a single file.
    const QList<std::pair<QString, ShortcutKind>> cases{
        {desktop, ShortcutKind::application},
        {temp / "Tool.app", ShortcutKind::application},
        {temp / "Projects", ShortcutKind::folder},
        {temp / "Photos.photoslibrary", ShortcutKind::file},
        {temp / "notes.txt", ShortcutKind::file},
        {temp / "Missing.APP", ShortcutKind::application},
        {temp / "missing-folder", ShortcutKind::file},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(shortcutKind(fileURL(path)), kind) << path.toStdString();
}

} // namespace
} // namespace tarnwick
