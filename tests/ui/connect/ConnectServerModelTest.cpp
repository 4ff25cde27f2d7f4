/*
 * Drives the connect sheet's model against a scripted mounter and checks what gets mounted, which
 * sentence is shown, what is stored and which tab opens the mount point. A test fills a model from
 * makeModel(), passes the result of connectFromAddress() or connectFromForm() to run(), then reads
 * the model, the mounter's recorded calls and the stored lists. The connecting and dismissed
 * counts belong to the newest model, so they have to be read before the next makeModel(). The
 * mounter and the stored settings are shared by the models of one test.
 */
#include "ui/connect/ConnectModelFixture.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tarnwick::test {
namespace {

TEST_F(ConnectModelTest, AddressesThatAreNoServerAreRefusedWithoutConnecting)
{
    ConnectServerModel& sheet = makeModel();
    // The entries fail for different reasons: nothing but white space, a scheme with only slashes
    // or spaces behind it, a scheme the model does not take, and a bracketed host that is never
    // closed.
    const char* addresses[] = {"", "   \t ", "smb://", "smb:// //", " SMB://  / ", "foo://x", "ftp://[bad"};
    for (const char* typed : addresses) {
        sheet.setAddress(QString::fromUtf8(typed));
        EXPECT_FALSE(sheet.canConnect()) << typed;
        // Run although canConnect() is false: the refusal has to hold in the call itself, not only
        // in a button that reads canConnect().
        run(sheet.connectFromAddress());
        EXPECT_EQ(sheet.errorText(), notAnAddress()) << typed;
    }
    // One model serves the whole loop, so a zero here covers the seven attempts together.
    EXPECT_EQ(connecting->count(), 0) << "a refused address never starts a connection";
    EXPECT_TRUE(mounter->calls().empty());
    EXPECT_EQ(dismissed->count(), 0);

    // The form refuses a server field without a host the same way.
    sheet.setScheme(QStringLiteral("sftp"));
    // A user name does not make up for the host, which is still unset here.
    sheet.setUserText(QStringLiteral("ann"));
    run(sheet.connectFromForm());
    EXPECT_EQ(sheet.errorText(), notAnAddress());
    EXPECT_EQ(connecting->count(), 0);
}

TEST_F(ConnectModelTest, AnAddressMountsItsShareAndOpensItInTheActiveTab)
{
    const struct {
        const char* scheme;
        const char* typed;
        const char* mounted;
    } cases[] = {
        {"afp", "/studio/projects/", "afp://studio/projects"},
        {"smb", "SMB://nas/media", "smb://nas/media"},
        {"https", "cifs://nas/share", "cifs://nas/share"},
    };
    show(leftTab(), QStringLiteral("start"));
    for (const auto& c : cases) {
        // A new model for each row starts the counts over; with a shared one the exact 1 and 2
        // below would hold for the first row only.
        ConnectServerModel& sheet = makeModel();
        sheet.setScheme(QString::fromUtf8(c.scheme));
        sheet.setAddress(QString::fromUtf8(c.typed));
        ASSERT_TRUE(sheet.canConnect()) << c.typed;
        run(sheet.connectFromAddress());
        EXPECT_EQ(sheet.errorText(), std::nullopt) << c.typed;
        ASSERT_FALSE(mounter->calls().empty());
        // One mounter serves the three rows, so this row's call is the last in its list.
        const ScriptedMounter::Call call = mounter->calls().back();
        EXPECT_EQ(call.url.toString(), QString::fromUtf8(c.mounted)) << c.typed;
        // An address without credentials passes none at all, which is not the same as passing
        // empty strings.
        EXPECT_EQ(call.user, std::nullopt);
        EXPECT_EQ(call.password, std::nullopt);
        EXPECT_EQ(leftTab().url(), fileURL(mountPoint)) << c.typed;
        EXPECT_EQ(stored(NetworkMount::kRecentsKey).value(0), QString::fromUtf8(c.typed).trimmed())
            << "the address is recorded as typed";
        EXPECT_EQ(sheet.recents(), stored(NetworkMount::kRecentsKey));
        EXPECT_EQ(dismissed->count(), 1);
        EXPECT_EQ(connecting->count(), 2) << "on while mounting, off at the end";
        EXPECT_FALSE(sheet.connecting());
        // Takes the tab off the mount point again; otherwise the next row would find its expected
        // URL already there.
        show(leftTab(), QStringLiteral("start"));
    }
}

TEST_F(ConnectModelTest, AFormMountRecordsItsEndpointAndOpensWhereTheToolTabWasOpenedFrom)
{
    show(leftTab(), QStringLiteral("start"));
    // Kept before the tool tab opens, because leftTab() then returns the tool's tab. After the
    // mount it has to be this one again.
    TabModel* source = &leftTab();
    ToolTab* tool = openToolTab();
    ASSERT_TRUE(tool);
    ConnectServerModel& sheet = makeModel(tool);
    sheet.setHostText(QStringLiteral(" ann@nas:1445/media "));
    // A share's form has no password field; a leftover one is not sent.
    sheet.setPasswordText(QStringLiteral("left over"));
    run(sheet.connectFromForm());
    ASSERT_EQ(sheet.errorText(), std::nullopt);
    ASSERT_EQ(mounter->calls().size(), 1u);
    EXPECT_EQ(mounter->calls()[0].url.toString(), QStringLiteral("smb://nas:1445/media"));
    EXPECT_EQ(mounter->calls()[0].user, QStringLiteral("ann"));
    EXPECT_EQ(mounter->calls()[0].password, std::nullopt);
    EXPECT_EQ(stored(NetworkMount::kRecentsKey), QStringList{QStringLiteral("smb://ann@nas:1445/media")});
    EXPECT_EQ(sheet.passwordText(), QString());
    EXPECT_FALSE(leftTab().toolTab()) << "the tool tab closed";
    EXPECT_EQ(&leftTab(), source);
    EXPECT_EQ(source->url(), fileURL(mountPoint));
    // A sheet living in a tool tab ends by closing that tab, so the dismissal meant for the modal
    // sheet is not sent.
    EXPECT_EQ(dismissed->count(), 0);
    EXPECT_FALSE(sheet.connecting());

    // Without a tool tab the active tab of the active pane shows it.
    show(state().pane(PaneSide::right).activeTab() ? *state().pane(PaneSide::right).activeTab() : leftTab(),
         QStringLiteral("right start"));
    // The left tab already shows the mount point from the first half, so only a tab on the other
    // side can prove that the second mount navigated.
    state().setActiveSide(PaneSide::right);
    ConnectServerModel& modal = makeModel();
    modal.setHostText(QStringLiteral("nas/media"));
    run(modal.connectFromForm());
    EXPECT_EQ(state().pane(PaneSide::right).activeTab()->url(), fileURL(mountPoint));
    EXPECT_EQ(dismissed->count(), 1);
}

TEST_F(ConnectModelTest, TheModalSheetOverAToolTabOpensTheResultInThatToolsHostTab)
{
    show(leftTab(), QStringLiteral("start"));
    TabModel* host = &leftTab();
    ToolTab* tool = openToolTab();
    ASSERT_TRUE(tool);
    ASSERT_EQ(tool->hostTab(), host);
    // leftTab() is now the tool's own tab, while host still points to the tab the tool was opened
    // from. The mount must change the second and leave the first in place.
    TabModel* toolTab = &leftTab();
    ASSERT_TRUE(toolTab->toolTab());
    // The model is not given the tool, so it has to reach the host tab by way of the tab that is
    // active.
    ConnectServerModel& modal = makeModel();
    modal.setHostText(QStringLiteral("nas/media"));
    run(modal.connectFromForm());
    EXPECT_EQ(host->url(), fileURL(mountPoint));
    EXPECT_EQ(&leftTab(), toolTab) << "the other tool tab stays";
    EXPECT_EQ(dismissed->count(), 1);
}

TEST_F(ConnectModelTest, AFailedMountShowsItsSentenceAndLeavesTheSheetAsItWas)
{
    // A cancelled mount has no sentence: the user ended it, so the error text stays empty while
    // the sheet remains open.
    const std::pair<int, std::optional<QString>> cases[] = {
        {EACCES, QStringLiteral("The server refused those credentials.")},
        {ENOENT, QStringLiteral("The server has no such share.")},
        {EHOSTUNREACH, QStringLiteral("The server could not be reached. Check the address and the network.")},
        {ETIMEDOUT, QStringLiteral("The server did not answer.")},
        {ECANCELED, std::nullopt},
    };
    show(leftTab(), QStringLiteral("start"));
    const QUrl before = leftTab().url();
    for (const auto& [code, text] : cases) {
        // The outcome stays set until it is replaced, so the address attempt and the form attempt
        // of one pass fail with the same code.
        mounter->outcome = {code, std::nullopt};
        ConnectServerModel& sheet = makeModel();
        sheet.setAddress(QStringLiteral("smb://nas/media"));
        run(sheet.connectFromAddress());
        EXPECT_EQ(sheet.errorText(), text) << code;
        EXPECT_FALSE(sheet.connecting());
        // Read before the form's attempt, which switches the flag on and off again and would add
        // to the count.
        EXPECT_EQ(connecting->count(), 2);
        EXPECT_EQ(sheet.address(), QStringLiteral("smb://nas/media"));
        EXPECT_EQ(dismissed->count(), 0);

        // The form's mount fails the same way.
        sheet.setHostText(QStringLiteral("nas/media"));
        run(sheet.connectFromForm());
        EXPECT_EQ(sheet.errorText(), text) << code;
        EXPECT_FALSE(sheet.connecting());
        EXPECT_EQ(sheet.hostText(), QStringLiteral("nas/media"));
    }
    // Checked after ten failed attempts, two for each of five codes: none of them moved the tab or
    // left an entry in the recents.
    EXPECT_EQ(leftTab().url(), before);
    EXPECT_TRUE(stored(NetworkMount::kRecentsKey).isEmpty());
}

TEST_F(ConnectModelTest, RecentServersKeepTheTenNewestWithoutRepeats)
{
    ConnectServerModel& sheet = makeModel();
    for (int number = 1; number <= 11; ++number) {
        sheet.setAddress(QStringLiteral("smb://nas%1/share").arg(number));
        run(sheet.connectFromAddress());
    }
    QStringList want;
    // Counts down because the list is newest first. Eleven mounts leave nas11 to nas2, and nas1
    // falls out.
    for (int number = 11; number >= 2; --number)
        want.append(QStringLiteral("smb://nas%1/share").arg(number));
    EXPECT_EQ(sheet.recents(), want) << "the eleventh drops the oldest";

    sheet.setAddress(QStringLiteral("smb://nas5/share"));
    run(sheet.connectFromAddress());
    // Removing before prepending keeps the length at ten: nas5, nas11 to nas6, then nas4 to nas2.
    // A repeat must not push out the oldest entry.
    want.removeAll(QStringLiteral("smb://nas5/share"));
    want.prepend(QStringLiteral("smb://nas5/share"));
    EXPECT_EQ(sheet.recents(), want) << "a repeated one moves first";

    sheet.clearRecents();
    EXPECT_TRUE(sheet.recents().isEmpty());
    EXPECT_FALSE(defaults.list(NetworkMount::kRecentsKey).has_value()) << "the key itself goes";
}

TEST_F(ConnectModelTest, DialogFavouritesAreStoredOnceAndRemovedInEitherForm)
{
    ConnectServerModel& sheet = makeModel();
    // Stored without the outer spaces and the password but with the user, so adding it again finds
    // the same entry.
    sheet.setAddress(QStringLiteral("  smb://ann:pw@nas/media "));
    sheet.addFavourite();
    sheet.addFavourite();
    EXPECT_EQ(sheet.favourites(), QStringList{QStringLiteral("smb://ann@nas/media")});
    EXPECT_EQ(stored(NetworkMount::kFavouritesKey), sheet.favourites());

    // An entry with its password written by hand goes with its stored form.
    defaults.set(NetworkMount::kFavouritesKey,
                 QVariantList{QStringLiteral("smb://ann@nas/media"), QStringLiteral("smb://ann:pw@nas/media"),
                              QStringLiteral("afp://mac/vol")});
    // Made after the list was rewritten in the settings, so that it starts from the new entries.
    ConnectServerModel& reread = makeModel();
    // Removal compares the addresses without their passwords. Choosing the entry with "pw"
    // therefore takes both smb lines, and only the afp one stays.
    reread.setSelected(QStringLiteral("smb://ann:pw@nas/media"));
    reread.removeSelectedFavourite();
    EXPECT_EQ(reread.favourites(), QStringList{QStringLiteral("afp://mac/vol")});
    EXPECT_EQ(reread.selected(), std::nullopt);
    reread.removeSelectedFavourite();
    EXPECT_EQ(reread.favourites(), QStringList{QStringLiteral("afp://mac/vol")}) << "nothing selected, nothing removed";
}

TEST_F(ConnectModelTest, ChoosingAListAddressTakesItsSchemeInAnyLetterCase)
{
    ConnectServerModel& sheet = makeModel();
    // Each row is the chosen address, the picker's scheme before and the one after. An address
    // without a scheme leaves the picker alone, and webdav stays webdav here, though the server
    // field turns it into https.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"SMB://nas/media", "afp", "smb"},
        {"cifs://nas/media", "afp", "cifs"},
        {"webdav://dav/x", "smb", "webdav"},
        {"nas/media", "afp", "afp"},
    };
    for (const auto& [address, before, after] : cases) {
        sheet.setScheme(QString::fromUtf8(before));
        sheet.setSelected(QString::fromUtf8(address));
        // Only the picker gets the lowered scheme; the address keeps the letter case it has in the
        // list.
        EXPECT_EQ(sheet.address(), QString::fromUtf8(address));
        EXPECT_EQ(sheet.scheme(), QString::fromUtf8(after)) << address;
    }
    // The picker rewrites the address under the new scheme.
    sheet.setAddress(QStringLiteral("smb://nas/media"));
    sheet.replaceScheme(QStringLiteral("afp"));
    EXPECT_EQ(sheet.address(), QStringLiteral("afp://nas/media"));
    EXPECT_EQ(sheet.scheme(), QStringLiteral("afp"));
}

