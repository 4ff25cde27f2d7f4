/*
 * Drives the page that sends files through Úschovna from a tool tab, against a loopback server,
 * and checks what the user sees in each phase. open() makes the tab and its host and waits until
 * the sizes are known; a test then types into the fields, clicks the main button and follows the
 * job through packing and sending to done, failed or back to idle. Answers of the server that a
 * test changes have to be in place before the click that needs them. The form, the cards, the
 * footer and the tab's busy mark are all read after the job has moved on.
 */
#include "ui/uschovna/ReduvadaPage.h"

#include "core/jobs/CancelFlag.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabView.h"
#include "support/HangingFolder.h"
#include "support/PrivateMounts.h"
#include "ui/uschovna/ReduvadaFixture.h"

#include <QLineEdit>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Answer = test::LoopbackHttpServer::Answer;
using Kind = ReduvadaJob::Phase::Kind;

// The Úschovna tool tab of the left pane over files of "w", its page as
// the tool tab host shows it.
class ReduvadaPageTest : public test::ReduvadaTest {
protected:
    // Opens the tab over names in "w", files or folders alike, and returns only when the page is
    // ready to send. The order matters: the host needs the active tool tab, and the sheet is
    // looked up as a child of the host.
    ReduvadaSheet& open(const QStringList& names)
    {
        list(PaneSide::left, u"w"_s);
        QList<QUrl> sources;
        for (const QString& name : names)
            sources.append(url(u"w/"_s + name));
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::reduvada, sources, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        tool = tab.toolTab().get();
        host = new ToolTabView(state(), tab);
        window.layout()->addWidget(host);
        showWindow(800, 1000);
        sheet = host->findChild<ReduvadaSheet*>();
        EXPECT_NE(sheet, nullptr);
        // The main button stays off until the total size is known, so a test that clicked earlier
        // would start nothing.
        EXPECT_TRUE(surveyed(*sheet));
        settle();
        return *sheet;
    }
    ReduvadaPage& page() const { return *sheet->page(); }
    void type(DeckField& field, const QString& text) { QTest::keyClicks(&field.editor(), text); }
    // The upload hangs after its first chunk, so the send stays busy.
    void holdTheUpload()
    {
        // Takes the place of the answer from SetUp, so it has to be called before the send starts.
        // The first reply confirms 104,858 bytes, which gives the page some progress to show; the
        // second never comes.
        service.answerInTurn("/ajax/ajax_upload/*", {Answer::json(R"({"res":1,"usize":104858,"tmp":"t"})"),
                                                     Answer::silence()});
    }

    // Plain pointers into objects owned elsewhere: the tab holds the tool, and the sheet is a
    // child of the host. Deleting the host leaves `sheet` dangling, and a rebuilt page needs a new
    // lookup.
    ToolTab* tool = nullptr;
    ToolTabView* host = nullptr;
    ReduvadaSheet* sheet = nullptr;
};

TEST_F(ReduvadaPageTest, TheToolTabShowsThePageNotTheSheet)
{
    ReduvadaSheet& shown = open({u"report.pdf"_s});
    ASSERT_NE(shown.page(), nullptr);
    // A sheet has either a page or a dialog; in a tab it is the page.
    EXPECT_EQ(shown.dialog(), nullptr);
    EXPECT_EQ(shown.files(), QList<QUrl>{url(u"w/report.pdf"_s)});
    EXPECT_TRUE(page().form().isVisible());
    EXPECT_FALSE(page().progressCard().isVisible());
    EXPECT_FALSE(page().linkCard().isVisible());
}

