/*
 * Runs whole transfers between two sheets in one process, Desk sending and Studio receiving, by
 * clicking their buttons and then checking both the screens and the bytes on disk. The usual path
 * is openBoth(), sendAndCompare(), a click on Studio's main button to accept, and a wait for the
 * done stage on both centres. File system faults hold or refuse Studio's writes, so a test can act
 * while bytes are under way or see a save fail. The last test needs one sheet alone and checks
 * when the start buttons are enabled.
 */
#include "ui/transfer/DirectTransferSheet.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/text/Localization.h"
#include "remote/transfers/TransferLog.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RelayProgram.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SwitchRow.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/transfer/NearbyComputerRow.h"
#include "ui/transfer/TransferCompareView.h"
#include "ui/transfer/TransferDoneView.h"
#include "ui/transfer/TransferFailedView.h"
#include "ui/transfer/TransferFooter.h"
#include "ui/transfer/TransferOfferView.h"
#include "ui/transfer/TransferProgressCard.h"
#include "ui/transfer/TransferReceivePage.h"
#include "ui/transfer/TransferSendPage.h"
#include "ui/transfer/TransferSheetFixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRandomGenerator>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using Kind = DirectTransfer::Stage::Kind;

// Writes into part files: the first `through` go ahead, the others wait
// until the test lets them, so a run can be caught with bytes under way.
class HeldPartWrites : public FileSystemFaults {
public:
    explicit HeldPartWrites(int through) : through_(through) {}

    // Returns 0 in each case, so no write fails; some are just delayed. The counters are atomic
    // because the thread that writes and the test's thread both use them.
    int error(Call call, const QString& path) override
    {
        if (call != Call::write || !path.endsWith(u".vlpart"_s))
            return 0;
        // fetch_add gives the count before this call. With through_ at 4, the calls that see 0 to
        // 3 pass and the fifth, which sees 4, waits. asked() is 5 by then, which is why tests wait
        // for asked() > 4.
        if (asked_.fetch_add(1) >= through_)
            while (held_.load())
                std::this_thread::sleep_for(5ms);
        return 0;
    }
    // Lets the waiting write go and, since held_ is never set again, the later ones too. Until
    // this is called a held write keeps its thread in the loop.
    void release() { held_ = false; }
    // Counts writes that were asked for, including one still waiting.
    int asked() const { return asked_.load(); }

private:
    const int through_;
    std::atomic<int> asked_{0};
    std::atomic<bool> held_{true};
};

// A folder that takes no new files and no bytes, as one without write
// permission does for a user who is not root.
class UnwritableFolder : public FileSystemFaults {
public:
    // The slash added at the end keeps the match inside the folder: for /x/in, the path /x/in/a
    // matches and /x/inbox/a does not.
    explicit UnwritableFolder(QString folder) : folder_(std::move(folder) + u'/') {}

    int error(Call call, const QString& path) override
    {
        // Other calls, and paths outside the folder, get 0 and go ahead, so the sender's reading
        // is not touched.
        return (call == Call::create || call == Call::write) && path.startsWith(folder_) ? EACCES : 0;
    }

private:
    const QString folder_;
};

// The same size and seed give the same bytes again, so a test can build the expected content
// afresh instead of keeping it.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    // Fills whole 32-bit words, so the size must be a multiple of four; a remainder would stay
    // uninitialised and differ from run to run.
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QString underHome(const QString& path)
{
    const QString home = QDir::homePath();
    // Cuts just the home part and keeps the slash after it: with /home/u as home, /home/u/t/Inbox
    // becomes ~/t/Inbox. The temporary folder may lie under home or elsewhere, and the expected
    // text has to fit both.
    return path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
}

void click(QWidget& button) { QTest::mouseClick(&button, Qt::LeftButton); }

// Desk's sheet (the fixture's) and Studio's in a window of its own, both
// on the same application state, each over its own centre.
class TransferSheetEndToEnd : public test::TransferSheetTest {
protected:
    void SetUp() override
    {
        TransferSheetTest::SetUp();
        // Stands in for closing the window: it counts the request and notes the stage at that
        // moment, so a test can tell whether the centre went idle before the close. The sheet
        // stays open and can be clicked again.
        ViewEnvironment::set<SheetDismissKey>(window, [this] {
            deskStageAtClose = center->stage().kind;
            ++dismissed;
        });
        ViewEnvironment::set<SheetDismissKey>(studioWindow, [this] {
            studioStageAtClose = other->stage().kind;
            ++studioDismissed;
        });
        // The window owns this layout, and openBoth() puts Studio's sheet into it.
        new QVBoxLayout(&studioWindow);
    }

