/*
 * Checks the Google Drive settings page in its two forms: with the desktop client installed it
 * lists accounts and the client's state, without it the page explains the way through rclone.
 * Accounts are plain folders that mount() makes inside a temporary storage folder, and the client
 * is two functions that read the fixture's flags. page() hands both to the model and returns the
 * page, so tests arrange folders and flags first and call page() again after changing them. The
 * rclone test runs a small shell script in place of the real tool and waits for its answer.
 */
#include "ui/settings/SettingsFixture.h"

#include "platform/files/NativePath.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/GoogleDrivePage.h"

#include "remote/rclone/RcloneCheck.h"
#include "support/EventLoop.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// Drive folders in a cloud-storage folder of the test's own, and a client
// whose presence the test sets.
class GoogleDrivePageTest : public SettingsWindowTest {
protected:
    GoogleDrivePage& page()
    {
        // The functions capture the fixture and not the flags' values, so they report whatever
        // installed and running hold when the model asks.
        model().setDriveClient({[this]() -> std::optional<QString> {
                                    if (installed)
                                        return u"/usr/share/applications/com.google.drivefs.desktop"_s;
                                    return std::nullopt;
                                },
                                [this] { return running; }},
                               fileURL(temp.folder(u"storage"_s)));
        return pageOf<GoogleDrivePage>(u"googleDrive"_s);
    }
    void mount(const QString& email, const QStringList& inside = {})
    {
        // An account is recognised by the folder name, GoogleDrive- followed by the address.
        // Entries of inside are paths below it, so "My Drive/Transfers" makes both levels.
        temp.folder(u"storage/GoogleDrive-"_s + email);
        for (const QString& folder : inside)
            temp.folder(u"storage/GoogleDrive-"_s + email + u'/' + folder);
    }
    // Gives null for a missing row as well as for a missing or hidden button, so a test can assert
    // absence with the same call.
    static SheetButton* button(const QWidget& page, const QString& rowTitle, const QString& text)
    {
        SettingsRow* found = row(page, rowTitle);
        if (!found)
            return nullptr;
        for (SheetButton* each : found->findChildren<SheetButton*>())
            if (each->text() == text && each->isVisibleTo(&page))
                return each;
        return nullptr;
    }
    static QString label(const QWidget& page, const QString& rowTitle)
    {
        SettingsRow* found = row(page, rowTitle);
        // Looked up by object name, since the row holds other texts too; a row without a status
        // gives an empty string.
        auto* status = found ? found->findChild<ThemeText*>(u"status"_s) : nullptr;
        return status ? status->text() : QString();
    }

    bool installed = true;
    bool running = true;
};

TEST_F(GoogleDrivePageTest, OneAccountIsUsedForSharingWithoutAChoice)
{
    // The shared drives folder holds just a hidden entry, so the row must say 0 shared drives.
    mount(u"solo@example.com"_s, {u"My Drive"_s, u"Shared drives/.hidden"_s});
    // The stored choice names an account that is not mounted; the single one present is used all
    // the same.
    defaults.set(u"googleDriveAccount"_s, u"other@example.com"_s);
    GoogleDrivePage& shown = page();
    EXPECT_EQ(label(shown, u"solo@example.com"_s), u"Used for sharing"_s);
    // With one account the words are a status text and not a button, as there is nothing to
    // choose.
    EXPECT_EQ(button(shown, u"solo@example.com"_s, u"Used for sharing"_s), nullptr);
    EXPECT_NE(button(shown, u"solo@example.com"_s, u"Reveal"_s), nullptr);
    EXPECT_EQ(row(shown, u"solo@example.com"_s)->note().text(),
              temp / u"storage/GoogleDrive-solo@example.com · My Drive · 0 shared drives"_s)
        << "hidden entries are no drives; the folder lies outside the home folder";
}

