/*
 * Tests the tools page against folders made for the test, so the programs installed on the machine
 * don't matter. A test places small executable files in these folders, builds the page with a
 * lookup that points at them, and reads the status, note and install command of each row it is
 * interested in. What exists when the page is built decides its first state; later additions need
 * another look, asked for directly or triggered by the program becoming active again. The last two
 * tests cover the actions file and the delivery profiles.
 */
#include "ui/settings/SettingsFixture.h"

#include "checks/preflight/PreflightProfile.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/customactions/CustomAction.h"
#include "platform/desktop/InstallWatch.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "ui/kit/SettingsCommandRow.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/settings/StatusLabel.h"
#include "ui/settings/ToolsPage.h"

#include <QFile>
#include <QGuiApplication>

namespace tarnwick::test {
namespace {

class ToolsPageTest : public SettingsWindowTest {
protected:
    // Owns the page, which stands by itself here and is not opened through the settings window.
    std::unique_ptr<ToolsPage> shown;
    const QString archives = temp.folder(QStringLiteral("tools/archives"));
    const QString media = temp.folder(QStringLiteral("tools/media"));
    // Left out of the lookup on purpose, so a program placed here must not be found.
    const QString elsewhere = temp.folder(QStringLiteral("tools/on-the-shell-path"));
    const QString system = temp.folder(QStringLiteral("tools/system"));