    void TearDown() override
    {
        // Studio's sheet was built on the shared state and on *other, which come from the base
        // fixture, so it goes before the base takes its things down. Deleting it also takes it out
        // of studioWindow, and a null pointer does no harm if no sheet was made.
        delete studioSheet;
        studioSheet = nullptr;
        TransferSheetTest::TearDown();
    }

    // Both sheets on screen, Desk's over the selected entries of "w", with
    // Studio nearby.
    void openBoth(const QStringList& selected)
    {
        ASSERT_TRUE(studioNearby());
        open(u"w"_s, selected);
        ASSERT_TRUE(surveyed());
        // Made without a parent; adding it to the layout makes it a child of studioWindow.
        studioSheet = new DirectTransferSheet(state(), *other, nullptr);
        studioWindow.layout()->addWidget(studioSheet);
        studioWindow.resize(640, 900);
        studioWindow.show();
        // Visibility checks and clicks need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&studioWindow, int(test::kEventWait.count())));
        settle();
    }

    // Qt's wait, not test::spinUntil: its pauses between looks slow the
    // main thread, and the pause and cancel cases lean on that pace.
    static bool reach(DirectTransferCenter& centre, Kind kind)
    {
        return QTest::qWaitFor([&] { return centre.stage().kind == kind; }, int(test::kEventWait.count()));
    }

    // Fetched anew for each use, because the footer's button depends on the stage. Call it in a
    // stage that has one: while a code waits for someone to join there is none.
    static DeckMainButton& mainButton(DirectTransferSheet& on)
    {
        DeckMainButton* button = on.footer().mainButton();
        EXPECT_NE(button, nullptr);
        return *button;
    }

    // Desk's "Send" on Studio's row, then "Codes match" on both sides.
    void sendAndCompare()
    {
        // Needs a pair that still has to compare codes; a remembered one would skip the code stage
        // and the waits below would fail. It stops at Studio's offer, so the caller decides when
        // to accept.
        ASSERT_EQ(sheet->sendPage().nearbyRows().size(), 1);
        click(sheet->sendPage().nearbyRows().front()->sendButton());
        ASSERT_TRUE(reach(*center, Kind::code));
        ASSERT_TRUE(reach(*other, Kind::code));
        // Both centres have reached the stage, but the sheets still have to show it before their
        // buttons mean "Codes match".
        settle();
        click(mainButton(*sheet));
        click(mainButton(*studioSheet));
        ASSERT_TRUE(reach(*other, Kind::offer));
        settle();
    }

    QString studioDownloads() const { return temp / "studio/Downloads"; }

    QWidget studioWindow;
    DirectTransferSheet* studioSheet = nullptr;
    int studioDismissed = 0;
    std::optional<Kind> deskStageAtClose;
    std::optional<Kind> studioStageAtClose;
};