TEST_F(GoogleDrivePageTest, WithTwoAccountsTheOtherCanBeChosenAndTheChoiceSwaps)
{
    // Mounted in reverse, so the expected order a, b cannot come from the order of creation.
    mount(u"b@example.com"_s);
    mount(u"a@example.com"_s);
    GoogleDrivePage& shown = page();
    EXPECT_EQ(rowTitles(shown).mid(0, 2), (QStringList{u"a@example.com"_s, u"b@example.com"_s}));
    SheetButton* used = button(shown, u"a@example.com"_s, u"Used for sharing"_s);
    ASSERT_NE(used, nullptr);
    // The account in use has a disabled button in the primary style, which marks the choice
    // without offering it again.
    EXPECT_FALSE(used->isEnabled());
    EXPECT_EQ(used->weight(), SheetButtonStyle::Weight::primary);
    SheetButton* other = button(shown, u"b@example.com"_s, u"Use for sharing"_s);
    ASSERT_NE(other, nullptr);
    click(*other);
    EXPECT_EQ(defaults.text(u"googleDriveAccount"_s), u"b@example.com"_s);
    // The buttons are looked up afresh, because the click may have rebuilt the rows behind the
    // earlier pointers.
    EXPECT_NE(button(shown, u"b@example.com"_s, u"Used for sharing"_s), nullptr);
    EXPECT_NE(button(shown, u"a@example.com"_s, u"Use for sharing"_s), nullptr);
}

TEST_F(GoogleDrivePageTest, AStoredAccountThatIsGoneFallsBackToTheFirst)
{
    mount(u"a@example.com"_s, {u"My Drive/Transfers"_s});
    mount(u"b@example.com"_s);
    // The stored address has no folder, so the first account, a, takes its place. Only a has a
    // Transfers folder, which the Reveal button below confirms.
    defaults.set(u"googleDriveAccount"_s, u"gone@example.com"_s);
    GoogleDrivePage& shown = page();
    EXPECT_NE(button(shown, u"a@example.com"_s, u"Used for sharing"_s), nullptr);
    EXPECT_NE(button(shown, u"Transfers folder"_s, u"Reveal"_s), nullptr) << "the first account's Transfers exists";
}

TEST_F(GoogleDrivePageTest, TheInstalledClientsRowSaysWhetherItRuns)
{
    const struct {
        bool installed;
        bool running;
        QString note;
        QString label;
        QString button;
        bool signIn;
    } cases[] = {
        {true, true, u"Running — mounted folders are live."_s, u"Running"_s, u"Open"_s, true},
        {true, false, u"Installed but not running: mounted folders may be stale until it starts."_s, u"Stopped"_s,
         u"Open"_s, true},
    };
    for (const auto& each : cases) {
        // The flags are set before page() so that the page is shown for this state.
        installed = each.installed;
        running = each.running;
        GoogleDrivePage& shown = page();
        EXPECT_EQ(row(shown, u"Client"_s)->note().text(), each.note);
        EXPECT_EQ(label(shown, u"Client"_s), each.label);
        EXPECT_NE(button(shown, u"Client"_s, each.button), nullptr) << qPrintable(each.button);
        // Signing in stays possible while the client is stopped.
        EXPECT_EQ(button(shown, u"Sign in / add account"_s, u"Sign In…"_s)->isEnabled(), each.signIn);
        EXPECT_NE(button(shown, u"No account"_s, u"Sign In…"_s), nullptr);
    }
}

