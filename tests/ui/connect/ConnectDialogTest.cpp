#include "ui/connect/ConnectFixture.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "remote/mounts/NetworkMount.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/connect/ConnectDialogView.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/connect/ConnectListModel.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/theme/SegmentedChoice.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

class ConnectDialog : public ConnectSheetTest {
protected:
    ConnectDialogView& make(std::shared_ptr<const ShareMounter> other = {})
    {
        ConnectToServerSheet& shown = makeSheet(std::move(other));
        EXPECT_EQ(shown.page(), nullptr);
        return *shown.dialog();
    }

    void type(ConnectDialogView& view, const QString& text)
    {
        view.addressField().clear();
        QTest::keyClicks(&view.addressField(), text);
        settle();
    }

    void clickRow(ConnectDialogView& view, int row)
    {
        QListView& list = view.list();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(view.rows().index(row)).center());
        settle();
    }

    static QStringList titles(const MenuModel& menu)
    {
        QStringList shown;
        for (const auto& entry : menu.entries())
            shown.append(entry->kind() == MenuEntry::Kind::separator ? u"—"_s : entry->title);
        return shown;
    }
};

TEST_F(ConnectDialog, WithoutFavouritesTheStarEmptyStateShowsAndPlusAndMinusFollowTheAddressAndSelection)
{
    ConnectDialogView& view = make();
    EXPECT_EQ(view.width(), ConnectDialogView::kWidth);
    EXPECT_EQ(view.caption().text(), u"Favourite Servers:"_s);
    EXPECT_TRUE(view.emptyFavourites().isVisible());
    EXPECT_EQ(view.emptyFavourites().symbol().symbol(), u"star"_s);
    EXPECT_EQ(view.emptyFavourites().title().text(), u"No favourites yet"_s);
    EXPECT_FALSE(view.emptyBrowsing().isVisible());
    EXPECT_FALSE(view.minusButton().isEnabled());
    EXPECT_FALSE(view.plusButton().isEnabled());

    // Blanks are no address: plus stays off.
    type(view, u"   "_s);
    EXPECT_FALSE(view.plusButton().isEnabled());

    type(view, u"nas.local/projects"_s);
    ASSERT_TRUE(view.plusButton().isEnabled());
    QTest::mouseClick(&view.plusButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(NetworkMount::kFavouritesKey), QStringList{u"nas.local/projects"_s});
    ASSERT_EQ(view.rows().rowCount(), 1);
    EXPECT_FALSE(view.emptyFavourites().isVisible());
    EXPECT_FALSE(view.minusButton().isEnabled()) << "nothing selected yet";

    clickRow(view, 0);
    ASSERT_TRUE(view.minusButton().isEnabled());
    QTest::mouseClick(&view.minusButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(stored(NetworkMount::kFavouritesKey).isEmpty());
    EXPECT_EQ(view.rows().rowCount(), 0);
    EXPECT_TRUE(view.emptyFavourites().isVisible());
    EXPECT_FALSE(view.minusButton().isEnabled());
}

TEST_F(ConnectDialog, BrowsingListsAnnouncedServersWhoseSelectionFillsAddressAndSchemeAndMinusStaysOff)
{
    storeList(NetworkMount::kFavouritesKey, {u"smb://kept.local/share"_s});
    ConnectDialogView& view = make();
    ASSERT_EQ(view.rows().rowCount(), 1);

    QTest::mouseClick(&view.browseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.caption().text(), u"Servers on this network:"_s);
    EXPECT_EQ(view.browseButton().text(), u"Favourites"_s);
    EXPECT_EQ(view.rows().rowCount(), 0);
    EXPECT_TRUE(view.emptyBrowsing().isVisible());
    EXPECT_EQ(view.emptyBrowsing().title().text(), u"Looking for servers…"_s);
    EXPECT_FALSE(view.emptyFavourites().isVisible());

    announce("Old Capsule", "_afpovertcp._tcp", "capsule.local");
    ASSERT_EQ(view.rows().rowCount(), 1);
    EXPECT_FALSE(view.emptyBrowsing().isVisible());
    EXPECT_EQ(view.rows().index(0).data(ConnectListModel::SchemeRole).toString(), u"AFP"_s);

    clickRow(view, 0);
    EXPECT_EQ(connectModel().address(), u"afp://capsule.local"_s);
    EXPECT_EQ(view.addressField().text(), u"afp://capsule.local"_s);
    EXPECT_EQ(connectModel().scheme(), u"afp"_s);
    EXPECT_EQ(view.schemePicker().chosen(), 1);
    EXPECT_FALSE(view.minusButton().isEnabled()) << "announced servers are no favourites to remove";

    // Back to the favourites: the selection goes with the list.
    QTest::mouseClick(&view.browseButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(connectModel().selected(), std::nullopt);
    EXPECT_EQ(view.list().selectionModel()->selectedIndexes().size(), 0);
    EXPECT_EQ(view.rows().rowCount(), 1);
    EXPECT_EQ(view.caption().text(), u"Favourite Servers:"_s);
}

TEST_F(ConnectDialog, ASearchThatEndedEmptySaysNothingFound)
{
    ConnectDialogView& view = make();
    QTest::mouseClick(&view.browseButton(), Qt::LeftButton);
    settle();
    connectModel().browser().stop();
    settle();
    EXPECT_TRUE(view.emptyBrowsing().isVisible());
    EXPECT_EQ(view.emptyBrowsing().title().text(), u"Nothing found"_s);
}

TEST_F(ConnectDialog, ConnectIsOnOnlyForAnAddressThatGivesAServerURL)
{
    ConnectDialogView& view = make();
    const std::pair<QString, bool> cases[] = {
        {u""_s, false},          {u"   "_s, false},           {u"smb://"_s, false},
        {u"gopher://h"_s, false}, {u"nas.local"_s, true},     {u"sftp://ann@h:2222/x"_s, true},
    };
    for (const auto& [text, enabled] : cases) {
        type(view, text);
        EXPECT_EQ(view.connectButton().isEnabled(), enabled) << text.toStdString();
    }
}

TEST_F(ConnectDialog, PickingASchemeRewritesTheAddressWithIt)
{
    ConnectDialogView& view = make();
    type(view, u"smb://nas.local/share"_s);
    SegmentedChoice& picker = view.schemePicker();
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segment(4).center().toPoint());
    settle();
    EXPECT_EQ(connectModel().scheme(), u"sftp"_s);
    EXPECT_EQ(view.addressField().text(), u"sftp://nas.local/share"_s);
    EXPECT_EQ(picker.chosen(), 4);
    EXPECT_TRUE(picker.toolTip().startsWith(u"SMB: Windows and NAS shares (SMB3)\nAFP: "_s));
}

TEST_F(ConnectDialog, TheRecentMenuIsOneDisabledLineWhenEmptyElseTheAddressesAndClear)
{
    {
        ConnectDialogView& view = make();
        MenuModel menu;
        view.buildRecentMenu(menu);
        ASSERT_EQ(titles(menu), QStringList{u"No recent servers"_s});
        EXPECT_FALSE(menu.entries().first()->isEnabled);
    }
    delete sheet;
    storeList(NetworkMount::kRecentsKey, {u"smb://newest.local/a"_s, u"ftp://older.example"_s});
    ConnectDialogView& view = make();
    MenuModel menu;
    view.buildRecentMenu(menu);
    ASSERT_EQ(titles(menu), (QStringList{u"smb://newest.local/a"_s, u"ftp://older.example"_s, u"—"_s,
                                         u"Clear Recents"_s}));
    menu.entries()[1]->action()();
    settle();
    EXPECT_EQ(view.addressField().text(), u"ftp://older.example"_s);
    menu.entries()[3]->action()();
    EXPECT_TRUE(stored(NetworkMount::kRecentsKey).isEmpty());
    MenuModel after;
    view.buildRecentMenu(after);
    EXPECT_EQ(titles(after), QStringList{u"No recent servers"_s});
}

TEST_F(ConnectDialog, WhileAMountRunsConnectSaysConnectingTheDialogAnswersAndSuccessCloses)
{
    auto held = std::make_shared<HeldMounter>();
    held->outcome = {0, mountPoint};
    ConnectDialogView& view = make(held);
    type(view, u"smb://nas.local/share"_s);
    QTest::keyClick(&view.addressField(), Qt::Key_Return);
    ASSERT_TRUE(held->started.tryAcquire(1, 10000)) << "the mount runs off the main thread";
    settle();

    EXPECT_EQ(view.connectButton().text(), u"Connecting…"_s);
    EXPECT_FALSE(view.connectButton().isEnabled());
    // The main thread is free while the mount waits: the dialog still
    // answers a click.
    QTest::mouseClick(&view.browseButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(connectModel().browsing());
    EXPECT_EQ(dismissals, 0);

    held->gate.release();
    ASSERT_TRUE(spinUntil([&] { return dismissals == 1; }));
    EXPECT_EQ(held->asked, QUrl(u"smb://nas.local/share"_s));
    EXPECT_EQ(localPath(leftTab().url()), mountPoint);
    EXPECT_EQ(stored(NetworkMount::kRecentsKey), QStringList{u"smb://nas.local/share"_s});
}

TEST_F(ConnectDialog, AFailedMountShowsItsErrorAndConnectComesBack)
{
    mounter->outcome = {EACCES, std::nullopt};
    ConnectDialogView& view = make();
    EXPECT_FALSE(view.errorLine().isVisible());
    type(view, u"smb://nas.local/share"_s);
    QTest::mouseClick(&view.connectButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !connectModel().connecting() && connectModel().errorText(); }));
    settle();
    EXPECT_TRUE(view.errorLine().isVisible());
    EXPECT_EQ(view.errorLine().text(), u"The server refused those credentials."_s);
    EXPECT_EQ(view.connectButton().text(), u"Connect"_s);
    EXPECT_TRUE(view.connectButton().isEnabled());
    EXPECT_FALSE(view.trustButton().isVisible());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(ConnectDialog, CtrlEscapeIsCancel)
{
    ConnectDialogView& view = make();
    window.activateWindow();
    view.addressField().setFocus();
    QTest::keyClick(&view.addressField(), Qt::Key_Escape, Qt::ControlModifier);
    settle();
    EXPECT_EQ(dismissals, 1);
    QTest::mouseClick(&view.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dismissals, 2);
}

TEST_F(ConnectDialog, EachAppearanceReadsTheStoredListsAgain)
{
    ConnectDialogView& view = make();
    EXPECT_EQ(view.rows().rowCount(), 0);
    sheet->hide();
    storeList(NetworkMount::kFavouritesKey, {u"smb://added.elsewhere/x"_s});
    sheet->show();
    settle();
    EXPECT_EQ(view.rows().rowCount(), 1);
    EXPECT_FALSE(view.emptyFavourites().isVisible());
}

TEST_F(ConnectDialog, LeavingTheScreenStopsTheNetworkSearch)
{
    ConnectDialogView& view = make();
    QTest::mouseClick(&view.browseButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(connectModel().browser().isSearching());
    const int stopsBefore = browsing->stops;
    sheet->hide();
    settle();
    EXPECT_FALSE(connectModel().browser().isSearching());
    EXPECT_GT(browsing->stops, stopsBefore);
}

} // namespace
} // namespace tarnwick::test