    // An executable file of that name in the folder.
    void program(const QString& folder, const QString& name)
    {
        // The helper is given a path relative to the temporary folder, so the absolute folder is
        // converted first.
        const QString path = temp.file(QDir(temp.path()).relativeFilePath(folder) + u'/' + name, "#!/bin/sh\n");
        // The owner's execute permission makes the file count as a program; its content is never
        // run by these tests.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Puts apt at exactly the path the lookup in page() names. Without this call the page behaves
    // as on a system without apt.
    void aptPresent() { program(system, QStringLiteral("apt")); }

    // Builds a new page on each call and destroys the one before, so references into the old page
    // become invalid. Tests therefore call it once, after placing their programs, and keep the
    // reference.
    ToolsPage& page()
    {
        shown = std::make_unique<ToolsPage>(
            state(), ToolsPage::Lookup{{archives}, {media}, system + QStringLiteral("/apt"), media});
        shown->resize(760, 1400);
        shown->show();
        settle();
        return *shown;
    }
    // Returns null both when no row has the title and when the row is of another kind. Only the
    // first case records a failure here, and most callers dereference the result at once, so the
    // title must be that of a command row.
    static SettingsCommandRow* commandRow(const SettingsGroup& group, const QString& title)
    {
        for (SettingsRow* row : group.rows()) {
            if (row->title().text() == title)
                return qobject_cast<SettingsCommandRow*>(row);
        }
        ADD_FAILURE() << qPrintable(title);
        return nullptr;
    }
    static StatusLabel* status(const SettingsRow& row) { return qobject_cast<StatusLabel*>(row.control()); }
    // The row's state as one line: "Available", "Not installed", "Not installed without apt".
    static QString shownState(const SettingsRow& row)
    {
        StatusLabel* label = status(row);
        if (!label)
            return QStringLiteral("<no status>");
        // The caption is optional. With "Not installed" as text and "without apt" as caption, the
        // result is "Not installed without apt".
        return label->text().text() + (label->caption() ? u' ' + label->caption()->text() : QString());
    }
    // An empty optional means that the row offers no command, which is why tests can simply expect
    // the result to be false.
    static std::optional<QString> command(const SettingsCommandRow& row)
    {
        return row.commandField() ? std::optional(row.commandField()->command()) : std::nullopt;
    }
};

TEST_F(ToolsPageTest, EachArchiveEngineIsFoundByItsNamesInTheLookUpFoldersOnly)
{
    aptPresent();
    program(archives, QStringLiteral("7za"));
    // lsar by itself is not enough for The Unarchiver: with unar missing from the lookup folders,
    // the row must stay uninstalled and offer its command.
    program(archives, QStringLiteral("lsar"));
    program(elsewhere, QStringLiteral("unar")); // on the shell's path, which does not count
    program(archives, QStringLiteral("lz4"));
    ToolsPage& shownPage = page();
    const SettingsGroup& group = shownPage.archiveGroup();

    SettingsCommandRow& sevenZip = *commandRow(group, QStringLiteral("7-Zip"));
    EXPECT_EQ(shownState(sevenZip), QStringLiteral("Available"));
    // A found engine adds its full path as the last line of the note. The Unarchiver's note below
    // is compared whole, which shows that a missing engine gets no such line.
    EXPECT_TRUE(sevenZip.note().text().endsWith(u'\n' + archives + QStringLiteral("/7za")));
    EXPECT_FALSE(command(sevenZip));

    SettingsCommandRow& unarchiver = *commandRow(group, QStringLiteral("The Unarchiver"));
    EXPECT_EQ(shownState(unarchiver), QStringLiteral("Not installed")) << "lsar without unar";
    EXPECT_EQ(command(unarchiver), QStringLiteral("sudo apt install unar"));
    EXPECT_EQ(unarchiver.commandField()->title(), QStringLiteral("Install The Unarchiver"));
    EXPECT_EQ(unarchiver.note().text(), QStringLiteral("Adds StuffIt (SIT, SITX, SEA), LZX, ARJ, CHM."));

    SettingsCommandRow& zstd = *commandRow(group, QStringLiteral("zstd / lz4"));
    EXPECT_EQ(shownState(zstd), QStringLiteral("Available"));
    EXPECT_TRUE(zstd.note().text().endsWith(u'\n' + archives + QStringLiteral("/lz4")));
    // isVisibleTo asks whether the group would show along with the page, so the answer does not
    // depend on the page itself being on screen.
    EXPECT_FALSE(shownPage.aptGroup()->isVisibleTo(&shownPage));
}

TEST_F(ToolsPageTest, WithoutAptNoRowOffersACommandAndTheAptGroupComesFirst)
{
    ToolsPage& shownPage = page();
    ASSERT_TRUE(shownPage.aptGroup()->isVisibleTo(&shownPage));
    // The group must come first in the layout as well as being visible, so its vertical position
    // is compared.
    EXPECT_LT(shownPage.aptGroup()->y(), shownPage.archiveGroup().y());
    for (const SettingsGroup* group : {&shownPage.archiveGroup(), &shownPage.externalGroup()}) {
        for (SettingsRow* row : group->rows()) {
            auto* offered = qobject_cast<SettingsCommandRow*>(row);
            // Rows of other kinds have no install command to check.
            if (!offered)
                continue;
            EXPECT_FALSE(command(*offered)) << qPrintable(row->title().text());
            EXPECT_EQ(shownState(*offered), QStringLiteral("Not installed without apt")) << qPrintable(row->title().text());
        }
    }
    // These files appear after the page was built, so it takes lookAgain to notice them. Calling
    // page() again would test a new page instead of the update of this one.
    aptPresent();
    program(archives, QStringLiteral("7zz"));
    shownPage.lookAgain();
    EXPECT_FALSE(shownPage.aptGroup()->isVisibleTo(&shownPage));
    // Still missing, but apt is there now, so the row must gain the command it did not offer
    // before.
    EXPECT_EQ(command(*commandRow(shownPage.archiveGroup(), QStringLiteral("The Unarchiver"))),
              QStringLiteral("sudo apt install unar"));
}

TEST_F(ToolsPageTest, OnlyTheMissingExternalEngineOffersItsCommandAndDenoGetsAHint)
{
    aptPresent();
    program(media, QStringLiteral("yt-dlp"));
    ToolsPage& shownPage = page();
    const SettingsGroup& group = shownPage.externalGroup();
    SettingsCommandRow& ytDlp = *commandRow(group, QStringLiteral("yt-dlp"));
    EXPECT_EQ(shownState(ytDlp), QStringLiteral("Installed"));
    EXPECT_FALSE(command(ytDlp));
    SettingsCommandRow& ffmpeg = *commandRow(group, QStringLiteral("ffmpeg"));
    EXPECT_EQ(shownState(ffmpeg), QStringLiteral("Not installed"));
    EXPECT_EQ(command(ffmpeg), QStringLiteral("sudo apt install ffmpeg"));
    EXPECT_EQ(ffmpeg.commandField()->title(), QStringLiteral("Install ffmpeg"));
    SettingsCommandRow& deno = *commandRow(group, QStringLiteral("deno"));
    // apt is present in this test, so the missing command is due to deno itself and not to the
    // lack of an installer.
    EXPECT_FALSE(command(deno)) << "no Debian package to install";
    EXPECT_TRUE(deno.note().text().contains(QStringLiteral("Not packaged for Debian")));
    EXPECT_EQ(group.rows().last()->title().text(), QStringLiteral("Everything else"));
}

TEST_F(ToolsPageTest, AnEngineInstalledWhileThePageIsOpenShowsWhenTheProgramComesBack)
{
    aptPresent();
    ToolsPage& shownPage = page();
    EXPECT_EQ(shownState(*commandRow(shownPage.externalGroup(), QStringLiteral("ffmpeg"))), QStringLiteral("Not installed"));
    program(media, QStringLiteral("ffmpeg"));
    // Emits the signals by hand to imitate leaving the program and coming back, without depending
    // on a window manager. The page must look again by itself; lookAgain is not called here.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    settle();
    // Looks the row up afresh, so the test also holds if the page replaces its rows when it looks
    // again.
    SettingsCommandRow& ffmpeg = *commandRow(shownPage.externalGroup(), QStringLiteral("ffmpeg"));
    EXPECT_EQ(shownState(ffmpeg), QStringLiteral("Installed"));
    EXPECT_FALSE(command(ffmpeg));
}

TEST_F(ToolsPageTest, ReloadOfAMalformedActionsFileLeavesNoActionsAndSaysNothing)
{
    // QFile::open creates a file but not its folder, so the folder has to exist first.
    QDir().mkpath(QFileInfo(localPath(CustomAction::fileURL())).path());
    QFile file(localPath(CustomAction::fileURL()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off after a comma, with neither the object nor the array closed, so it is
    // not valid JSON.
    file.write("[{\"title\": \"Open in editor\", ");
    // Closing flushes the text to disk, so that reload reads what was written.
    file.close();
    CustomAction::reload();
    ToolsPage& shownPage = page();
    SettingsRow* actions = row(shownPage, QStringLiteral("Actions file"));
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->note().text(), localPath(CustomAction::fileURL()));
    QList<SheetButton*> buttons = actions->control()->findChildren<SheetButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Reload"));
    // Reloads the same broken file, this time through the page. The list has to stay empty.
    click(*buttons[1]);
    EXPECT_TRUE(CustomAction::all().isEmpty());
}

TEST_F(ToolsPageTest, OpenFolderWritesTheMissingBuiltInProfilesAndShowsTheirFolder)
{
    const QString folder = PreflightProfile::folder();
    QDir().mkpath(folder);
    QFile edited(folder + QStringLiteral("/print.json"));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // Stands for a profile the user has changed. It has the file name of a built-in, so writing
    // the missing ones must pass over it.
    edited.write(R"({"id": "print", "name": "Our print"})");
    edited.close();

    ToolsPage& shownPage = page();
    SettingsRow* preflight = row(shownPage, QStringLiteral("Delivery profiles"));
    ASSERT_NE(preflight, nullptr);
    EXPECT_FALSE(preflight->note().text().contains(QStringLiteral("once delivery profiles")));
    auto* open = qobject_cast<SheetButton*>(preflight->control());
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    click(*open);
    PaneModel& pane = state().pane(state().activeSide());
    // The tab may reach the folder some time after the click, so the test runs the event loop
    // until it does and lists the files afterwards.
    ASSERT_TRUE(spinUntil([&] { return pane.activeTab()->url() == fileURL(folder); }));
    QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList expected;
    for (const PreflightProfile& profile : PreflightProfile::builtIns())
        expected.append(profile.id + QStringLiteral(".json"));
    // Sorted to match the listing, which is ordered by name. Equal lists mean that each built-in
    // has its file and nothing else was added.
    expected.sort();
    EXPECT_EQ(written, expected);
    ASSERT_TRUE(edited.open(QIODevice::ReadOnly));
    EXPECT_EQ(edited.readAll(), QByteArray(R"({"id": "print", "name": "Our print"})")) << "a user's file is kept";
}

} // namespace
} // namespace tarnwick::test