TEST_F(TransferSheetEndToEnd, AFirstSendIsComparedOnBothSidesAndArrivesWhereAcceptSaid)
{
    temp.file(u"w/cut.mov"_s, noise(700'000, 1));
    temp.file(u"w/Shots/a.png"_s, noise(3000, 2));
    temp.file(u"w/Shots/deep/b.png"_s, "b");
    openBoth({u"cut.mov"_s, u"Shots"_s});
    // The nickname exists on Desk's side alone. The comparison must still show the network name,
    // and Desk's done page the nickname.
    center->setAlias(u"Box"_s, u"Studio"_s);
    // Just Studio's window is compact, which is why its digits are 40 in size and Desk's 54.
    ViewEnvironment::set<FormCompactKey>(studioWindow, true);
    settle();

    click(sheet->sendPage().nearbyRows().front()->sendButton());
    ASSERT_TRUE(reach(*center, Kind::code));
    ASSERT_TRUE(reach(*other, Kind::code));
    settle();
    EXPECT_EQ(center->stage().text, other->stage().text);
    const struct {
        DirectTransferSheet* sheet;
        QString title;
        double digits;
    } sides[] = {{sheet, u"COMPARE WITH “STUDIO”"_s, 54}, {studioSheet, u"COMPARE WITH “DESK”"_s, 40}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.title.toStdString());
        const TransferCompareView& compare = side.sheet->compareView();
        EXPECT_TRUE(side.sheet->compareCard().isVisible());
        EXPECT_FALSE(side.sheet->idleContent().isVisible());
        EXPECT_EQ(side.sheet->deck().head().state, u"COMPARE CODES"_s);
        // The network name, not the nickname Desk gave Studio.
        EXPECT_EQ(compare.title().text(), side.title);
        EXPECT_EQ(compare.digits().text(), center->stage().text);
        // The code is shown with blanks between its digits, so they are taken out before counting
        // to six.
        EXPECT_EQ(QString(compare.digits().text()).remove(u' ').size(), 6);
        EXPECT_EQ(compare.digits().style().size, side.digits);
        EXPECT_TRUE(compare.remember().toggle().isOn());
        EXPECT_EQ(mainButton(*side.sheet).text(), u"Codes match"_s);
        EXPECT_EQ(side.sheet->footer().leadingButton().text(), u"Cancel"_s);
    }
    click(mainButton(*sheet));
    click(mainButton(*studioSheet));
    ASSERT_TRUE(reach(*other, Kind::offer));
    settle();

    TransferOfferView& offer = studioSheet->offerView();
    EXPECT_TRUE(studioSheet->offerCard().isVisible());
    EXPECT_EQ(studioSheet->deck().head().state, u"INCOMING"_s);
    EXPECT_EQ(offer.title().text(), u"FROM “DESK”"_s);
    EXPECT_EQ(offer.mainText(), u"3 files"_s);
    EXPECT_EQ(offer.sizeText(), formatBytes(700'000 + 3000 + 1) + u" · saves to "_s + underHome(studioDownloads()));
    // Looks for each path among the lines, so the order of the listing is left open.
    for (const QString& path : {u"cut.mov"_s, u"Shots/a.png"_s, u"Shots/deep/b.png"_s})
        EXPECT_TRUE(offer.listLabel().text().split(u'\n').contains(path)) << path.toStdString();
    EXPECT_EQ(mainButton(*studioSheet).text(), u"Accept"_s);

    // Another folder: the size line names it at once.
    const QString inbox = temp.folder(u"Inbox"_s);
    // The answer is queued before the click, as the click is what asks for a folder.
    prompter.folders.push_back(fileURL(inbox));
    click(offer.saveElsewhereButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->folder() == fileURL(inbox); }, int(test::kEventWait.count())));
    settle();
    EXPECT_EQ(offer.sizeText(), formatBytes(703'001) + u" · saves to "_s + underHome(inbox));

    // Accept answers once: a second click with yet another folder set
    // changes nothing.
    const QString elsewhere = temp.folder(u"Elsewhere"_s);
    // Accepting can replace the footer and delete this button. The QPointer turns null in that
    // case, and the second click is skipped.
    QPointer<DeckMainButton> accept = &mainButton(*studioSheet);
    click(*accept);
    other->setFolder(fileURL(elsewhere));
    if (accept)
        click(*accept);
    ASSERT_TRUE(reach(*other, Kind::done));
    ASSERT_TRUE(reach(*center, Kind::done));
    settle();
    EXPECT_EQ(bytesOf(inbox + u"/cut.mov"_s), noise(700'000, 1));
    EXPECT_EQ(bytesOf(inbox + u"/Shots/a.png"_s), noise(3000, 2));
    EXPECT_EQ(bytesOf(inbox + u"/Shots/deep/b.png"_s), "b");
    // An empty folder shows that neither setFolder() after the answer nor the second click moved
    // the files.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // Desk sent: its nickname for Studio, nothing to show in a pane.
    EXPECT_EQ(sheet->deck().head().state, u"DONE"_s);
    EXPECT_EQ(sheet->deck().head().stateColor, sentGreen());
    EXPECT_TRUE(sheet->doneView().isVisible());
    EXPECT_EQ(sheet->doneView().headline().text(), u"Sent to Box"_s);
    EXPECT_EQ(sheet->doneView().summary().text(),
              countPhrase(center->stage().files.size(), u"item"_s, u"items"_s) + u" · "_s + formatBytes(703'001));
    EXPECT_FALSE(sheet->doneView().showInPaneButton().isVisible());
    EXPECT_EQ(mainButton(*sheet).text(), u"New transfer"_s);
    EXPECT_EQ(sheet->footer().leadingButton().text(), u"Close"_s);
    EXPECT_EQ(studioSheet->doneView().headline().text(), u"Received from Desk"_s);
    EXPECT_EQ(studioSheet->doneView().summary().text(), u"3 items · "_s + formatBytes(703'001));
    ASSERT_TRUE(studioSheet->doneView().showInPaneButton().isVisible());

    // The received files in the active pane, from the first one's folder;
    // the sheet stays.
    ASSERT_EQ(other->stage().files.size(), 3);
    // The list starts with Shots/a.png, though cut.mov was selected first, so the pane is expected
    // in Inbox/Shots and not in Inbox.
    EXPECT_EQ(other->stage().files.front(), fileURL(inbox + u"/Shots/a.png"_s));
    state().setActiveSide(PaneSide::right);
    click(studioSheet->doneView().showInPaneButton());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state().pane(PaneSide::right).activeTab()->url() == fileURL(inbox + u"/Shots"_s); }, int(test::kEventWait.count())));
    EXPECT_EQ(studioDismissed, 0);
    EXPECT_TRUE(studioSheet->doneView().isVisible());

    // Gone since: the pane stays where it is.
    ASSERT_TRUE(QDir(inbox).removeRecursively());
    // Moves the pane away first, as it would otherwise already be at the removed folder and a
    // wrong move there would not show.
    state().pane(PaneSide::right).activeTab()->navigate(url(u"w"_s), true);
    click(studioSheet->doneView().showInPaneButton());
    // Nothing should happen, so there is no condition to wait for; the fixed pause gives a wrong
    // move time to appear.
    QTest::qWait(300);
    EXPECT_EQ(state().pane(PaneSide::right).activeTab()->url(), url(u"w"_s));

    // New transfer: the idle pages again, with the same files.
    const QList<QUrl> files = sheet->files();
    click(mainButton(*sheet));
    EXPECT_EQ(center->stage().kind, Kind::idle);
    settle();
    EXPECT_TRUE(sheet->idleContent().isVisible());
    EXPECT_EQ(sheet->files(), files);
    EXPECT_EQ(dismissed, 0);
}

TEST_F(TransferSheetEndToEnd, PauseHoldsTheBytesAndResumeFinishes)
{
    // Large enough that the data already on its way when Desk pauses cannot be the whole file; the
    // check that landed is below kSize relies on that.
    constexpr qsizetype kSize = 48'000'000;
    temp.file(u"w/big.bin"_s, noise(kSize, 7));
    openBoth({u"big.bin"_s});
    center->setAlias(u"Box"_s, u"Studio"_s);
    // In place before Studio accepts, so the first write into the part file is counted. The fifth
    // one stops, which keeps the run in mid-file for the checks below.
    HeldPartWrites held(4);
    sendAndCompare();
    click(mainButton(*studioSheet));
    ASSERT_TRUE(reach(*center, Kind::moving));
    ASSERT_TRUE(reach(*other, Kind::moving));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.asked() > 4; }, int(test::kEventWait.count())));
    settle();
    EXPECT_EQ(sheet->deck().head().state, u"SENDING"_s);
    EXPECT_EQ(studioSheet->deck().head().state, u"RECEIVING"_s);
    EXPECT_TRUE(sheet->progressHolder().isVisible());
    EXPECT_EQ(sheet->progressCard().title().text(), u"TO “BOX”"_s);
    EXPECT_EQ(studioSheet->progressCard().title().text(), u"FROM “DESK”"_s);
    EXPECT_EQ(studioSheet->progressCard().file().text(), u"big.bin"_s);
    EXPECT_EQ(sheet->footer().note()->text(), u"Stops safely — a restart continues from here"_s);
    EXPECT_EQ(mainButton(*sheet).text(), u"Pause"_s);

    // Pauses while Studio's write is still held, so the transfer cannot finish before the click
    // counts.
    click(mainButton(*sheet));
    EXPECT_TRUE(center->paused());
    settle();
    EXPECT_EQ(sheet->deck().head().state, u"PAUSED"_s);
    EXPECT_EQ(mainButton(*sheet).text(), u"Resume"_s);
    EXPECT_TRUE(sheet->progressCard().detailLine().text().endsWith(u"  ·  paused"_s));

    // What was on its way lands; then nothing more comes.
    held.release();
    // Gives the data that left before the pause time to land. The counts taken after it must be
    // the same a second later on both sides.
    QTest::qWait(1500);
    const qint64 landed = other->progress().done;
    const qint64 sent = center->progress().done;
    QTest::qWait(1000);
    EXPECT_EQ(other->progress().done, landed);
    EXPECT_EQ(center->progress().done, sent);
    EXPECT_LT(landed, kSize);
    // A pause on Desk does not end Studio's session; it stays in the moving stage.
    EXPECT_EQ(other->stage().kind, Kind::moving);
    const double shown = studioSheet->progressCard().bar().fraction();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 1);

    click(mainButton(*sheet));
    EXPECT_FALSE(center->paused());
    settle();
    EXPECT_EQ(sheet->deck().head().state, u"SENDING"_s);
    ASSERT_TRUE(reach(*other, Kind::done));
    ASSERT_TRUE(reach(*center, Kind::done));
    // Comparing the whole file shows that the pause neither lost nor repeated a byte.
    EXPECT_EQ(bytesOf(studioDownloads() + u"/big.bin"_s), noise(kSize, 7));
}

TEST_F(TransferSheetEndToEnd, CancelWhileMovingEndsTheSessionAndKeepsWhatArrived)
{
    temp.file(u"w/big.bin"_s, noise(16'000'000, 3));
    openBoth({u"big.bin"_s});
    HeldPartWrites held(8);
    sendAndCompare();
    click(mainButton(*studioSheet));
    ASSERT_TRUE(reach(*center, Kind::moving));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.asked() > 8; }, int(test::kEventWait.count())));
    settle();
    EXPECT_EQ(sheet->footer().leadingButton().text(), u"Cancel"_s);
    // Clicked while a write is held, so the cancel certainly falls in mid-file. The release comes
    // right after, as the writing thread stays in its loop until then.
    click(sheet->footer().leadingButton());
    held.release();
    ASSERT_TRUE(reach(*center, Kind::idle));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other->busy(); }, int(test::kEventWait.count())));
    settle();
    // The side that cancelled is back on its pages; the other learns why.
    EXPECT_TRUE(sheet->idleContent().isVisible());
    EXPECT_EQ(other->stage(), DirectTransfer::Stage::failed(u"The transfer was cancelled."_s));
    EXPECT_EQ(studioSheet->failedView().message().text(), u"The transfer was cancelled."_s);
    // The final name must not appear for an unfinished file; what arrived stays under the .vlpart
    // name.
    EXPECT_FALSE(QFile::exists(studioDownloads() + u"/big.bin"_s));
    const QByteArray part = bytesOf(studioDownloads() + u"/big.bin.vlpart"_s);
    // Eight writes of 262'144 bytes were let through, which makes 2'097'152 of the 16'000'000. The
    // ninth may land after the release, so the size is a lower bound and just the first eight
    // blocks are compared.
    EXPECT_GE(part.size(), 8 * 262'144);
    EXPECT_EQ(part.left(8 * 262'144), noise(16'000'000, 3).left(8 * 262'144));
}

