#include "ui/settings/SettingsFixture.h"

#include "remote/rclone/RcloneCheck.h"
#include "remote/rclone/RcloneSignIn.h"
#include "remote/sharing/SharedItem.h"
#include "state/sharing/Sharing.h"
#include "support/EventLoop.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/RcloneRow.h"
#include "ui/settings/ShareShelfPage.h"
#include "ui/settings/StorageRow.h"

#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using D = ShareDestination;

// The share-shelf page over Debian's rclone with a configuration of the
// test's own, or over a stand-in rclone in a folder of the test's own.
class ShareShelfPageTest : public SettingsWindowTest {
protected:
    // rclone takes the path of its configuration from RCLONE_CONFIG, and child processes inherit
    // the variable. It is set in the constructor, before a page can start rclone, so the user's
    // own accounts never show in a test. The destructor removes it again because the environment
    // belongs to the whole process.
    ShareShelfPageTest()
    {
        config = temp.file(u"rclone.conf"_s, "");
        qputenv("RCLONE_CONFIG", config.toLocal8Bit());
    }
    ~ShareShelfPageTest() override { qunsetenv("RCLONE_CONFIG"); }

    // Replaces the whole configuration. It must be called before the page looks at rclone, since
    // the look reads the file as it stands at that time. The data is flushed when the file object
    // goes out of scope.
    void configure(const QByteArray& remotes)
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(remotes);
    }
    // rclone is looked for only in the test's folder, which holds the
    // stand-in when one was written.
    void useStandIn(const QByteArray& body)
    {
        const QString path = temp.file(u"bin/rclone"_s, "#!/bin/sh\n" + body);
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        useFolder();
    }
    void useFolder()
    {
        const QString folder = temp.folder(u"bin"_s);
        // The function is kept and called later, so it captures the folder by value; a reference
        // would outlive this call.
        model().rclone().setFolders([folder] { return QStringList{folder}; });
    }

    ShareShelfPage& page() { return pageOf<ShareShelfPage>(u"shareShelf"_s); }
    // The page once its look at rclone has answered.
    ShareShelfPage& checkedPage()
    {
        ShareShelfPage& shown = page();
        // The page is opened before the wait because the look is the page's own. This is an EXPECT
        // because ASSERT cannot be used in a function that returns a value, so after a timeout the
        // page is still returned.
        EXPECT_TRUE(test::spinUntil([&] { return model().rclone().checked(); }));
        settle();
        return shown;
    }
    static QString note(const StorageRow& row) { return row.head().note().text(); }

    QString config;
};

TEST_F(ShareShelfPageTest, AFreshInstallationSendsToDriveAloneUntilAnotherIsTurnedOn)
{
    ShareShelfPage& shown = page();
    // The selection is the word that gets stored, and the title is what the user reads. Tests
    // compare stored values with the first and pick entries by the second.
    EXPECT_EQ(shown.sendsTo().selection(), QVariant(u"googleDrive"_s));
    EXPECT_EQ(shown.sendsTo().shownTitle(), u"Google Drive · Transfers"_s);
    click(shown.sendsTo());
    ThemedMenu& menu = ThemedMenu::shared();
    ASSERT_TRUE(menu.isOpen());
    QStringList offered;
    // The titles are copied while the menu is open, and it is dismissed before anything is
    // compared. As the menu is shared, one left open would be in the way of the next click.
    for (const auto& entry : menu.levels().front().model->entries())
        offered << entry->title;
    menu.dismiss();
    // Úschovna needs no account, so it is no sign of a destination set up.
    EXPECT_EQ(offered, (QStringList{u"Google Drive · Transfers"_s}));
    // Three recent links are kept until the user chooses another number.
    EXPECT_EQ(shown.recentLinks().selection(), QVariant(3));
    EXPECT_TRUE(shown.senderField().text().isEmpty());
    EXPECT_FALSE(shown.senderField().prompt().isEmpty());
}