TEST_F(GoogleDrivePageTest, WithoutTheClientThePageSaysDriveGoesThroughAnRcloneRemote)
{
    // Google makes no Drive client for Linux: nothing says it is missing,
    // the page says how to reach Drive through rclone instead.
    installed = false;
    running = false;
    const QString bin = temp.folder(u"bin"_s);
    // The script prints one "name: type" line for each remote. Only type drive counts, so photos
    // is left out, and the first one printed, work, is the one used for sharing.
    const struct {
        const char* what;
        QByteArray tool;  // the stand-in rclone; none when empty
        QString remotes;
    } cases[] = {
        {"two drive remotes", "echo 'photos: dropbox'; echo 'work: drive'; echo 'home: drive'",
         u"work, home — sharing sends with work."_s},
        {"no drive remote", "echo 'photos: dropbox'",
         u"None yet: rclone's configuration holds no remote of type drive."_s},
        {"no rclone", "", u"rclone isn't installed yet — see the row below."_s},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Clears the script of the previous case; otherwise the last case, which writes none,
        // would still find an rclone.
        QFile::remove(bin + u"/rclone"_s);
        if (!each.tool.isEmpty()) {
            // Prints the remotes only when the first argument is listremotes; for another command
            // the test in brackets fails and the script ends with a failure status.
            const QString tool =
                temp.file(u"bin/rclone"_s, "#!/bin/sh\n[ \"$1\" = listremotes ] && { " + each.tool + "; }\n");
            // Without the execute permission the script could not be started as a program.
            QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        }
        // Points the search at the temporary folder, so the result does not depend on an rclone
        // installed on the machine.
        model().rclone().setFolders([bin] { return QStringList{bin}; });
        GoogleDrivePage& shown = page();
        model().rclone().refresh();
        // The page looks at rclone as it is made and is built again when the
        // answer differs from the last.
        const auto remotes = [&] {
            // The row is searched for on every call, since a rebuilt page would leave an older
            // pointer dangling.
            const SettingsRow* found = row(shown, u"Drive remotes"_s);
            return found ? found->note().text() : u"no row"_s;
        };
        // The script runs as a separate process, so the event loop has to turn until its answer
        // shows.
        ASSERT_TRUE(spinUntil([&] { return remotes() == each.remotes; })) << qPrintable(remotes());
        const QString how = row(shown, u"Google Drive on Linux"_s)->note().text();
        EXPECT_TRUE(how.startsWith(u"Google makes no Drive client for Linux, so files shared by link go through rclone. "
                                   "In Terminal run rclone config, add a new remote of type drive"_s))
            << qPrintable(how);
        EXPECT_TRUE(how.contains(u"“Tarnwick Transfers”"_s)) << qPrintable(how);
        EXPECT_NE(row(shown, u"rclone"_s), nullptr);
        // These rows belong to the form with a client and must be absent, not merely disabled.
        for (const char* gone : {"Client", "No account", "Sign in / add account", "Sign out", "Transfers folder"})
            EXPECT_EQ(row(shown, QString::fromLatin1(gone)), nullptr) << gone;
        for (const ThemeText* text : shown.findChildren<ThemeText*>()) {
            // Hidden texts are skipped, as the user does not see them.
            if (text->isVisibleTo(&shown)) {
                EXPECT_FALSE(text->text().contains(u"not installed"_s, Qt::CaseInsensitive)) << qPrintable(text->text());
                EXPECT_FALSE(text->text().contains(u"for desktop"_s)) << qPrintable(text->text());
            }
        }
    }
}

TEST_F(GoogleDrivePageTest, SignOutIsForAccountsAndItsHintStays)
{
    // No account is mounted yet, so there is nothing to sign out of and no Transfers folder to
    // reveal.
    GoogleDrivePage& empty = page();
    EXPECT_FALSE(button(empty, u"Sign out"_s, u"Sign Out…"_s)->isEnabled());
    QStringList texts;
    for (const ThemeText* text : row(empty, u"Transfers folder"_s)->findChildren<ThemeText*>())
        texts << text->text();
    EXPECT_TRUE(texts.contains(u"Created on first share"_s));
    EXPECT_EQ(button(empty, u"Transfers folder"_s, u"Reveal"_s), nullptr);
    mount(u"a@example.com"_s);
    // Sign out depends on there being an account, not on a running client.
    running = false;
    GoogleDrivePage& shown = page();
    SheetButton* signOut = button(shown, u"Sign out"_s, u"Sign Out…"_s);
    ASSERT_TRUE(signOut->isEnabled());
    click(*signOut);
    // The click puts a hint in the row's note. Calling page() again sets the client anew, and the
    // hint must survive that.
    EXPECT_TRUE(row(page(), u"Sign out"_s)->note().text().startsWith(u"In Google Drive:"_s))
        << "kept when the page is shown again";
}

} // namespace
} // namespace tarnwick::test