TEST_F(ReduvadaPageTest, TheSourceCardNamesTheFilesAndTheirSize)
{
    // The sizes are those of the files before packing, in steps of 1000. Photos holds the four
    // bytes "jpeg", hence 4 B; added to the 1,500,000 of the report they vanish in the rounding to
    // 1.5 MB.
    const struct {
        QStringList names;
        QString title;
        QString note;
        bool sendable;
    } cases[] = {
        {{u"report.pdf"_s}, u"report.pdf"_s, u"1.5 MB"_s, true},
        {{u"report.pdf"_s, u"Photos"_s}, u"2 items"_s, u"1.5 MB · folders go as zip"_s, true},
        // A lone folder goes as its archive.
        {{u"Photos"_s}, u"Photos"_s, u"4 B · folders go as zip"_s, true},
    };
    for (const auto& row : cases) {
        open(row.names);
        EXPECT_EQ(page().sourceCard().title().text(), row.title);
        EXPECT_EQ(page().sourceCard().note().text(), row.note);
        EXPECT_EQ(page().mainButton().actionEnabled(), row.sendable) << row.title.toStdString();
        // Takes the page out of the window's layout, so the next row has the window to itself. Its
        // sheet goes with it, and open() sets both pointers again.
        delete host;
    }
}

TEST_F(ReduvadaPageTest, TheSizeOfAFolderThatHangsIsWaitedForOffTheWindow)
{
    // The hanging folder is a real mount, which needs a mount namespace of the test's own.
    if (!test::inPrivateMounts())
        GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
    test::HangingFolder hanging(temp.folder(u"mount"_s));
    ASSERT_TRUE(hanging.isMounted()) << hanging.problem().toStdString();
    // The steps of open() are written out here because open() waits for the size, which cannot
    // arrive while the folder hangs.
    list(PaneSide::left, u"w"_s);
    ASSERT_TRUE(
        state().toolTabs().openToolTab(ToolTab::Kind::reduvada, QList<QUrl>{url(u"mount/Projects"_s)}, PaneSide::left));
    tool = state().pane(PaneSide::left).activeTab()->toolTab().get();
    host = new ToolTabView(state(), *state().pane(PaneSide::left).activeTab());
    window.layout()->addWidget(host);
    // Shown while the folder does not answer: the window goes on, and the
    // size waits.
    showWindow(800, 1000);
    sheet = host->findChild<ReduvadaSheet*>();
    ASSERT_NE(sheet, nullptr);
    // The ellipsis stands in for the unknown size, and nothing can be sent before it is known.
    EXPECT_EQ(page().sourceCard().note().text(), u"…"_s);
    EXPECT_FALSE(page().mainButton().actionEnabled());
    // Shows that the checks above really ran while the folder was silent, so the window was not
    // held up by it.
    EXPECT_FALSE(hanging.hasAnswered());

    hanging.answer();
    ASSERT_TRUE(surveyed(*sheet));
    settle();
    // The folder turns out to be empty, and zero is a known size, unlike the ellipsis before. The
    // note on zipping stays, since it depends on the kind of source.
    EXPECT_EQ(page().sourceCard().note().text(), u"0 B · folders go as zip"_s);
}

TEST_F(ReduvadaPageTest, WithoutFilesTheMainButtonIsOffButNoProblemShowsUntilSomethingIsTyped)
{
    open({u"report.pdf"_s});
    tool->removeSource(url(u"w/report.pdf"_s));
    settle();
    // Widgets given to deleteLater are not destroyed by merely processing events here, so their
    // deletion is delivered by hand. Otherwise the lookup below could find the old sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The host makes the page anew for the new sources.
    sheet = host->findChild<ReduvadaSheet*>();
    ASSERT_NE(sheet, nullptr);
    window.hide();
    window.show();
    // An empty list still gets a total, zero; a total that stayed unset would keep this waiting
    // until it gave up.
    ASSERT_TRUE(surveyed(*sheet));
    settle();
    EXPECT_EQ(page().sourceCard().title().text(), u"0 items"_s);
    EXPECT_EQ(page().sourceCard().note().text(), u"0 B"_s);
    EXPECT_EQ(page().mainButton().text(), u"Get link"_s);
    EXPECT_FALSE(page().mainButton().actionEnabled());
    EXPECT_FALSE(page().problemRow().isVisible());
    // One letter is enough for the page to speak up. It names the missing files and not the
    // unfinished address, so that problem comes first.
    type(page().fromField(), u"m"_s);
    EXPECT_TRUE(page().problemRow().isVisible());
    EXPECT_EQ(page().problemLine().text(), u"There is nothing to send."_s);
}

