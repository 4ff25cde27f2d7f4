/*
 * Tests the direct-transfer sheet through its widgets: the list of files and its total size,
 * nearby computers and their nicknames, connecting and cancelling, the share code, the receive
 * page and the sheet inside a tool tab. The tests share the base fixture's window, temporary
 * folder, settings, centre and sheet, and open() puts the sheet in place. Many results arrive
 * later on the event loop, so tests wait with surveyed() for sizes or spinUntil() for the centre,
 * and settle() before they read labels. Where the centre is replaced while a sheet is open, the
 * sheet is deleted first and its pointer cleared.
 */
#include "ui/transfer/DirectTransferSheet.h"

#include "core/files/FileFormatting.h"
#include "core/panes/ToolTab.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"
#include "media/images/QrCode.h"
#include "support/HangingFolder.h"
#include "support/PrivateMounts.h"
#include "support/RelayProgram.h"
#include "ui/transfer/NearbyComputerRow.h"
#include "ui/transfer/ShareCodeView.h"
#include "ui/transfer/ThisComputerCard.h"
#include "ui/transfer/TransferReceivePage.h"
#include "ui/transfer/TransferDropZone.h"
#include "ui/transfer/TransferFooter.h"
#include "ui/transfer/TransferSendPage.h"
#include "ui/transfer/TransferSheetFixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The helpers here reach into the sheet, so they may be used only after open().
class DirectTransferSheetTest : public test::TransferSheetTest {
protected:
    QStringList listedNames() const
    {
        QStringList names;
        for (const QUrl& file : sheet->files())
            names.append(file.fileName());
        return names;
    }

    // A drop of the URLs on the drop zone, as the window delivers it.
    void drop(const QList<QUrl>& urls)
    {
        // The events go straight to the zone and are handled before sendEvent() returns, so the
        // data may live on the stack. The enter event comes first, as a real drag has to enter a
        // widget before it can be dropped there.
        TransferDropZone& zone = sheet->sendPage().dropZone();
        QMimeData data;
        data.setUrls(urls);
        const QPointF at = QRectF(zone.rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&zone, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&zone, &dropped);
    }

    // Needs a computer nearby, since front() requires an element. Tests call it again after a
    // change instead of keeping the reference, because the row shows different parts with and
    // without a nickname or an editor.
    NearbyComputerRow& onlyRow() const
    {
        EXPECT_EQ(sheet->sendPage().nearbyRows().size(), 1);
        return *sheet->sendPage().nearbyRows().front();
    }

    // Opens the nickname editor of the one nearby row with its pencil.
    QLineEdit& openEditor()
    {
        QTest::mouseClick(onlyRow().pencil(), Qt::LeftButton);
        settle();
        // The row is asked again after settling, as the editor exists only once the pencil has
        // been clicked.
        QLineEdit* editor = onlyRow().editor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    // Reads the settings, not the centre's memory, so a test can tell what is stored from what is
    // merely known. Empty when nothing is stored.
    std::optional<QVariantMap> storedAliases() const { return defaults.dictionary(u"directTransferAliases"_s); }
};

TEST_F(DirectTransferSheetTest, IsBuiltAsASheetAndAsAToolTab)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::directTransfer));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::directTransfer));
}