TEST_F(ConnectModelTest, ASchemeTypedIntoTheServerFieldIsTakenApartIntoTheForm)
{
    const struct {
        const char* typed;
        ConnectRules::Form want;
    } cases[] = {
        {"sftp://ann@h:2222/srv", {"sftp", "h/srv", "ann", "2222"}},
        {"webdav://dav.example/team", {"https", "dav.example/team", "", ""}},
        {"HTTP://dav.example", {"https", "dav.example", "", ""}},
        {"cifs://nas/share", {"cifs", "nas/share", "", ""}},
        {"nas/share", {"smb", "nas/share", "", ""}},
    };
    for (const auto& c : cases) {
        // A new model for each row, so that the user and port from the first cannot linger in the
        // rows that expect them empty.
        ConnectServerModel& sheet = makeModel();
        sheet.setHostText(QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet.scheme(), c.want.scheme) << c.typed;
        EXPECT_EQ(sheet.hostText(), c.want.hostText) << c.typed;
        EXPECT_EQ(sheet.userText(), c.want.userText) << c.typed;
        EXPECT_EQ(sheet.portText(), c.want.portText) << c.typed;
    }
}

TEST_F(ConnectModelTest, BrowsingStartsAndStopsTheSearchAndDropsTheSelection)
{
    ConnectServerModel& sheet = makeModel();
    // Selected first, so that the empty selection after the toggle shows a change.
    sheet.setSelected(QStringLiteral("smb://nas/media"));
    sheet.toggleBrowsing();
    EXPECT_TRUE(sheet.browsing());
    EXPECT_EQ(sheet.selected(), std::nullopt);
    EXPECT_TRUE(sheet.browser().isSearching());
    sheet.toggleBrowsing();
    EXPECT_FALSE(sheet.browsing());
    EXPECT_FALSE(sheet.browser().isSearching());
}

} // namespace
} // namespace tarnwick::test