TEST_F(TransferSheetEndToEnd, AFolderThatTakesNoFilesFailsWithItsSentenceAndCloseGoesIdleFirst)
{
    temp.file(u"w/a.bin"_s, noise(20'000, 5));
    openBoth({u"a.bin"_s});
    // Names Studio's download folder alone and starts before the accept, so the first attempt to
    // save there is refused.
    const UnwritableFolder refusing(studioDownloads());
    sendAndCompare();
    click(mainButton(*studioSheet));
    ASSERT_TRUE(reach(*other, Kind::failed));
    settle();
    EXPECT_EQ(studioSheet->deck().head().state, u"FAILED"_s);
    EXPECT_EQ(studioSheet->deck().head().stateColor, Theme::danger());
    EXPECT_TRUE(studioSheet->failedView().isVisible());
    EXPECT_EQ(studioSheet->failedView().message().text(), other->stage().text);
    // Compares the opening alone, because the reason after the colon can vary.
    EXPECT_TRUE(other->stage().text.startsWith(u"A received file could not be saved: "_s))
        << other->stage().text.toStdString();
    EXPECT_EQ(mainButton(*studioSheet).text(), u"New transfer"_s);

    EXPECT_EQ(studioSheet->footer().leadingButton().text(), u"Close"_s);
    click(studioSheet->footer().leadingButton());
    EXPECT_EQ(studioDismissed, 1);
    // The value noted inside the dismiss hook shows that the centre was idle before the sheet
    // asked to close, not merely afterwards.
    EXPECT_EQ(studioStageAtClose, Kind::idle);
    settle();
    // Idle, Close only closes.
    EXPECT_EQ(studioSheet->footer().leadingButton().text(), u"Close"_s);
    click(studioSheet->footer().leadingButton());
    EXPECT_EQ(studioDismissed, 2);
    EXPECT_EQ(other->stage().kind, Kind::idle);
    // Closing the sheet leaves the centre's node in place.
    EXPECT_NE(other->node(), nullptr);
    // Desk's session ends on its own time, so it is waited for before the test is taken down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !center->busy(); }, int(test::kEventWait.count())));
}

TEST_F(TransferSheetEndToEnd, ARelaySendByCodeArrives)
{
    DirectTransfer::test::RelayProgram relay;
    // Desk and Studio have separate defaults, and a code can bring them together only through the
    // same relay, so both get its address.
    defaults.set(QString::fromLatin1(DirectTransferCenter::kRelayKey), relay.url().toString());
    otherDefaults->set(QString::fromLatin1(DirectTransferCenter::kRelayKey), relay.url().toString());
    temp.file(u"w/cut.mov"_s, noise(300'000, 9));
    openBoth({u"cut.mov"_s});
    DeckMainButton& getCode = mainButton(*sheet);
    EXPECT_EQ(getCode.text(), u"Get a code"_s);
    EXPECT_TRUE(getCode.actionEnabled());
    click(getCode);
    // No wait here: the click itself has to put the centre into the waiting stage.
    ASSERT_EQ(center->stage().kind, Kind::waiting);
    settle();
    EXPECT_EQ(sheet->footer().mainButton(), nullptr);
    EXPECT_EQ(sheet->footer().leadingButton().text(), u"End session"_s);

    studioSheet->setPage(1);
    settle();
    // In the waiting stage the centre's text is the code to pass on, so the test types it into
    // Studio's field as a person would.
    QTest::keyClicks(&studioSheet->receivePage().codeField(), center->stage().text);
    settle();
    DeckMainButton& connect = mainButton(*studioSheet);
    EXPECT_EQ(connect.text(), u"Connect"_s);
    EXPECT_TRUE(connect.actionEnabled());
    click(connect);
    // Joining by code leads straight to the offer; no digits are compared in between.
    ASSERT_TRUE(reach(*other, Kind::offer));
    settle();
    EXPECT_EQ(studioSheet->offerView().mainText(), u"cut.mov"_s);
    click(mainButton(*studioSheet));
    ASSERT_TRUE(reach(*other, Kind::done));
    ASSERT_TRUE(reach(*center, Kind::done));
    EXPECT_EQ(bytesOf(studioDownloads() + u"/cut.mov"_s), noise(300'000, 9));
}

TEST_F(TransferSheetEndToEnd, AStallShowsItsNoticeUntilTheBytesMoveAgain)
{
    auto clock = std::make_shared<test::ManualClock>();
    // The first Studio goes before the new one is made, so the two are not on the network
    // together. This has to come before openBoth(), which builds Studio's sheet on *other.
    other.reset();
    other = makeCenter(u"Studio"_s, *otherDefaults, lan, clock);
    temp.file(u"w/big.bin"_s, noise(4'000'000, 4));
    openBoth({u"big.bin"_s});
    HeldPartWrites held(2);
    sendAndCompare();
    click(mainButton(*studioSheet));
    ASSERT_TRUE(reach(*other, Kind::moving));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.asked() > 2; }, int(test::kEventWait.count())));
    settle();
    TransferProgressCard& card = studioSheet->progressCard();
    EXPECT_FALSE(card.stall().isVisible());
    // Moves the clock second by second and lets events run in between, so the stall is noticed as
    // it grows. The limit of ten steps keeps a stall that never grows from looping for ever; the
    // assertion after the loop reports it.
    for (int second = 0; second < 10 && other->stalledFor() < 8; ++second) {
        clock->advance(1s);
        settle();
    }
    ASSERT_GE(other->stalledFor(), 8);
    settle();
    EXPECT_TRUE(card.stall().isVisible());
    EXPECT_TRUE(card.stallText().text().startsWith(u"No data has arrived for %1 s. "_s.arg(other->stalledFor())))
        << card.stallText().text().toStdString();

    // A known text goes in first, so the log found afterwards must come from the button.
    QGuiApplication::clipboard()->setText(u"mine"_s);
    click(card.copyDiagnosticsButton());
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, transferLogLines().join(u'\n'));
    EXPECT_TRUE(copied.contains(u"no bytes for"_s));

    held.release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The manual clock moves only when told to, so the wait has to push it along while it
            // looks for the end of the stall.
            clock->advance(1s);
            return other->stalledFor() == 0;
        }, int(test::kEventWait.count())));
    settle();
    EXPECT_FALSE(card.stall().isVisible());
    // Ends the unfinished run from Desk's side. Studio may need its clock to move to wind down, so
    // the wait below advances it too.
    click(sheet->footer().leadingButton());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advance(500ms);
            return !other->busy() && !center->busy();
        }, int(test::kEventWait.count())));
}

