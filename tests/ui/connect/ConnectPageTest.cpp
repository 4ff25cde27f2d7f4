#include "ui/connect/ConnectFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "remote/connect/ConnectRules.h"
#include "remote/mounts/NetworkMount.h"
#include "support/EventLoop.h"
#include "ui/connect/ConnectCardDelegate.h"
#include "ui/connect/ConnectDialogView.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/connect/ConnectListModel.h"
#include "ui/connect/ConnectPageView.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The page inside the real tool tab host, whose width sets the form
// flags; the tool's builder hands the sheet the test's mounter and browser.
class ConnectPage : public ConnectSheetTest {
protected:
    ~ConnectPage() override
    {
        delete host;
        Defaults::standard().remove(PillSwitch::kAnimateKey);
    }

    ConnectPageView& make(std::shared_ptr<const ShareMounter> other = {})
    {
        tool = openToolTab();
        EXPECT_NE(tool, nullptr);
        TabModel* tab = state().pane(PaneSide::left).activeTab();
        const std::shared_ptr<const ShareMounter> chosen = other ? other : mounter;
        ToolTabContent::ScopedBuilder builder(ToolTab::Kind::connectServer,
                                              [this, chosen](const ToolTabContent::Context& context) {
                                                  auto backend = std::make_unique<FakeServiceBrowser>();
                                                  browsing = backend.get();
                                                  sheet = new ConnectToServerSheet(context.app, &context.tool,
                                                                                   {chosen, {}, std::move(backend)});
                                                  return sheet;
                                              });
        host = new ToolTabView(state(), *tab);
        window.layout()->addWidget(host);
        window.resize(800, 900);
        window.show();
        settle();
        EXPECT_EQ(host->body(), sheet);
        EXPECT_EQ(sheet->dialog(), nullptr);
        return *sheet->page();
    }

    void typeHost(ConnectPageView& page, const QString& text)
    {
        page.serverField().clear();
        connectModel().setHostText(QString());
        QTest::keyClicks(&page.serverField(), text);
        settle();
    }

    // A whole address pasted at once, as from another program.
    void pasteHost(ConnectPageView& page, const QString& text)
    {
        page.serverField().clear();
        connectModel().setHostText(QString());
        QGuiApplication::clipboard()->setText(text);
        page.serverField().setFocus();
        QTest::keyClick(&page.serverField(), Qt::Key_V, Qt::ControlModifier);
        settle();
    }

    void pickScheme(ConnectPageView& page, int cell)
    {
        PillSwitch& pills = page.schemeSwitch();
        QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.cellRect(cell).center().toPoint());
        settle();
    }

    QPoint rowCentre(ConnectPageView& page, int row)
    {
        return page.list().visualRect(page.rows().index(row)).center();
    }

    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
};

TEST_F(ConnectPage, TheTabsWidthPicksFullCompactOrNarrow)
{
    struct Case {
        int width;
        int spacing;
        int tile;
        double title;
        bool stacked;
    };
    const Case cases[] = {
        {470, 24, 64, 36, false},
        {469, 18, 52, 26, false},
        {380, 18, 52, 26, false},
        {379, 18, 52, 22, true},
    };
    ConnectPageView& page = make();
    connectModel().setScheme(u"sftp"_s);
    settle();
    for (const Case& each : cases) {
        window.resize(each.width, 900);
        settle();
        ASSERT_EQ(host->measuredWidth(), each.width);
        EXPECT_EQ(page.partSpacing(), each.spacing) << each.width;
        EXPECT_EQ(page.iconTile().width(), each.tile) << each.width;
        EXPECT_EQ(page.title().style().size, each.title) << each.width;
        EXPECT_EQ(page.title().style().letterSpacing, each.stacked ? -0.6 : -1.4) << each.width;
        EXPECT_EQ(page.userAndPassword().stacked(), each.stacked) << each.width;
        EXPECT_EQ(page.title().text(), u"Connect to server."_s);
    }
}