TEST_F(ReduvadaPageTest, RecipientsTurnGetLinkIntoSendAndNeedASender)
{
    open({u"report.pdf"_s});
    EXPECT_EQ(page().mainButton().text(), u"Get link"_s);
    EXPECT_EQ(page().footerLine().text(), u"Link only"_s);
    EXPECT_TRUE(page().mainButton().actionEnabled());

    // Addresses may be parted by a semicolon, as here, or by a comma, as in the send to two below.
    type(page().toField(), u"ann@example.com; bob@example.com"_s);
    EXPECT_EQ(page().mainButton().text(), u"Send"_s);
    EXPECT_EQ(page().footerLine().text(), u"Email to 2 recipients"_s);
    // The recipients alone are not enough: the button changes its name at once but stays off until
    // a sender is given.
    EXPECT_FALSE(page().mainButton().actionEnabled());
    EXPECT_TRUE(page().problemRow().isVisible());
    EXPECT_EQ(page().problemLine().text(), u"Úschovna needs your email to notify recipients."_s);

    type(page().fromField(), u"me@example.com"_s);
    EXPECT_TRUE(page().mainButton().actionEnabled());
    EXPECT_FALSE(page().problemRow().isVisible());
}

TEST_F(ReduvadaPageTest, TheLanguageSwitchSetsTheCodeOfTheMail)
{
    open({u"report.pdf"_s});
    EXPECT_EQ(page().languageSwitch().selection(), 0);
    // Clicks the middle of the second cell, so the switch's own hit test is part of the check.
    QTest::mouseClick(&page().languageSwitch(), Qt::LeftButton, {},
                      page().languageSwitch().cellRect(1).center().toPoint());
    EXPECT_EQ(sheet->language(), u"sk"_s);
    // The package is what the job sends, so the choice has to reach it and not only the switch.
    EXPECT_EQ(sheet->makePackage().language, u"sk"_s);
    EXPECT_EQ(page().languageSwitch().selection(), 1);
    sheet->setLanguageIndex(7);
    EXPECT_EQ(sheet->language(), u"sk"_s) << "an index outside the table is ignored";
}

TEST_F(ReduvadaPageTest, ASendToTwoEndsOnTheLinkCardCopiedOnceWhateverTheTabDoesLater)
{
    open({u"report.pdf"_s});
    type(page().toField(), u"ann@example.com, bob@example.com"_s);
    // The spaces around the address are typed on purpose; the sender stored after the send has to
    // come without them.
    type(page().fromField(), u" me@example.com "_s);
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    // Checked straight after the click, with no events processed between: the page has to turn
    // busy within the click itself, before the server can answer.
    EXPECT_EQ(page().scaffold().head().state, u"SENDING"_s);
    EXPECT_EQ(page().progressCard().title().text(), u"Sending…"_s);
    EXPECT_EQ(page().progressCard().note().text(), u"Connecting to Úschovna…"_s);
    EXPECT_FALSE(page().mainButton().actionEnabled()) << "busy: the main button stays, disabled";
    EXPECT_EQ(page().footerLine().text(), u"Keep the tab open until it's sent"_s);
    ASSERT_TRUE(resting(*sheet));
    settle();

    ASSERT_EQ(sheet->job().phase().kind, Kind::done);
    EXPECT_EQ(page().scaffold().head().state, u"SENT"_s);
    EXPECT_EQ(page().scaffold().head().stateColor, sentGreen());
    EXPECT_TRUE(page().linkCard().isVisible());
    EXPECT_EQ(page().linkText().text(), link().toString());
    EXPECT_EQ(page().linkNote().text(), u"Also emailed to 2 recipients."_s);
    EXPECT_EQ(page().footerLine().text(), u"Sent"_s);
    EXPECT_EQ(page().mainButton().text(), u"Done"_s);
    // The link is copied by the page itself when the send is done; no button has been clicked for
    // it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link().toString());
    EXPECT_EQ(defaults.text(ReduvadaSheet::kSenderKey), u"me@example.com"_s);
    EXPECT_FALSE(tool->busy());

    // The user copies something else and comes back to the tab.
    QGuiApplication::clipboard()->setText(u"copied since"_s);
    // Hiding and showing the host stands for a change of tabs. A page that copied the link
    // whenever it was shown would overwrite the text set above.
    host->hide();
    settle();
    host->show();
    settle();
    EXPECT_TRUE(page().linkCard().isVisible());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"copied since"_s);
    // value(0) gives null when the card has no such button, which the next line reports, where
    // at(0) would stop the program.
    auto* copy = page().linkCard().findChildren<DeckSecondaryButton*>().value(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), u"Copy link"_s);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link().toString());

    // The main button now reads Done, and the pane's active tab no longer has a tool after it.
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    EXPECT_EQ(state().pane(PaneSide::left).activeTab()->toolTab(), nullptr) << "Done closes the tab";
}