TEST_F(DirectTransferSheetTest, OpeningListsTheSelectionAndReopeningListsTheNewOne)
{
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s})
        temp.file(u"w/"_s + name, "x");
    open(u"w"_s, {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    // d.txt is in the folder too but was not selected, so the list has to come from the selection
    // and not from the folder.
    EXPECT_EQ(listedNames(), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    // Opening also starts listening.
    EXPECT_TRUE(test::spinUntil([&] { return center->node() != nullptr; }));
    EXPECT_EQ(defaults.boolean(u"directTransfer.enabled"_s), true);

    // Hiding and showing stands for closing and reopening. The new selection replaces the old list
    // instead of being added to it.
    sheet->hide();
    state().pane(PaneSide::left).activeTab()->setSelection({url(u"w/d.txt"_s)});
    sheet->show();
    settle();
    EXPECT_EQ(listedNames(), QStringList{u"d.txt"_s});
    ASSERT_EQ(sheet->sendPage().fileRows().size(), 1);
    EXPECT_EQ(sheet->sendPage().fileRows().front()->name().text(), u"d.txt"_s);
}

TEST_F(DirectTransferSheetTest, DropsAddOnlyFilesNotListedYet)
{
    temp.file(u"w/a.txt"_s, "x");
    temp.file(u"w/b.txt"_s, "y");
    open(u"w"_s, {u"a.txt"_s});
    // The cases build on each other, as the list is not reset between them. The first two leave
    // a.txt alone, and the third adds b.txt once although it is dropped twice. The web address
    // ends in b.txt as well, so the name of a real file is not enough: it has to be a local one.
    const struct {
        const char* what;
        QList<QUrl> dropped;
        QStringList listed;
    } cases[] = {
        {"a listed file", {url(u"w/a.txt"_s)}, {u"a.txt"_s}},
        {"a web address", {QUrl(u"https://example.com/b.txt"_s)}, {u"a.txt"_s}},
        {"a new file twice", {url(u"w/b.txt"_s), url(u"w/b.txt"_s)}, {u"a.txt"_s, u"b.txt"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drop(c.dropped);
        EXPECT_EQ(listedNames(), c.listed);
        // The enter event marks the zone as being dropped on; the drop has to clear that even when
        // it adds nothing.
        EXPECT_FALSE(sheet->sendPage().dropZone().dropping());
    }
}

TEST_F(DirectTransferSheetTest, TheHeaderCountsEntriesAndSumsEveryFileInside)
{
    temp.file(u"w/one.bin"_s, QByteArray(1000, 'a'));
    temp.file(u"w/two.bin"_s, QByteArray(2000, 'b'));
    // The four pictures hold 100 + 200 + 300 + 400 = 1000 bytes and the deeper one 50. Together
    // with 1000 and 2000 for the single files that makes 4050 bytes in seven files, while the
    // header counts only the three selected entries.
    for (int n = 1; n <= 4; ++n)
        temp.file(u"w/Shots/shot%1.png"_s.arg(n), QByteArray(100 * n, 'c'));
    temp.file(u"w/Shots/deep/last.png"_s, QByteArray(50, 'd'));
    // Left out of what travels, so out of the total.
    temp.file(u"w/Shots/.DS_Store"_s, QByteArray(9000, 'e'));
    open(u"w"_s, {u"one.bin"_s, u"two.bin"_s, u"Shots"_s});
    // The survey has to be complete before events settle, otherwise the label could still show the
    // state before the total.
    ASSERT_TRUE(surveyed());
    settle();
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"3 items · "_s + formatBytes(1000 + 2000 + 1000 + 50));

    // Each removal makes the old total invalid. What is left is two.bin with 2000 bytes, and the
    // word changes to the singular.
    sheet->removeFile(url(u"w/Shots"_s));
    sheet->removeFile(url(u"w/one.bin"_s));
    ASSERT_TRUE(surveyed());
    settle();
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"1 item · "_s + formatBytes(2000));
}

TEST_F(DirectTransferSheetTest, RowsNameTheKindAndSize)
{
    temp.folder(u"w/Folder"_s);
    temp.file(u"w/README"_s, QByteArray());
    temp.file(u"w/cut.final.mov"_s, QByteArray(2048, 'm'));
    open(u"w"_s, {u"Folder"_s, u"README"_s, u"cut.final.mov"_s});
    sheet->addFiles({url(u"w/gone.txt"_s)}); // no longer there
    ASSERT_TRUE(surveyed());
    settle();
    // The rows are looked up by name, so the order of the list plays no part here. There are four
    // because the missing file is kept as a row too.
    QHash<QString, TransferSendPage::FileRow*> rows;
    for (TransferSendPage::FileRow* row : sheet->sendPage().fileRows())
        rows.insert(row->name().text(), row);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[u"Folder"_s]->detail().text(), u"Folder"_s);
    // A name without a suffix is called a file. Otherwise only the last suffix counts, so
    // cut.final.mov is a MOV, and a missing file still gets its kind from its name, with a size of
    // zero.
    EXPECT_EQ(rows[u"README"_s]->detail().text(), u"File · "_s + formatBytes(0));
    EXPECT_EQ(rows[u"cut.final.mov"_s]->detail().text(), u"MOV · "_s + formatBytes(2048));
    EXPECT_EQ(rows[u"gone.txt"_s]->detail().text(), u"TXT · "_s + formatBytes(0));
    EXPECT_EQ(*sheet->totalBytes(), 2048);

    QTest::mouseClick(&rows[u"README"_s]->removeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(sheet->files().size(), 3);
    EXPECT_FALSE(sheet->files().contains(url(u"w/README"_s)));
}

TEST_F(DirectTransferSheetTest, WithoutFilesTheSendPageIsTheDropZoneOnly)
{
    // A computer is nearby on purpose: the card for nearby computers must stay hidden because
    // there are no files, not because nobody is there.
    ASSERT_TRUE(studioNearby());
    open();
    TransferSendPage& send = sheet->sendPage();
    EXPECT_TRUE(send.dropZone().isVisible());
    EXPECT_FALSE(send.fileList().isVisible());
    EXPECT_FALSE(send.nearbyCard().isVisible());
    EXPECT_EQ(sheet->page(), 0);
    EXPECT_TRUE(sheet->pageSwitch().isVisible());
    EXPECT_EQ(sheet->pageSwitch().titles(), (QStringList{u"Send"_s, u"Receive"_s}));
}

TEST_F(DirectTransferSheetTest, FilesAndNobodyNearbyIsLookingThenOneComputerIsReady)
{
    temp.file(u"w/a.txt"_s, "x");
    open(u"w"_s, {u"a.txt"_s});
    TransferSendPage& send = sheet->sendPage();
    EXPECT_EQ(sheet->deck().head().state, u"LOOKING"_s);
    // No colour of its own is set for this state, so the head falls back to its default.
    EXPECT_FALSE(sheet->deck().head().stateColor.has_value());
    EXPECT_TRUE(send.nearbyCard().isVisible());
    EXPECT_TRUE(send.nobodyNearby().isVisible());
    EXPECT_TRUE(send.nearbyRows().isEmpty());

    // The computer appears after the sheet has been opened, so the sheet has to follow the centre
    // without being reopened.
    ASSERT_TRUE(studioNearby());
    settle();
    EXPECT_EQ(sheet->deck().head().state, u"READY"_s);
    EXPECT_FALSE(send.nobodyNearby().isVisible());
    ASSERT_EQ(send.nearbyRows().size(), 1);
    ASSERT_NE(onlyRow().name(), nullptr);
    EXPECT_EQ(onlyRow().name()->text(), u"Studio"_s);
    // The second label exists only beside a nickname; without one, the network name is already the
    // main label.
    EXPECT_EQ(onlyRow().networkName(), nullptr);
}

TEST_F(DirectTransferSheetTest, SendConnectsToTheRowsComputerUnderItsNicknameAndCancelEndsIt)
{
    temp.file(u"w/a.txt"_s, "x");
    ASSERT_TRUE(studioNearby());
    // The nickname comes first and the network name it belongs to second.
    center->setAlias(u"Box"_s, u"Studio"_s);
    open(u"w"_s, {u"a.txt"_s});
    QTest::mouseClick(&onlyRow().sendButton(), Qt::LeftButton);
    // Checked directly after the click, so the centre must enter this stage within the click and
    // not on a later turn of the event loop.
    EXPECT_EQ(center->stage().kind, DirectTransfer::Stage::Kind::connecting);
    EXPECT_EQ(sheet->deck().head().state, u"CONNECTING"_s);
    EXPECT_FALSE(sheet->idleContent().isVisible());
    EXPECT_TRUE(sheet->connectingCard().isVisible());
    EXPECT_EQ(sheet->connectingCard().title().text(), u"Connecting to Box…"_s);
    EXPECT_EQ(sheet->connectingCard().note().text(), u"Waiting for the other computer to answer."_s);

    EXPECT_EQ(sheet->footer().leadingButton().text(), u"Cancel"_s);
    // The same button cancels while a transfer runs and closes the sheet when idle. The first
    // click must therefore leave the dismiss count at 0, and only the second one raises it to 1.
    QTest::mouseClick(&sheet->footer().leadingButton(), Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([&] { return center->stage().kind == DirectTransfer::Stage::Kind::idle; }));
    settle();
    EXPECT_TRUE(sheet->idleContent().isVisible());
    EXPECT_EQ(dismissed, 0);
    // Idle, Close closes the sheet.
    EXPECT_EQ(sheet->footer().leadingButton().text(), u"Close"_s);
    QTest::mouseClick(&sheet->footer().leadingButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(DirectTransferSheetTest, TheCentresProblemShowsAsAWarning)
{
    // Without a discovery daemon the node cannot announce itself.
    DirectTransfer::test::FakeLan noDaemon(false);
    // The centre is replaced before open(), so that the sheet is built over this one.
    center = makeCenter(u"Lonely"_s, defaults, noDaemon);
    open();
    EXPECT_TRUE(test::spinUntil([&] { return center->problem().has_value(); }));
    settle();
    EXPECT_TRUE(sheet->problemLabel().isVisible());
    EXPECT_EQ(sheet->problemLabel().text(), *center->problem());
    // The order matters: the sheet refers to the centre, and the centre uses the local network
    // object that ends with this function. Leaving both to the fixture would destroy them after
    // it.
    delete sheet;
    sheet = nullptr;
    center.reset();
}

TEST_F(DirectTransferSheetTest, TypedNicknamesAreCleanedByTheCentre)
{
    const QString fifty(50, u'n');
    // An empty optional means that no nickname is left afterwards. A nickname equal to the network
    // name counts as none, inner runs of spaces shrink to one, and fifty letters are cut to 40.
    const struct {
        const char* what;
        QString typed;
        std::optional<QString> stored;
    } cases[] = {
        {"spaces around and between", u"  Studio    Box  "_s, u"Studio Box"_s},
        {"the network name", u"Studio"_s, std::nullopt},
        {"spaces only", u"    "_s, std::nullopt},
        {"fifty letters", fifty, fifty.left(40)},
    };
    temp.file(u"w/a.txt"_s, "x");
    ASSERT_TRUE(studioNearby());
    open(u"w"_s, {u"a.txt"_s});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts with a nickname in place. Without it, the cases that end with none
        // would pass even if Return did nothing.
        center->setAlias(u"Old"_s, u"Studio"_s);
        settle();
        QLineEdit& editor = openEditor();
        EXPECT_TRUE(test::spinUntil([&] { return editor.hasFocus(); }));
        // The editor opens with the old nickname in it, so it is selected for the typed text to
        // replace it.
        editor.selectAll();
        QTest::keyClicks(&editor, c.typed);
        QTest::keyClick(&editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(sheet->renaming(), std::nullopt);
        // Presence is checked apart from the value, since value() gives an empty string both for a
        // missing entry and for an empty one.
        EXPECT_EQ(center->aliases().contains(u"Studio"_s), c.stored.has_value());
        EXPECT_EQ(center->aliases().value(u"Studio"_s), c.stored.value_or(QString()));
        ASSERT_NE(onlyRow().name(), nullptr);
        EXPECT_EQ(onlyRow().name()->text(), c.stored.value_or(u"Studio"_s));
    }
}

TEST_F(DirectTransferSheetTest, EscapeKeepsTheOldNicknameAndReturnUnchangedStoresItAgain)
{
    temp.file(u"w/a.txt"_s, "x");
    ASSERT_TRUE(studioNearby());
    center->setAlias(u"Box"_s, u"Studio"_s);
    open(u"w"_s, {u"a.txt"_s});

    QLineEdit& first = openEditor();
    // Without a selection the text is added to the old one, so an editor that stored on Escape
    // would leave more than "Box" behind.
    QTest::keyClicks(&first, u" and more"_s);
    QTest::keyClick(&first, Qt::Key_Escape);
    settle();
    EXPECT_EQ(sheet->renaming(), std::nullopt);
    EXPECT_EQ(onlyRow().editor(), nullptr);
    EXPECT_EQ(center->aliases().value(u"Studio"_s), u"Box"_s);

    // The stored copy is gone; Return with the text as it was writes it again.
    defaults.remove(u"directTransferAliases"_s);
    QLineEdit& second = openEditor();
    // The centre still has the nickname in memory, so the editor starts with it although the
    // settings no longer do.
    EXPECT_EQ(second.text(), u"Box"_s);
    QTest::keyClick(&second, Qt::Key_Return);
    settle();
    ASSERT_TRUE(storedAliases().has_value());
    // Return stores the nickname even though the text was not edited; treating it as no change
    // would leave the settings empty.
    EXPECT_EQ(storedAliases()->value(u"Studio"_s).toString(), u"Box"_s);
    EXPECT_EQ(center->aliases().value(u"Studio"_s), u"Box"_s);
}

TEST_F(DirectTransferSheetTest, TheEditorStartsWithTheNicknameOrEmptyUnderTheNetworkName)
{
    temp.file(u"w/a.txt"_s, "x");
    ASSERT_TRUE(studioNearby());
    open(u"w"_s, {u"a.txt"_s});
    QLineEdit& plain = openEditor();
    // Without a nickname the field is empty and the network name is only a placeholder, so it
    // cannot be taken for typed text.
    EXPECT_EQ(plain.text(), QString());
    EXPECT_EQ(plain.placeholderText(), u"Studio"_s);
    EXPECT_LE(plain.maximumWidth(), 260);
    EXPECT_TRUE(test::spinUntil([&] { return plain.hasFocus(); }));
    // The first editor is closed before the second is opened, because openEditor() needs the row
    // with its pencil.
    QTest::keyClick(&plain, Qt::Key_Escape);
    settle();

    center->setAlias(u"Box"_s, u"Studio"_s);
    settle();
    QLineEdit& named = openEditor();
    EXPECT_EQ(named.text(), u"Box"_s);
    EXPECT_EQ(named.placeholderText(), u"Studio"_s);
}

TEST_F(DirectTransferSheetTest, ANicknameShowsBeforeTheNetworkNameUntilTheMenuRemovesIt)
{
    temp.file(u"w/a.txt"_s, "x");
    ASSERT_TRUE(studioNearby());
    open(u"w"_s, {u"a.txt"_s});
    // Builds the menu anew on each call, since its entries depend on whether there is a nickname
    // now. The entries are returned in a shared list because the menu itself ends with the lambda
    // while the test still runs their actions.
    const auto titles = [&] {
        MenuModel menu;
        sheet->nearbyRowMenu(menu, center->nearby().front());
        QStringList found;
        for (const auto& entry : menu.entries())
            found.append(entry->title);
        return std::pair(found, std::make_shared<MenuModel::EntryList>(menu.entries()));
    };
    EXPECT_EQ(titles().first, QStringList{u"Rename…"_s});

    center->setAlias(u"Box"_s, u"Studio"_s);
    settle();
    ASSERT_NE(onlyRow().networkName(), nullptr);
    EXPECT_EQ(onlyRow().name()->text(), u"Box"_s);
    EXPECT_EQ(onlyRow().networkName()->text(), u"Studio"_s);
    const auto [withNickname, entries] = titles();
    ASSERT_EQ(withNickname, (QStringList{u"Rename…"_s, u"Use Network Name"_s}));
    // The titles were asserted just before, so index 1 exists and is "Use Network Name".
    entries->at(1)->action()();
    settle();
    EXPECT_FALSE(center->aliases().contains(u"Studio"_s));
    EXPECT_EQ(onlyRow().name()->text(), u"Studio"_s);
    EXPECT_EQ(onlyRow().networkName(), nullptr);

    // "Rename…" opens the editor as the pencil does.
    titles().second->at(0)->action()();
    settle();
    EXPECT_NE(onlyRow().editor(), nullptr);
}

TEST_F(DirectTransferSheetTest, BrowsingAddsWhatTheChooserAnswers)
{
    temp.file(u"w/a.txt"_s, "x");
    temp.file(u"w/b.txt"_s, "y");
    open(u"w"_s, {u"a.txt"_s});
    sheet->setFilesChooser([this](FileOps::FilesQuestion question) { return prompter.ask(question); });
    // Two answers in order. The first names both files, of which a.txt is listed already, so only
    // b.txt is added; the second is empty and stands for a cancelled chooser.
    prompter.files = {{url(u"w/a.txt"_s), url(u"w/b.txt"_s)}, {}};
    QTest::mouseClick(&sheet->sendPage().dropZone().browseLink(), Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([&] { return sheet->files().size() == 2; }));
    EXPECT_EQ(listedNames(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    ASSERT_EQ(prompter.filesQuestions.size(), 1u);
    EXPECT_EQ(prompter.filesQuestions[0].confirmTitle, u"Add"_s);
    EXPECT_EQ(prompter.filesQuestions[0].message, u"Files and folders to send"_s);
    EXPECT_FALSE(prompter.filesQuestions[0].onePicture);

    // Cancelled: nothing changes.
    QTest::mouseClick(&sheet->sendPage().dropZone().browseLink(), Qt::LeftButton);
    // A cancelled chooser changes nothing that could be waited for, so the test waits until the
    // second answer has been used and only then compares the list.
    EXPECT_TRUE(test::spinUntil([&] { return prompter.files.empty(); }));
    settle();
    EXPECT_EQ(listedNames(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
}

TEST_F(DirectTransferSheetTest, AFolderThatHangsIsSurveyedOffTheWindow)
{
    // The hanging folder has to be mounted, which is possible only in a private mount namespace,
    // so the test is skipped where there is none.
    if (!test::inPrivateMounts())
        GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
    test::HangingFolder hanging(temp.folder(u"mount"_s));
    ASSERT_TRUE(hanging.isMounted()) << hanging.problem().toStdString();
    temp.file(u"w/a.bin"_s, QByteArray(300, 'a'));
    open(u"w"_s, {u"a.bin"_s});
    // The total of a.bin is known first, so that the later empty value shows a known total being
    // withdrawn when an entry is added.
    ASSERT_TRUE(surveyed());
    // The window goes on while the folder does not answer; the header waits.
    sheet->addFiles({url(u"mount/Projects"_s)});
    settle();
    EXPECT_EQ(sheet->totalBytes(), std::nullopt);
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"2 items · …"_s);
    // Proves that the checks above ran while the folder was still silent; had the window waited
    // for it, the test would not have got here first.
    EXPECT_FALSE(hanging.hasAnswered());

    hanging.answer();
    ASSERT_TRUE(surveyed());
    settle();
    // The folder adds no bytes, so the total is still the 300 of a.bin, but now it is known for
    // both entries.
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"2 items · "_s + formatBytes(300));
    EXPECT_EQ(*sheet->fileDetail(url(u"mount/Projects"_s)), u"Folder"_s);
}

TEST_F(DirectTransferSheetTest, TheTotalIsSurveyedOncePerChange)
{
    temp.file(u"w/a.bin"_s, QByteArray(300, 'a'));
    temp.file(u"w/b.bin"_s, QByteArray(500, 'b'));
    open(u"w"_s, {u"a.bin"_s});
    ASSERT_TRUE(surveyed());
    settle();
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"1 item · "_s + formatBytes(300));

    sheet->addFiles({url(u"w/b.bin"_s)});
    ASSERT_TRUE(surveyed());
    settle();
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"2 items · "_s + formatBytes(800));

    // Drawing the header again does not walk the files again.
    QFile::resize(temp / "w/a.bin", 4000);
    for (int round = 0; round < 3; ++round) {
        sheet->grab();
        settle();
    }
    // a.bin has 4000 bytes on disk by now, yet the list has not changed, so the total stays at 300
    // + 500 = 800. Only the removal below starts a new survey, which then finds the 4000.
    EXPECT_EQ(*sheet->totalBytes(), 800);
    EXPECT_EQ(sheet->sendPage().fileSummary().text(), u"2 items · "_s + formatBytes(800));

    sheet->removeFile(url(u"w/b.bin"_s));
    ASSERT_TRUE(surveyed());
    EXPECT_EQ(*sheet->totalBytes(), 4000);
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

using Kind = DirectTransfer::Stage::Kind;

// The code a session waits with, shown to the sender.
class ShareCodeViewTest : public test::TransferSheetTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because the lines after it work on the settings and the
        // folder it provides. The relay's address is stored before a session is started, so that
        // the session goes through this test's own relay.
        TransferSheetTest::SetUp();
        defaults.set(QString::fromLatin1(DirectTransferCenter::kRelayKey), relay.url().toString());
        temp.file(u"w/cut.mov"_s, QByteArray(1500, 'm'));
    }
    // The waiting stage is reached within the call, and its text is the code. Settling afterwards
    // lets an open sheet show it before the test looks.
    QString startSession()
    {
        center->sendThroughRelay({url(u"w/cut.mov"_s)});
        EXPECT_EQ(center->stage().kind, Kind::waiting);
        settle();
        return center->stage().text;
    }
    // Cancelling completes later on the event loop, so a new session or a look at the idle sheet
    // has to wait for the idle stage.
    void endSession()
    {
        center->cancel();
        EXPECT_TRUE(test::spinUntil([&] { return center->stage().kind == Kind::idle; }));
        settle();
    }

    DirectTransfer::test::RelayProgram relay;
};

TEST_F(ShareCodeViewTest, WaitingShowsTheCodeItsQrAndWhatGoes)
{
    open(u"w"_s, {u"cut.mov"_s});
    ASSERT_TRUE(surveyed());
    const QString code = startSession();
    ShareCodeView& share = sheet->shareView();
    EXPECT_EQ(sheet->deck().head().state, u"WAITING"_s);
    EXPECT_FALSE(sheet->idleContent().isVisible());
    ASSERT_TRUE(share.isVisible());
    EXPECT_EQ(share.codeLabel().text(), code);
    ASSERT_TRUE(share.qrPicture().has_value());
    EXPECT_TRUE(share.qrSquare().isVisible());
    // The picture is decoded again, so the test covers what a scanner would read and not merely
    // that some picture is shown.
    EXPECT_EQ(qrCodeMessage(*share.qrPicture()), code);
    // A picture of 160 with a margin of 10 on both sides makes a square of 180.
    EXPECT_EQ(share.qrSquare().width(), 160 + 2 * 10);
    EXPECT_EQ(share.filesLine().text(), u"1 file"_s);
    EXPECT_EQ(share.sizeLine().text(), formatBytes(1500));
    endSession();
    EXPECT_FALSE(share.isVisible());
    EXPECT_TRUE(sheet->idleContent().isVisible());
}

TEST_F(ShareCodeViewTest, TheCodeGoesToTheClipboardOncePerSession)
{
    open(u"w"_s, {u"cut.mov"_s});
    const QString code = startSession();
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_EQ(clipboard->text(), code);

    // What the user copies since stays, however often the code is shown.
    clipboard->setText(u"mine"_s);
    // The clipboard holds a text of the user's now, so a second automatic copy would show up as a
    // changed text.
    sheet->hide();
    sheet->show();
    settle();
    EXPECT_EQ(clipboard->text(), u"mine"_s);
    // A new sheet over the same centre meets the session that is still waiting. It must not copy
    // the code again, so that knowledge cannot live in the old sheet alone.
    delete sheet;
    sheet = new DirectTransferSheet(state(), *center, nullptr);
    window.layout()->addWidget(sheet);
    sheet->show();
    settle();
    ASSERT_TRUE(sheet->shareView().isVisible());
    EXPECT_EQ(clipboard->text(), u"mine"_s);

    // The button copies on request, however often the code has been copied before.
    QTest::mouseClick(&sheet->shareView().copyButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), code);

    // A new session's code is copied again.
    clipboard->setText(u"mine"_s);
    endSession();
    // The other text was put back before this, so finding the new code on the clipboard means that
    // this session copied it.
    const QString next = startSession();
    EXPECT_NE(next, code);
    EXPECT_EQ(clipboard->text(), next);
    endSession();
}

// How other computers see this one, where files go and who is paired.
class ThisComputerCardTest : public test::TransferSheetTest {
protected:
    // Opens the sheet on its receive page when there is none yet. A test that deletes the sheet
    // and clears the pointer thus gets a new one on the next call.
    ThisComputerCard& card()
    {
        if (!sheet) {
            open();
            sheet->setPage(1);
            settle();
        }
        return sheet->receivePage().thisComputer();
    }
    // Gives the path as the card shows it: with /home/me as the home folder, /home/me/Inbox
    // becomes ~/Inbox. The slash in the comparison keeps a neighbour such as /home/me2 unchanged.
    static QString underHome(const QString& path)
    {
        const QString home = QDir::homePath();
        return path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
    }
};

TEST_F(ThisComputerCardTest, ItNamesThisComputerAndWhereFilesGoUntilTheNextLaunch)
{
    // The first call of card() opens the sheet; the name appears only later, so the label is read
    // again until it does.
    EXPECT_TRUE(test::spinUntil(
        [&] { return card().seenAs().text().contains(u"“Desk”"_s); }));
    EXPECT_EQ(card().seenAs().text(), u"Computers on this network see it as “Desk” and can send without a code."_s);
    const QString downloads = temp / "desk/Downloads";
    EXPECT_EQ(card().folderPath().text(), underHome(downloads));

    // The answer has to be queued before the click, as the click is what asks for a folder.
    const QString chosen = temp.folder(u"Inbox"_s);
    prompter.folders.push_back(fileURL(chosen));
    QTest::mouseClick(&card().changeFolderButton(), Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([&] { return center->folder() == fileURL(chosen); }));
    settle();
    EXPECT_EQ(card().folderPath().text(), underHome(chosen));
    ASSERT_EQ(prompter.folderQuestions.size(), 1u);
    // The question starts in the folder in use so far, which is still the download folder.
    EXPECT_EQ(prompter.folderQuestions[0].startFolder, fileURL(downloads));
    EXPECT_EQ(prompter.folderQuestions[0].confirmTitle, u"Save Here"_s);
    EXPECT_EQ(prompter.folderQuestions[0].message, u"Where incoming files are saved"_s);

    // A relaunch: a new centre over the same settings.
    delete sheet;
    sheet = nullptr;
    center = makeCenter(u"Desk"_s, defaults);
    EXPECT_EQ(card().folderPath().text(), underHome(downloads));
}

TEST_F(ThisComputerCardTest, ForgetRemovesEveryRecordOfThatKey)
{
    // A second object over the paired computers' file, used to write records from outside and to
    // read back what the card leaves there.
    const DirectTransfer::TransferPeers peers(temp / "desk/transfer-peers.json");
    const QByteArray studio(32, 's'), loft(32, 'l');
    // The first and third record share a key under different names. Forgetting goes by key, so one
    // click takes the list from three records to one.
    peers.save({{u"Studio"_s, studio, 1}, {u"Loft"_s, loft, 2}, {u"Studio again"_s, studio, 3}});
    EXPECT_TRUE(test::spinUntil([&] { return card().pairedNames().size() == 3; }));
    EXPECT_TRUE(card().pairedList().isVisible());

    settle();
    QTest::mouseClick(card().forgetButtons().front(), Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([&] { return center->paired().size() == 1; }));
    settle();
    ASSERT_EQ(card().pairedNames().size(), 1);
    EXPECT_EQ(card().pairedNames().front()->text(), u"Loft"_s);
    // Loaded from the file again, so the removal is checked in storage and not only on the card.
    const QList<DirectTransfer::TransferPeers::Saved> left = peers.load();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.front().id, loft);

    settle();
    QTest::mouseClick(card().forgetButtons().front(), Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([&] { return center->paired().isEmpty(); }));
    settle();
    // With the last record gone the whole list is hidden instead of being shown empty.
    EXPECT_FALSE(card().pairedList().isVisible());
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

// The sheet as the body of a direct-transfer tool tab.
class DirectTransferToolTabTest : public test::TransferSheetTest {};

TEST_F(DirectTransferToolTabTest, NewSourcesOfTheTabAreAddedAndNoneIsRemoved)
{
    temp.file(u"w/a.txt"_s, "x");
    temp.file(u"w/b.txt"_s, "y");
    list(PaneSide::left, u"w"_s);
    ASSERT_TRUE(
        state().toolTabs().openToolTab(ToolTab::Kind::directTransfer, QList<QUrl>{url(u"w/a.txt"_s)}, PaneSide::left));
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    ToolTab& tool = *tab.toolTab();
    // Given a tool, the sheet takes its files from the tool's sources. The other tests list what
    // is selected in the pane, and here nothing is selected.
    sheet = new DirectTransferSheet(state(), *center, &tool);
    window.layout()->addWidget(sheet);
    showWindow(640, 900);
    EXPECT_EQ(sheet->files(), QList<QUrl>{url(u"w/a.txt"_s)});

    // This replaces the tool's own sources with b.txt alone. The sheet still keeps a.txt, because
    // it adds what is new and does not copy the tool's list.
    tool.setSources({url(u"w/b.txt"_s)}, &tab);
    settle();
    EXPECT_EQ(sheet->files(), (QList<QUrl>{url(u"w/a.txt"_s), url(u"w/b.txt"_s)}));
}

} // namespace
} // namespace tarnwick