TEST_F(ConnectPage, EachSchemeShowsItsSignInFieldsPromptsAndHints)
{
    ConnectPageView& page = make();
    EXPECT_EQ(connectModel().scheme(), u"smb"_s);
    EXPECT_FALSE(page.signIn().isVisible());
    EXPECT_TRUE(page.serverField().placeholderText().endsWith(u".local/shared"_s));
    EXPECT_EQ(page.hint().text(), u"Enter a hostname or IP address, followed by an optional share."_s);
    EXPECT_EQ(page.prefix().text(), u"smb://"_s);

    pickScheme(page, 4);
    EXPECT_EQ(connectModel().scheme(), u"sftp"_s);
    EXPECT_TRUE(page.signIn().isVisible());
    EXPECT_EQ(page.userField().placeholder().text(), ConnectRules::loginName());
    EXPECT_EQ(page.portField().placeholder().text(), u"22"_s);
    EXPECT_TRUE(page.signInNote().text().startsWith(u"Leave the password empty to sign in with your SSH key."_s));
    EXPECT_TRUE(page.serverField().placeholderText().endsWith(u"/folder"_s));
    EXPECT_EQ(page.hint().text(), u"Enter a hostname or IP address, and a folder if you like."_s);
    EXPECT_EQ(page.prefix().text(), u"sftp://"_s);
    EXPECT_EQ(page.passwordField().editor().echoMode(), QLineEdit::Password);

    pickScheme(page, 6);
    EXPECT_EQ(connectModel().scheme(), u"ftp"_s);
    EXPECT_EQ(page.userField().placeholder().text(), u"anonymous"_s);
    EXPECT_EQ(page.portField().placeholder().text(), u"21"_s);
    EXPECT_FALSE(page.signInNote().text().contains(u"SSH"_s));
}

TEST_F(ConnectPage, TheStarAndConnectNeedAHost)
{
    ConnectPageView& page = make();
    EXPECT_FALSE(page.star().isEnabled());
    EXPECT_FALSE(page.connectButton().actionEnabled());
    typeHost(page, u"nas.local"_s);
    EXPECT_TRUE(page.star().isEnabled());
    EXPECT_TRUE(page.connectButton().actionEnabled());
    EXPECT_EQ(page.star().toolTip(), u"Save to favourites"_s);

    QTest::mouseClick(&page.star(), Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(NetworkMount::kFavouritesKey), QStringList{u"smb://nas.local"_s});
    EXPECT_EQ(page.star().look().symbol, u"star.fill"_s);
    EXPECT_EQ(page.star().accessibleName(), u"Remove from favourites"_s);
    EXPECT_EQ(page.listCount().text(), u"1 saved"_s);
}

TEST_F(ConnectPage, ATypedSchemeMovesIntoTheSwitchAndAnUnknownOneShowsSMB)
{
    struct Case {
        QString typed;
        QString scheme;
        int cell;
        bool signIn;
    };
    const Case cases[] = {
        {u"webdav://h"_s, u"https"_s, 3, false},
        {u"cifs://h"_s, u"cifs"_s, 0, false},
        {u"sftp://ann@h:2222"_s, u"sftp"_s, 4, true},
    };
    ConnectPageView& page = make();
    for (const Case& each : cases) {
        connectModel().setScheme(u"smb"_s);
        pasteHost(page, each.typed);
        EXPECT_EQ(connectModel().scheme(), each.scheme) << each.typed.toStdString();
        EXPECT_EQ(page.schemeSwitch().selection(), each.cell) << each.typed.toStdString();
        EXPECT_EQ(page.prefix().text(), each.scheme + u"://"_s) << each.typed.toStdString();
        EXPECT_EQ(page.signIn().isVisible(), each.signIn) << each.typed.toStdString();
        EXPECT_EQ(page.serverField().text(), connectModel().hostText()) << each.typed.toStdString();
    }
    EXPECT_EQ(connectModel().userText(), u"ann"_s);
    EXPECT_EQ(connectModel().portText(), u"2222"_s);
}

TEST_F(ConnectPage, TheSchemeSwitchIsTheAccentPillAndSlidesOnlyWhenAllowed)
{
    ConnectPageView& page = make();
    PillSwitch& pills = page.schemeSwitch();
    EXPECT_EQ(pills.style(), PillSwitch::Style::accent);
    EXPECT_EQ(pills.titles(), (QStringList{u"SMB"_s, u"AFP"_s, u"NFS"_s, u"WebDAV"_s, u"SFTP"_s, u"FTPS"_s, u"FTP"_s}));
    EXPECT_EQ(pills.toolTip().section(u'\n', 0, 0), u"SMB: Windows and NAS shares (SMB3)"_s);
    EXPECT_EQ(pills.inkOf(0), PillSwitch::titleInk(PillSwitch::Style::accent));
    EXPECT_EQ(PillSwitch::pillFill(PillSwitch::Style::accent), signalOrange());

    // Unset means on.
    pickScheme(page, 2);
    EXPECT_TRUE(pills.isAnimating());
    ASSERT_TRUE(test::spinUntil([&] { return !pills.isAnimating(); }));

    Defaults::standard().set(PillSwitch::kAnimateKey, false);
    pickScheme(page, 5);
    EXPECT_FALSE(pills.isAnimating());
    EXPECT_EQ(pills.pillRect(), pills.cellRect(5));
    EXPECT_EQ(connectModel().scheme(), u"ftps"_s);
}