TEST_F(ShareShelfPageTest, ChoosingADestinationStoresItsWordAndAnOnlyOneIsTheOnlyChoice)
{
    // The picker offers only storages that are on the shelf, so Úschovna has to be turned on
    // before it can be chosen.
    state().sharing().setShareDestinationShown(D::reduvada, true);
    ShareShelfPage& shown = page();
    choose(shown.sendsTo(), u"Úschovna (uschovna.cz)"_s);
    EXPECT_EQ(state().sharing().shareDestination(), D::reduvada);
    EXPECT_EQ(defaults.text(u"shareDestination"_s), u"reduvada"_s);

    // Two storages were on the shelf, so taking Drive off leaves one entry in the menu.
    state().sharing().setShareDestinationShown(D::googleDrive, false);
    settle();
    click(shown.sendsTo());
    ThemedMenu& menu = ThemedMenu::shared();
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(menu.levels().front().model->entries().size(), 1);
    menu.dismiss();
}

TEST_F(ShareShelfPageTest, TakingTheChosenStorageOffTheShelfMovesSendsTo)
{
    // Three storages are on the shelf and Drive is the chosen one. When it goes, the choice falls
    // to Úschovna and not to Dropbox, which comes later both in the rows and in the order of
    // turning on. The state, the picker and the stored word must all move together.
    state().sharing().setShareDestinationShown(D::reduvada, true);
    state().sharing().setShareDestinationShown(D::dropbox, true);
    state().sharing().setShareDestination(D::googleDrive);
    ShareShelfPage& shown = page();
    click(shown.storageRow(D::googleDrive)->shelfCheck());
    EXPECT_EQ(state().sharing().shareDestination(), D::reduvada);
    EXPECT_EQ(shown.sendsTo().selection(), QVariant(u"reduvada"_s));
    EXPECT_EQ(defaults.text(u"shareDestination"_s), u"reduvada"_s);
}

TEST_F(ShareShelfPageTest, EveryStorageHasARowThenRclone)
{
    ShareShelfPage& shown = page();
    QStringList heads;
    for (const StorageRow* row : shown.storageRows())
        heads << row->head().title().text();
    // The order counts as well as the names. The rclone row is not one of the storage rows and is
    // reached by itself.
    EXPECT_EQ(heads, (QStringList{u"Google Drive · Transfers"_s, u"Úschovna (uschovna.cz)"_s,
                                  u"OneDrive / SharePoint"_s, u"Dropbox"_s, u"S3-compatible"_s, u"WebDAV"_s, u"Box"_s,
                                  u"pCloud"_s, u"MEGA"_s}));
    EXPECT_EQ(shown.rcloneRow().title().text(), u"rclone"_s);
}

TEST_F(ShareShelfPageTest, RecentLinksTrimsTheHistory)
{
    QList<SharedItem> history;
    for (int index = 0; index < 5; ++index)
        history.append({QUuid::createUuid(), u"file%1"_s.arg(index), u"https://example.com/%1"_s.arg(index),
                        QDateTime::currentDateTimeUtc(), u"Drive"_s, {}});
    state().sharing().setShareHistory(history);
    ShareShelfPage& shown = page();
    // Lowering the limit cuts the list at once. Of five items, file0 to file4, the first two stay,
    // so items are dropped from the end.
    choose(shown.recentLinks(), u"2"_s);
    EXPECT_EQ(state().sharing().shareHistory().size(), 2);
    EXPECT_EQ(state().sharing().shareHistory().first().name, u"file0"_s);
    EXPECT_EQ(defaults.storedInteger(u"shareHistoryLimit"_s), 2);
    EXPECT_EQ(shown.recentLinks().selection(), QVariant(2));
}