TEST_F(ReduvadaPageTest, ALinkOnlySendTellsTheUserToShareIt)
{
    open({u"report.pdf"_s, u"notes.txt"_s});
    // No recipients were typed, so no sender is needed and the button sends at once.
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    settle();
    ASSERT_EQ(sheet->job().phase().kind, Kind::done);
    EXPECT_EQ(page().linkNote().text(), u"Share it any way you like."_s);
}

TEST_F(ReduvadaPageTest, StopWhileSendingBringsTheFormBackAndClearsTheBusyMark)
{
    open({u"report.pdf"_s});
    type(page().toField(), u"ann@example.com"_s);
    type(page().fromField(), u"me@example.com"_s);
    // Set before the click, so the send meets the silent answer whatever its speed.
    holdTheUpload();
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    EXPECT_TRUE(tool->busy());
    // Progress appears only with the reply to the first chunk; before that the card has no sizes
    // to show.
    ASSERT_TRUE(test::spinUntil([&] { return sheet->job().progress().has_value(); }));
    settle();
    EXPECT_EQ(page().progressCard().title().text(), u"Sending report.pdf…"_s);
    // The rate and the time left follow the sizes.
    EXPECT_TRUE(page().progressCard().note().text().startsWith(u"104.9 KB of 1.5 MB  ·  "_s));
    EXPECT_TRUE(page().progressCard().note().text().endsWith(u"/s  ·  under a minute left"_s));
    // 104,858 of 1,500,000 bytes is close to 0.07. The bar follows what the server has confirmed,
    // not what was written to the connection.
    EXPECT_NEAR(page().progressCard().fraction(), 104858.0 / 1'500'000, 1e-9);

    // Send again while busy: nothing new starts.
    sheet->send();
    settle();
    // Counts the requests for the page "/poslat-zasilku": a second send would have asked for it
    // again.
    int opened = 0;
    for (const auto& request : service.requests())
        opened += request.path.contains("poslat-zasilku") ? 1 : 0;
    EXPECT_EQ(opened, 1);

    ASSERT_NE(page().secondaryButton(), nullptr);
    EXPECT_EQ(page().secondaryButton()->text(), u"Stop"_s);
    QTest::mouseClick(page().secondaryButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    settle();
    // A stop brings the job back to idle, not to failed, so no failure is shown and the fields
    // keep what was typed.
    EXPECT_EQ(sheet->job().phase().kind, Kind::idle);
    EXPECT_TRUE(page().form().isVisible());
    EXPECT_EQ(page().toField().editor().text(), u"ann@example.com"_s);
    EXPECT_EQ(page().mainButton().text(), u"Send"_s);
    EXPECT_TRUE(page().mainButton().actionEnabled());
    EXPECT_FALSE(tool->busy());
    EXPECT_EQ(page().scaffold().head().state, std::nullopt);
}

TEST_F(ReduvadaPageTest, ClosingTheBusyTabStopsTheSendThroughItsStopAction)
{
    temp.file(u"w/Big/part.bin"_s, QByteArray(64, 'x'));
    // The folder has to be packed and the report goes as it is. Nothing here waits for a certain
    // phase, so the stop has to work in whichever one it meets.
    open({u"Big"_s, u"report.pdf"_s});
    holdTheUpload();
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    ASSERT_TRUE(tool->busy());
    // The tab knows nothing of the job; it reaches it through this action, which the page has to
    // have set by now.
    ASSERT_TRUE(tool->onStop());
    tool->onStop()();
    // The flag is raised within the call, but the job comes to rest only when its work notices it,
    // hence the wait that follows.
    EXPECT_TRUE(sheet->job().cancelFlag()->isCancelled());
    ASSERT_TRUE(resting(*sheet));
    EXPECT_EQ(sheet->job().phase().kind, Kind::idle);
    EXPECT_FALSE(tool->busy());
}

TEST_F(ReduvadaPageTest, PackingAFolderShowsItsNameAndStopsToo)
{
    // Enough to zip that the packing is still under way when Stop comes:
    // bytes that do not compress.
    QRandomGenerator noise(148);
    // 200 files of 131,072 bytes make 26,214,400 bytes to pack.
    for (int index = 0; index < 200; ++index) {
        QByteArray bytes(128 * 1024, Qt::Uninitialized);
        // fillRange counts in words of four bytes, 32,768 of them here. The size has to stay a
        // multiple of four, or the last bytes would be left uninitialized.
        noise.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        temp.file(u"w/Shots/shot-%1.raw"_s.arg(index), bytes);
    }
    open({u"Shots"_s});
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    // Stop has to come during the packing, so the test waits for that phase and not just for a
    // busy tab.
    ASSERT_TRUE(test::spinUntil([&] { return sheet->job().phase().kind == Kind::packing; }));
    settle();
    EXPECT_EQ(page().scaffold().head().state, u"PACKING"_s);
    EXPECT_EQ(page().scaffold().head().stateColor, signalOrange());
    EXPECT_EQ(page().progressCard().title().text(), u"Packing “Shots”…"_s);
    // Packing has no known share of the whole, so the bar only shows that work goes on.
    EXPECT_TRUE(page().progressCard().indeterminate());
    EXPECT_EQ(page().progressCard().note().text(), u"Úschovna takes files, not folders — this one goes as a zip."_s);
    QTest::mouseClick(page().secondaryButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    settle();
    EXPECT_EQ(sheet->job().phase().kind, Kind::idle);
    EXPECT_TRUE(page().form().isVisible());
    EXPECT_FALSE(tool->busy());
}

TEST_F(ReduvadaPageTest, AFailedSendShowsItsSentenceAndTryAgainSendsAgain)
{
    open({u"report.pdf"_s});
    // Only this one step fails, with a status of 500 that the sentence on the page has to repeat.
    service.answer("/ajax/package_target/", Answer::json("{}", 500, "Internal Server Error"));
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    settle();
    // resting() is true for a failure as well, so the phase has to be checked on its own.
    ASSERT_EQ(sheet->job().phase().kind, Kind::failed);
    EXPECT_EQ(page().scaffold().head().state, u"FAILED"_s);
    EXPECT_TRUE(page().failureCard().isVisible());
    EXPECT_EQ(page().failureText().text(), u"Úschovna answered with an error (HTTP 500)."_s);
    // Nothing is left to stop, so the second button closes instead.
    EXPECT_EQ(page().secondaryButton()->text(), u"Close"_s);
    EXPECT_EQ(page().mainButton().text(), u"Try again"_s);

    // With the good answer back, the same button sends again from the failed page; nothing has to
    // be typed or reopened.
    service.answer("/ajax/package_target/", Answer::json(R"({"status":1})"));
    QTest::mouseClick(&page().mainButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    EXPECT_EQ(sheet->job().phase().kind, Kind::done);
}

} // namespace
} // namespace tarnwick