TEST_F(ConnectPage, TheListSwitchShowsTheSearchThenTheSavedFavourites)
{
    storeList(NetworkMount::kFavouritesKey, {u"smb://nas.local/share"_s, u"sftp://ann@build.example:2222/srv"_s});
    ConnectPageView& page = make();
    EXPECT_EQ(page.listHeading().text(), u"FAVOURITES"_s);
    EXPECT_EQ(page.listCount().text(), u"2 saved"_s);
    EXPECT_FALSE(page.listNote().isVisible());
    ASSERT_EQ(page.rows().rowCount(), 2);
    EXPECT_EQ(page.rows().index(0).data(ConnectListModel::TitleRole).toString(), u"nas.local/share"_s);
    EXPECT_EQ(page.rows().index(1).data(ConnectListModel::SubtitleRole).toString(), u"SFTP · as ann · port 2222"_s);

    QTest::mouseClick(&page.listSwitch(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.listHeading().text(), u"ON THIS NETWORK"_s);
    EXPECT_EQ(page.listCount().text(), u"Looking…"_s);
    EXPECT_TRUE(page.listNote().isVisible());
    EXPECT_TRUE(page.listNote().text().startsWith(u"Only servers that announce themselves"_s));
    EXPECT_EQ(page.listSwitch().text(), u"Favourites"_s);
    EXPECT_FALSE(page.list().isVisible());

    announce("Studio", "_smb._tcp", "studio.local");
    connectModel().browser().stop();
    settle();
    EXPECT_EQ(page.listCount().text(), u"1 found"_s);
    EXPECT_FALSE(page.listNote().isVisible());
    EXPECT_EQ(page.rows().index(0).data(ConnectListModel::SubtitleRole).toString(), u"SMB · on this network"_s);

    QTest::mouseClick(&page.listSwitch(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.listHeading().text(), u"FAVOURITES"_s);
    EXPECT_EQ(page.listCount().text(), u"2 saved"_s);
    EXPECT_EQ(page.listSwitch().text(), u"Browse"_s);
}

TEST_F(ConnectPage, WithoutFavouritesTheNoteSaysHowToSaveOne)
{
    ConnectPageView& page = make();
    EXPECT_EQ(page.listCount().text(), u"0 saved"_s);
    EXPECT_TRUE(page.listNote().isVisible());
    EXPECT_EQ(page.listNote().text(), u"No favourites yet — the star in the address field saves one."_s);
    EXPECT_FALSE(page.list().isVisible());
}

TEST_F(ConnectPage, TheRecentMenuAppearsOnceARecentServerIsStored)
{
    ConnectPageView& page = make();
    EXPECT_FALSE(page.recentButton().isVisible());
    sheet->hide();
    storeList(NetworkMount::kRecentsKey, {u"sftp://ann@build.example/srv"_s});
    sheet->show();
    settle();
    EXPECT_TRUE(page.recentButton().isVisible());
    MenuModel menu;
    page.buildRecentMenu(menu);
    ASSERT_EQ(menu.entries().size(), 3);
    EXPECT_EQ(menu.entries()[0]->title, u"sftp://ann@build.example/srv"_s);
    EXPECT_EQ(menu.entries()[1]->kind(), MenuEntry::Kind::separator);
    EXPECT_EQ(menu.entries()[2]->title, u"Clear Recents"_s);
    menu.entries()[0]->action()();
    settle();
    EXPECT_EQ(connectModel().scheme(), u"sftp"_s);
    EXPECT_EQ(page.serverField().text(), u"build.example/srv"_s);
    EXPECT_EQ(connectModel().userText(), u"ann"_s);
    menu.entries()[2]->action()();
    settle();
    EXPECT_FALSE(page.recentButton().isVisible());
}

TEST_F(ConnectPage, AClickFillsTheFormAndClearsTheErrorTheCrossForgets)
{
    storeList(NetworkMount::kFavouritesKey, {u"smb://nas.local/share"_s, u"afp://capsule.local"_s});
    ConnectPageView& page = make();
    // Return in the empty server field is refused with the error line.
    QTest::keyClick(&page.serverField(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(page.errorRow().isVisible());
    EXPECT_EQ(page.errorLine().text(), u"That does not look like a server address. Try smb://server/share."_s);

    QTest::mouseClick(page.list().viewport(), Qt::LeftButton, {}, rowCentre(page, 1));
    settle();
    EXPECT_EQ(connectModel().scheme(), u"afp"_s);
    EXPECT_EQ(page.serverField().text(), u"capsule.local"_s);
    EXPECT_FALSE(page.errorRow().isVisible());
    EXPECT_TRUE(mounter->calls().empty()) << "a single click only fills";

    const QRect row = page.list().visualRect(page.rows().index(0));
    QTest::mouseClick(page.list().viewport(), Qt::LeftButton, {}, ConnectCardDelegate::crossRect(row).center());
    settle();
    EXPECT_EQ(stored(NetworkMount::kFavouritesKey), QStringList{u"afp://capsule.local"_s});
    EXPECT_EQ(page.serverField().text(), u"capsule.local"_s) << "the cross picks nothing";
}

TEST_F(ConnectPage, ADoubleClickOnAnAnnouncedServerMountsItAndOpensItInTheSourceTab)
{
    ConnectPageView& page = make();
    TabModel& source = *tool->sourceTab();
    QTest::mouseClick(&page.listSwitch(), Qt::LeftButton);
    settle();
    announce("Studio", "_smb._tcp", "studio.local");
    ASSERT_EQ(page.rows().rowCount(), 1);
    // A double click: the first press and release, then the second press.
    QTest::mouseClick(page.list().viewport(), Qt::LeftButton, {}, rowCentre(page, 0));
    QTest::mouseDClick(page.list().viewport(), Qt::LeftButton, {}, rowCentre(page, 0));
    ASSERT_TRUE(spinUntil([&] { return !mounter->calls().empty() && !connectModel().connecting(); }));
    settle();
    EXPECT_EQ(mounter->calls().front().url, QUrl(u"smb://studio.local"_s));
    EXPECT_EQ(localPath(source.url()), mountPoint);
    EXPECT_EQ(stored(NetworkMount::kRecentsKey), QStringList{u"smb://studio.local"_s});
    for (const PaneSide side : PaneSide::allCases)
        for (TabModel* tab : state().pane(side).tabs())
            EXPECT_EQ(tab->toolTab(), nullptr) << "the tool tab closed";
}

TEST_F(ConnectPage, WhileConnectingTheFormIsLockedAndTheRestAnswers)
{
    auto held = std::make_shared<HeldMounter>();
    held->outcome = {ENOENT, std::nullopt};
    ConnectPageView& locked = make(held);
    typeHost(locked, u"nas.local/none"_s);
    QTest::keyClick(&locked.serverField(), Qt::Key_Return);
    ASSERT_TRUE(held->started.tryAcquire(1, 10000));
    settle();
    EXPECT_EQ(locked.connectButton().text(), u"Connecting…"_s);
    EXPECT_FALSE(locked.connectButton().actionEnabled());
    EXPECT_FALSE(locked.schemeSwitch().isEnabled());
    EXPECT_FALSE(locked.serverField().isEnabled());
    EXPECT_TRUE(locked.star().isEnabled());
    EXPECT_TRUE(locked.listSwitch().isEnabled());
    EXPECT_TRUE(locked.cancelButton().isEnabled());

    held->gate.release();
    ASSERT_TRUE(spinUntil([&] { return !connectModel().connecting(); }));
    settle();
    EXPECT_EQ(locked.errorLine().text(), u"The server has no such share."_s);
    EXPECT_TRUE(locked.serverField().isEnabled());
    EXPECT_EQ(locked.serverField().text(), u"nas.local/none"_s) << "a failure keeps the form";
    EXPECT_TRUE(locked.connectButton().actionEnabled());
}

TEST_F(ConnectPage, CancelClosesTheToolTab)
{
    ConnectPageView& page = make();
    QTest::mouseClick(&page.cancelButton(), Qt::LeftButton);
    settle();
    for (const PaneSide side : PaneSide::allCases)
        for (TabModel* tab : state().pane(side).tabs())
            EXPECT_EQ(tab->toolTab(), nullptr);
}

TEST_F(ConnectPage, TheRouterShowsTheDialogAndTheToolTabThePage)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::connectServer));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::connectServer));
    std::unique_ptr<QWidget> modal(SheetRouter::sheetContent(SheetKind::connectServer, state()));
    auto* asSheet = qobject_cast<ConnectToServerSheet*>(modal.get());
    ASSERT_NE(asSheet, nullptr);
    EXPECT_NE(asSheet->dialog(), nullptr);
    EXPECT_EQ(asSheet->page(), nullptr);

    ToolTab* opened = openToolTab();
    ASSERT_NE(opened, nullptr);
    std::unique_ptr<QWidget> body(ToolTabContent::toolBody(
        {state(), *opened, *state().pane(PaneSide::left).activeTab()}));
    auto* inTab = qobject_cast<ConnectToServerSheet*>(body.get());
    ASSERT_NE(inTab, nullptr);
    EXPECT_NE(inTab->page(), nullptr);
    EXPECT_EQ(inTab->dialog(), nullptr);
}

} // namespace
} // namespace tarnwick::test