TEST_F(ShareShelfPageTest, GoogleDriveSettingsTurnsTheWindowToItsSection)
{
    click(page().driveSettingsButton());
    EXPECT_EQ(model().section(), SettingsWindow::Section::googleDrive);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(ShareShelfPageTest, TheRealToolsAccountsShowInTheRowsAndNotes)
{
    // The file names work before photos, but the note below lists photos first.
    configure("[work]\ntype = onedrive\n\n[photos]\ntype = dropbox\n");
    state().sharing().setShareDestinationShown(D::oneDrive, true);
    ShareShelfPage& shown = checkedPage();
    EXPECT_EQ(shown.rcloneRow().note().text(),
              u"Installed · accounts: photos (dropbox), work (onedrive). S3, WebDAV and MEGA need keys or a password "
              "— add them in Terminal:"_s);
    ASSERT_NE(shown.rcloneRow().commandField(), nullptr);
    EXPECT_EQ(shown.rcloneRow().commandField()->command(), u"rclone config"_s);
    EXPECT_EQ(shown.rcloneRow().commandField()->title(), u"Set up rclone"_s);

    // One case for each kind of row. A storage with an account offers to add another, and one with
    // a browser login but no account offers to sign in. S3 needs keys that only the terminal can
    // take, and Drive does not go through rclone here, so neither has a button.
    const struct {
        D destination;
        QString note;
        std::optional<QString> button;
    } cases[] = {
        {D::oneDrive, u"Through rclone · work"_s, u"Add Account…"_s},
        {D::dropbox, u"Through rclone · photos"_s, u"Add Account…"_s},
        {D::box, u"Through rclone. Sign In opens the Box login page in your browser."_s, u"Sign In…"_s},
        {D::s3, u"Through rclone. Needs keys or a password — add them once in Terminal with rclone config (below)."_s,
         std::nullopt},
        {D::googleDrive,
         u"Copies into My Drive › Transfers through the Google Drive app; the link comes from Drive."_s,
         std::nullopt},
    };
    for (const auto& each : cases) {
        const StorageRow& row = *shown.storageRow(each.destination);
        EXPECT_EQ(note(row), each.note) << qPrintable(each.destination.rawValue());
        // A row without a button gives nullopt, which keeps a missing button apart from one with
        // an empty text.
        EXPECT_EQ(row.signInButton() ? std::optional(row.signInButton()->text()) : std::nullopt, each.button)
            << qPrintable(each.destination.rawValue());
    }
    const StorageRow& oneDrive = *shown.storageRow(D::oneDrive);
    EXPECT_EQ(oneDrive.accountRow(), nullptr) << "one remote: nothing to choose";
    // The folder setting appears only for a storage on the shelf. Dropbox has an account here too,
    // but it was not turned on, so it has no folder row.
    ASSERT_NE(oneDrive.folderRow(), nullptr);
    EXPECT_EQ(shown.storageRow(D::dropbox)->folderRow(), nullptr) << "not on the shelf";
    EXPECT_EQ(shown.storageRow(D::dropbox)->accountRow(), nullptr);
}

TEST_F(ShareShelfPageTest, TwoRemotesOfATypeOfferAChoiceThatSavesOnlyWhenPicked)
{
    configure("[a]\ntype = onedrive\n\n[b]\ntype = onedrive\n\n[bucket]\ntype = s3\n");
    state().sharing().setShareDestinationShown(D::oneDrive, true);
    state().sharing().setShareDestinationShown(D::s3, true);
    ShareShelfPage& shown = checkedPage();
    ThemedPicker* picker = shown.storageRow(D::oneDrive)->accountPicker();
    ASSERT_NE(picker, nullptr);
    // The first account is preselected for show only. Nothing is written to the defaults until the
    // user picks, so merely opening the page stores no choice.
    EXPECT_EQ(picker->selection(), QVariant(u"a"_s));
    EXPECT_FALSE(defaults.contains(u"shareRemotes"_s));
    choose(*picker, u"b"_s);
    EXPECT_EQ(state().sharing().shareRemote(D::oneDrive), u"b"_s);
    // The picker is asked for again, because the row may have built a new one after the choice.
    EXPECT_EQ(shown.storageRow(D::oneDrive)->accountPicker()->selection(), QVariant(u"b"_s));

    const StorageRow& s3 = *shown.storageRow(D::s3);
    EXPECT_EQ(s3.signInButton(), nullptr);
    ASSERT_NE(s3.folderField(), nullptr);
    EXPECT_TRUE(s3.folderField()->text().isEmpty());
    // OneDrive starts with a folder name filled in, but an S3 path begins with a bucket that only
    // the user knows. The field is therefore empty and its prompt shows the form to type.
    EXPECT_EQ(s3.folderField()->prompt(), u"bucket/folder"_s);
}

TEST_F(ShareShelfPageTest, ASavedAccountThatIsGoneIsShownMissingFirst)
{
    configure("[a]\ntype = onedrive\n");
    state().sharing().setShareDestinationShown(D::oneDrive, true);
    state().sharing().setShareRemote(u"old"_s, D::oneDrive);
    ShareShelfPage& shown = checkedPage();
    const StorageRow& row = *shown.storageRow(D::oneDrive);
    // A single account normally gets no picker. Here the saved name "old" matches none of the
    // accounts, so the picker appears to show what is missing and to let the user choose "a"
    // instead.
    ASSERT_NE(row.accountPicker(), nullptr);
    EXPECT_EQ(row.accountPicker()->shownTitle(), u"old — not found in rclone"_s);
    EXPECT_TRUE(row.accountRow()->note().text().startsWith(u"The saved account isn't in rclone any more"_s));
}

TEST_F(ShareShelfPageTest, ClearingTheFolderSavesItEmptyAndShowsThePlaceholder)
{
    configure("[work]\ntype = onedrive\n");
    state().sharing().setShareDestinationShown(D::oneDrive, true);
    ShareShelfPage& shown = checkedPage();
    SheetTextField* field = shown.storageRow(D::oneDrive)->folderField();
    ASSERT_NE(field, nullptr);
    // Nothing has been saved yet, so this is the default name filled in as text.
    EXPECT_EQ(field->text(), u"Tarnwick Transfers"_s);
    field->setFocus();
    // With everything selected, one Backspace empties the field.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(state().sharing().shareFolder(D::oneDrive), QString());
    // An entry that is not there would read as an invalid QVariant, which differs from one holding
    // a string. This shows that clearing the field writes an entry and does not remove it, so the
    // default name does not come back as text.
    EXPECT_EQ(defaults.dictionary(u"shareFolders"_s).value_or(QVariantMap()).value(u"oneDrive"_s), QVariant(u""_s));
    EXPECT_TRUE(field->showsPrompt());
    EXPECT_EQ(field->prompt(), u"Tarnwick Transfers"_s);
    // A new field would lose the focus and the cursor after each key, so saving must leave this
    // one in place.
    EXPECT_EQ(shown.storageRow(D::oneDrive)->folderField(), field) << "typing keeps the field";
}

TEST_F(ShareShelfPageTest, TheLastStorageOnTheShelfCannotBeTakenOff)
{
    // Dropbox goes on before the others come off, so the shelf is not empty at any step.
    state().sharing().setShareDestinationShown(D::dropbox, true);
    state().sharing().setShareDestinationShown(D::googleDrive, false);
    state().sharing().setShareDestinationShown(D::reduvada, false);
    ShareShelfPage& shown = page();
    const SmallCheck& dropbox = shown.storageRow(D::dropbox)->shelfCheck();
    EXPECT_FALSE(dropbox.isEnabled());
    EXPECT_EQ(dropbox.toolTip(), u"The shelf needs at least one storage"_s);
    // With Box added there are two storages on the shelf, so Dropbox may be taken off again and
    // its tooltip goes back to the usual one.
    click(shown.storageRow(D::box)->shelfCheck());
    EXPECT_EQ(state().sharing().shareShown(), (QList<ShareDestination>{D::dropbox, D::box}));
    EXPECT_TRUE(shown.storageRow(D::dropbox)->shelfCheck().isEnabled());
    EXPECT_EQ(shown.storageRow(D::dropbox)->shelfCheck().toolTip(), u"Show on the share shelf"_s);
}

TEST_F(ShareShelfPageTest, BeforeTheFirstLookEndsThereIsNoCommandAndNoSignIn)
{
    // The pause of two seconds leaves time to read the page while the listing is still running.
    useStandIn("sleep 2\necho 'work: onedrive'\n");
    ShareShelfPage& shown = page();
    // If the look had already ended, the checks below would be about another state of the page, so
    // the test stops here.
    ASSERT_FALSE(model().rclone().checked());
    EXPECT_EQ(shown.rcloneRow().note().text(), u"Checking…"_s);
    EXPECT_EQ(shown.rcloneRow().commandField(), nullptr);
    for (const D destination : {D::oneDrive, D::dropbox, D::s3, D::mega}) {
        // Until the answer is in, the page cannot tell whether rclone is there or has accounts, so
        // the notes neither ask for an installation nor offer a sign-in.
        EXPECT_EQ(note(*shown.storageRow(destination)), u"Through rclone."_s);
        EXPECT_EQ(shown.storageRow(destination)->signInButton(), nullptr);
    }
}

TEST_F(ShareShelfPageTest, WithoutRcloneTheRowTellsHowToInstallIt)
{
    useFolder();
    ShareShelfPage& shown = checkedPage();
    EXPECT_EQ(shown.rcloneRow().note().text(),
              u"Google Drive, OneDrive, Dropbox, S3, WebDAV, Box, pCloud and MEGA go through rclone. Install it once "
              "in Terminal:"_s);
    ASSERT_NE(shown.rcloneRow().commandField(), nullptr);
    EXPECT_EQ(shown.rcloneRow().commandField()->command(), u"sudo apt install rclone"_s);
    EXPECT_EQ(shown.rcloneRow().commandField()->title(), u"Install rclone"_s);
    EXPECT_EQ(note(*shown.storageRow(D::oneDrive)),
              u"Through rclone, which isn't installed yet — see the rclone row below."_s);
    // A sign-in would have to run rclone, so there is no button without it.
    EXPECT_EQ(shown.storageRow(D::oneDrive)->signInButton(), nullptr);
}

TEST_F(ShareShelfPageTest, AFailingListingReadsAsNoAccounts)
{
    // The script prints a good account line and then exits with 1. The exit status decides: the
    // printed account is ignored, but rclone still counts as installed.
    useStandIn("echo 'work: onedrive'\necho 'Failed to load config' >&2\nexit 1\n");
    ShareShelfPage& shown = checkedPage();
    EXPECT_EQ(shown.rcloneRow().note().text(),
              u"Installed · no accounts yet. S3, WebDAV and MEGA need keys or a password — add them in Terminal:"_s);
    EXPECT_EQ(shown.rcloneRow().commandField()->command(), u"rclone config"_s);
}

// A stand-in for rclone's sign-in: the listing reads the remotes file; a
// "config create" prints the address, waits for a go file, and on status 0
// adds its remote to the listing.
class ShareShelfSignInTest : public ShareShelfPageTest {
protected:
    void SetUp() override
    {
        remotes = temp.file(u"remotes"_s, "onedrive: onedrive\n");
        // Only the path is set here. The file must not exist yet, because its appearance is what
        // ends the sign-in.
        go = temp / u"go"_s;
        // In "config create NAME TYPE" the third and fourth arguments are the name and the type,
        // so a success adds a line such as "onedrive2: onedrive" that the next listing prints. The
        // loop looks for the go file every 0.05 seconds. The error line is printed whatever the
        // status, and the script exits with the number found in the file.
        useStandIn("case \"$1\" in\n"
                   "listremotes) cat '" + remotes.toLocal8Bit() + "' ;;\n"
                   "config)\n  echo \"go to http://127.0.0.1:53682/auth?state=st4te\"\n"
                   "  while [ ! -e '" + go.toLocal8Bit() + "' ]; do sleep 0.05; done\n"
                   "  status=$(cat '" + go.toLocal8Bit() + "')\n"
                   "  [ \"$status\" = 0 ] && echo \"$3: $4\" >> '" + remotes.toLocal8Bit() + "'\n"
                   "  echo 'ERROR : token refused'; exit $status ;;\n"
                   "esac\n");
    }
    // The go file appears whole: the stand-in reads it as soon as it
    // exists, and a file caught between its creation and its write would
    // read as no status at all.
    void finish(const QByteArray& status)
    {
        // QFile::rename does not replace an existing file, so a second finish() in the same test
        // needs the go file removed first.
        ASSERT_TRUE(QFile::rename(temp.file(u"go.part"_s, status), go));
    }

    QString remotes;
    QString go;
};

TEST_F(ShareShelfSignInTest, WhileOneSignsInTheOthersWaitAndSuccessPutsItOnTheShelf)
{
    ShareShelfPage& shown = checkedPage();
    EXPECT_FALSE(state().sharing().shareShown().contains(D::oneDrive));
    click(*shown.storageRow(D::oneDrive)->signInButton());
    EXPECT_EQ(note(*shown.storageRow(D::oneDrive)),
              u"Sign in to OneDrive in your browser — Tarnwick waits up to 5 minutes."_s);
    ASSERT_NE(shown.storageRow(D::oneDrive)->cancelButton(), nullptr);
    // The button for opening the page needs the address, which comes from the output of the
    // running process, so it appears some time after the click.
    ASSERT_TRUE(test::spinUntil([&] { return shown.storageRow(D::oneDrive)->openPageButton() != nullptr; }));
    for (const D other : {D::dropbox, D::box, D::pcloud}) {
        ASSERT_NE(shown.storageRow(other)->signInButton(), nullptr);
        // The other rows keep their buttons but disabled, as one sign-in runs at a time.
        EXPECT_FALSE(shown.storageRow(other)->signInButton()->isEnabled()) << qPrintable(other.rawValue());
    }
    finish("0");
    ASSERT_TRUE(test::spinUntil([&] { return state().sharing().shareShown().contains(D::oneDrive); }));
    settle();
    // The name onedrive was already taken in the listing, so the new account became onedrive2. It
    // is also saved as the chosen one, which the picker shows below.
    EXPECT_EQ(state().sharing().shareRemote(D::oneDrive), u"onedrive2"_s);
    EXPECT_FALSE(model().rcloneSignIn().destination());
    EXPECT_EQ(note(*shown.storageRow(D::oneDrive)), u"Through rclone · onedrive, onedrive2"_s);
    ASSERT_NE(shown.storageRow(D::oneDrive)->accountPicker(), nullptr);
    EXPECT_EQ(shown.storageRow(D::oneDrive)->accountPicker()->selection(), QVariant(u"onedrive2"_s));
}

TEST_F(ShareShelfSignInTest, AFailedSignInShowsUnderItsStorageUntilTheNextStart)
{
    ShareShelfPage& shown = checkedPage();
    click(*shown.storageRow(D::dropbox)->signInButton());
    // The file may appear before the script gets to its loop; the loop then ends at its first
    // look.
    finish("1");
    ASSERT_TRUE(test::spinUntil([&] { return !model().rcloneSignIn().destination(); }));
    settle();
    // The note carries the error line that rclone printed, so the user sees the reason.
    EXPECT_EQ(note(*shown.storageRow(D::dropbox)), u"Sign-in didn't finish: ERROR : token refused"_s);
    EXPECT_FALSE(state().sharing().shareShown().contains(D::dropbox));
    // If the old file stayed, the next sign-in would find it and end at once with status 1,
    // leaving nothing to cancel.
    QFile::remove(go);
    click(*shown.storageRow(D::oneDrive)->signInButton());
    // Starting a sign-in for another storage clears the failure, and this row goes back to its
    // usual note.
    EXPECT_EQ(note(*shown.storageRow(D::dropbox)), u"Through rclone. Sign In opens the Dropbox login page in your browser."_s);
    click(*shown.storageRow(D::oneDrive)->cancelButton());
    ASSERT_TRUE(test::spinUntil([&] { return !model().rcloneSignIn().destination(); }));
    settle();
    EXPECT_EQ(note(*shown.storageRow(D::oneDrive)), u"Through rclone · onedrive"_s) << "a cancel leaves no failure";
}

} // namespace
} // namespace tarnwick::test