TEST_F(TransferSheetEndToEnd, TheRememberSwitchDecidesWhetherTheNextSessionAsksForTheCodes)
{
    temp.file(u"w/a.bin"_s, noise(10'000, 6));
    openBoth({u"a.bin"_s});
    // One full transfer from idle back to idle. asked says whether the codes are expected;
    // remember is the position for both switches and is read just when they are, so the last call
    // can pass nothing.
    const auto sendOnce = [&](bool asked, std::optional<bool> remember) {
        click(sheet->sendPage().nearbyRows().front()->sendButton());
        // Waits for whichever stage comes first and then checks that it was the expected one.
        // Waiting for the code alone would run into the time limit in the round that skips it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->stage().kind == Kind::code || other->stage().kind == Kind::offer; }, int(test::kEventWait.count())));
        ASSERT_EQ(other->stage().kind == Kind::code, asked);
        if (asked) {
            ASSERT_TRUE(reach(*center, Kind::code));
            settle();
            for (DirectTransferSheet* side : {sheet, studioSheet}) {
                SwitchRow& row = side->compareView().remember();
                // Clicks just when the position differs, because a click flips the switch and its
                // position on entry depends on the round before.
                if (row.toggle().isOn() != *remember)
                    click(row.toggle());
                EXPECT_EQ(side->center().remember(), *remember);
            }
            click(mainButton(*sheet));
            click(mainButton(*studioSheet));
            ASSERT_TRUE(reach(*other, Kind::offer));
        }
        settle();
        click(mainButton(*studioSheet));
        ASSERT_TRUE(reach(*other, Kind::done));
        ASSERT_TRUE(reach(*center, Kind::done));
        settle();
        // New transfer on both sides returns them to the idle pages, where the next round finds
        // its Send button.
        click(mainButton(*sheet));
        click(mainButton(*studioSheet));
        settle();
    };
    // The first round remembers nothing, so the second asks again. The second does remember, and
    // the third goes straight to the offer.
    sendOnce(true, false);
    sendOnce(true, true);
    sendOnce(false, std::nullopt);
    // A new launch starts with the switch on again.
    center->setRemember(false);
    // The new centre reads the same defaults as the old one, so the switch turned off above must
    // not have been stored there.
    EXPECT_TRUE(makeCenter(u"Desk"_s, defaults)->remember());
}

TEST_F(TransferSheetEndToEnd, CancelOnAQuestionEndsTheSessionOnBothSides)
{
    temp.file(u"w/a.bin"_s, noise(10'000, 8));
    openBoth({u"a.bin"_s});
    // Cancelling at the codes reads as declined on the other side, cancelling at the offer as
    // cancelled. The offer row comes last because it is the one where both sides confirm the
    // codes, and with the switch on a later round might not ask for them.
    const struct {
        const char* what;
        bool studio;
        Kind at;
        QString shown; // by the other side
    } cases[] = {
        {"Desk cancels the codes", false, Kind::code, u"The other computer declined the transfer."_s},
        {"Studio cancels the codes", true, Kind::code, u"The other computer declined the transfer."_s},
        {"Studio cancels at the offer", true, Kind::offer, u"The transfer was cancelled."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        click(sheet->sendPage().nearbyRows().front()->sendButton());
        ASSERT_TRUE(reach(*center, Kind::code));
        ASSERT_TRUE(reach(*other, Kind::code));
        if (c.at == Kind::offer) {
            settle();
            click(mainButton(*sheet));
            click(mainButton(*studioSheet));
            ASSERT_TRUE(reach(*other, Kind::offer));
        }
        settle();
        // The sheet that cancels, its centre and the centre across from it, so one set of checks
        // serves both directions.
        DirectTransferSheet& cancelling = c.studio ? *studioSheet : *sheet;
        DirectTransferCenter& cancelled = c.studio ? *other : *center;
        DirectTransferCenter& peer = c.studio ? *center : *other;
        EXPECT_EQ(cancelling.footer().leadingButton().text(), u"Cancel"_s);
        click(cancelling.footer().leadingButton());
        ASSERT_TRUE(reach(cancelled, Kind::idle));
        // The other side's question ends with the session, unanswered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !peer.busy(); }, int(test::kEventWait.count())));
        settle();
        EXPECT_TRUE(cancelling.idleContent().isVisible());
        EXPECT_EQ(peer.stage(), DirectTransfer::Stage::failed(c.shown));
        EXPECT_FALSE(QFile::exists(studioDownloads() + u"/a.bin"_s));
        // The other side is left in the failed stage; this puts it back to idle so the next row
        // can start from there.
        peer.setStageIdle();
        settle();
    }
}

// What the two start buttons of the idle pages need.
class TransferSheetStartButtons : public test::TransferSheetTest {};

TEST_F(TransferSheetStartButtons, GetACodeNeedsFilesAndARelayAndConnectAnyText)
{
    temp.file(u"w/a.txt"_s, "x");
    open();
    // Asks the footer each time, since the button it holds can change as the stage does.
    const auto getCode = [&]() -> DeckMainButton& { return *sheet->footer().mainButton(); };
    ASSERT_NE(sheet->footer().mainButton(), nullptr);
    EXPECT_EQ(getCode().text(), u"Get a code"_s);
    EXPECT_FALSE(getCode().actionEnabled()) << "no files, no relay";
    sheet->addFiles({url(u"w/a.txt"_s)});
    settle();
    EXPECT_FALSE(getCode().actionEnabled()) << "no relay";
    DirectTransfer::test::RelayProgram relay;
    // Goes through the sheet's own editing and saving, so the button has to follow a relay address
    // saved while the sheet is open.
    sheet->editRelay();
    sheet->setRelayText(relay.url().toString());
    sheet->saveRelayText();
    settle();
    EXPECT_TRUE(getCode().actionEnabled());
    // Waiting for someone to join: End session ends it at once.
    click(getCode());
    ASSERT_EQ(center->stage().kind, Kind::waiting);
    settle();
    EXPECT_EQ(sheet->footer().leadingButton().text(), u"End session"_s);
    click(sheet->footer().leadingButton());
    // Nobody has joined, so the session ends within the click, without a wait. The dismiss count
    // below shows that the sheet itself stays open.
    EXPECT_EQ(center->stage().kind, Kind::idle);
    settle();
    EXPECT_EQ(dismissed, 0);
    sheet->removeFile(url(u"w/a.txt"_s));
    settle();
    EXPECT_FALSE(getCode().actionEnabled()) << "no files";
    // A disabled main button takes no click.
    click(getCode());
    EXPECT_EQ(center->stage().kind, Kind::idle);

    sheet->setPage(1);
    settle();
    DeckMainButton* connect = sheet->footer().mainButton();
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->text(), u"Connect"_s);
    EXPECT_FALSE(connect->actionEnabled());
    // Three blanks are text enough to enable Connect. Whether it is a code is judged on the click,
    // which leaves a problem and an idle centre.
    QTest::keyClicks(&sheet->receivePage().codeField(), u"   "_s);
    settle();
    EXPECT_EQ(sheet->footer().mainButton(), connect) << "the same button, enabled in place";
    EXPECT_TRUE(connect->actionEnabled());
    click(*connect);
    EXPECT_TRUE(sheet->codeProblem().has_value());
    EXPECT_EQ(center->stage().kind, Kind::idle);
    EXPECT_EQ(sheet->footer().note()->text(), u"No cloud: files go from computer to computer"_s);
}

} // namespace
} // namespace tarnwick
