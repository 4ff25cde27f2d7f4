/*
 * Opens the checksum page over small files with known digests and compares its cards, head and
 * footer with the state of its model. open() makes the tool tab and the page, then by default
 * waits until each file has a digest or an error. Cases that look at a job in progress use a huge
 * sparse file instead, since a tiny one may be hashed before the first check. Visibility is asked
 * relative to the page, so it doesn't depend on whether the window itself is on screen.
 */
#include "ui/checksum/ChecksumPage.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/checksum/ChecksumSheetModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Digests of "abc" and "two", as sha256sum and sha1sum print them.
const QString kAbcSha256 = u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s;
const QString kAbcSha1 = u"a9993e364706816aba3e25717850c26c9cd0d89d"_s;

// The checksum page of a real tool tab over files of the left pane's "w".
class ChecksumPageTest : public test::PaneWidgetTest {
protected:
    // Both files are three bytes long, which is where the "3 B" in the checks comes from. The
    // layout has to exist before open() adds a page to it.
    void SetUp() override
    {
        temp.file(u"w/abc.txt"_s, "abc");
        temp.file(u"w/two.txt"_s, "two");
        temp.folder(u"w/sub"_s);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
    }

    // "w/big.bin", sparse so it costs no disk, and long enough to hash (a
    // minute and more) that a Stop or a Close always comes while it is read,
    // however late a loaded machine lets the case go on.
    bool makeLongFile()
    {
        QFile big(temp / u"w/big.bin"_s);
        // 64 shifted by 30 is 68,719,476,736 bytes, or 64 GiB. The cast comes first because the
        // shift would overflow an int. A file system that refuses the size makes this false, and
        // the tests stop there.
        return big.open(QIODevice::WriteOnly) && big.resize(qint64(64) << 30);
    }

    ChecksumPage& open(const QStringList& names, bool wait = true)
    {
        list(PaneSide::left, u"w"_s);
        QList<QUrl> sources;
        for (const QString& name : names)
            sources.append(url(u"w/"_s + name));
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::checksum, sources, PaneSide::left));
        settle();
        // A borrowed pointer to the tool of the tab just opened; it is replaced by the next
        // open().
        tool = state().pane(PaneSide::left).activeTab()->toolTab().get();
        // Set before the page is built under this window. The QPointer turns null by itself if the
        // tool is destroyed.
        ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(tool));
        page = new ChecksumPage(state(), *tool, &window);
        window.layout()->addWidget(page);
        showWindow(800, 1000);
        // The count of names equals the count of digests just when all names are files. Folders
        // and the long file therefore need `wait` to be false.
        if (wait)
            idle(int(names.size()));
        return *page;
    }

    // Until the files given are hashed (folders among them never are).
    void idle(int files)
    {
        EXPECT_TRUE(test::spinUntil(
            [&] {
                // Not running is also true before hashing has begun, so the count is checked too.
                // A file that can't be read counts through its error, so it doesn't hold up the
                // wait.
                const ChecksumSheetModel& model = page->model();
                return !model.running() && model.results().size() + model.errors().size() == files;
            }));
    }

    ChecksumPage::FileCard& card(int index) const { return *page->cards().at(index); }

    ToolTab* tool = nullptr;
    ChecksumPage* page = nullptr;
    int dismissed = 0;
};

TEST_F(ChecksumPageTest, EachFileGetsACardWithItsDigestAndTheFooterOffersTheList)
{
    ChecksumPage& one = open({u"abc.txt"_s});
    ASSERT_EQ(one.cards().size(), 1);
    EXPECT_EQ(card(0).digest().text(), kAbcSha256);
    // A single file has its size in the line below the digest. With two files the subtitle shows
    // the size instead, as the second half checks.
    EXPECT_EQ(card(0).subtitle().text(), u"Selected file"_s);
    EXPECT_EQ(card(0).matchLine().text(), u"SHA-256 · 3 B"_s);
    EXPECT_TRUE(card(0).copyButton().isVisibleTo(&one));
    EXPECT_FALSE(one.emptyNote().isVisibleTo(&one));
    EXPECT_EQ(one.saveButton().text(), u"Save .sha256 file"_s);
    EXPECT_TRUE(one.saveButton().actionEnabled());
    EXPECT_TRUE(one.copyAllButton().isVisibleTo(&one));
    EXPECT_FALSE(one.stopButton().isVisibleTo(&one));
    // The head has a word while hashing or once a checksum has been pasted; here it has none.
    EXPECT_EQ(one.deck().head().state, std::nullopt) << "nothing pasted: no word in the head";
    EXPECT_EQ(one.expectedPlaceholder().text(), u"Paste a SHA-256 hash…"_s);
    EXPECT_EQ(one.compareTitle().text(), u"Ready to compare"_s);

    // Deleting the page also takes it out of the window and its layout. `one` is dead from here,
    // and card() follows `page` to the new page.
    delete page;
    ChecksumPage& two = open({u"abc.txt"_s, u"two.txt"_s});
    ASSERT_EQ(two.cards().size(), 2);
    EXPECT_EQ(card(0).subtitle().text(), u"3 B"_s);
    EXPECT_EQ(card(1).subtitle().text(), u"3 B"_s);
}

TEST_F(ChecksumPageTest, OnlyFoldersLeaveTheNoteAndNothingToSave)
{
    // No digest will come for a folder, so waiting for one would run into the time limit.
    ChecksumPage& view = open({u"sub"_s}, false);
    ASSERT_TRUE(test::spinUntil([&] { return tool->sources().size() == 1; }));
    settle();
    EXPECT_TRUE(view.cards().isEmpty());
    EXPECT_TRUE(view.emptyNote().isVisibleTo(&view));
    EXPECT_EQ(view.emptyNote().text(), u"Select files (not folders) to get their checksums."_s);
    EXPECT_FALSE(view.copyAllButton().isEnabled());
    EXPECT_FALSE(view.saveButton().actionEnabled());
}

TEST_F(ChecksumPageTest, WeakAlgorithmsWarnAndTheSaveTitleFollowsTheChoice)
{
    ChecksumPage& view = open({u"abc.txt"_s});
    // The strong algorithms come after the weak ones, so their rows also show that the warning
    // goes away again.
    const struct {
        Checksum::Algorithm algorithm;
        bool weak;
        QString save;
    } table[] = {
        {Checksum::Algorithm::md2, true, u"Save .md2 file"_s},
        {Checksum::Algorithm::md5, true, u"Save .md5 file"_s},
        {Checksum::Algorithm::sha1, true, u"Save .sha1 file"_s},
        {Checksum::Algorithm::sha224, false, u"Save .sha224 file"_s},
        {Checksum::Algorithm::sha512, false, u"Save .sha512 file"_s},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.save.toStdString());
        // The choice starts a new hash of the file. The note and the save title change with the
        // call itself, so they are checked before the wait.
        view.model().setAlgorithm(row.algorithm);
        // A tiny file may be hashed before the call returns.
        EXPECT_EQ(view.algorithmMenu().isEnabled(), !view.model().running()) << "no choice while hashing";
        EXPECT_EQ(view.weakNote().isVisibleTo(&view), row.weak);
        EXPECT_EQ(view.saveButton().text(), row.save);
        // The menu is locked while hashing, so each row ends its run before the next choice is
        // made.
        idle(1);
        EXPECT_TRUE(view.algorithmMenu().isEnabled());
    }
}

TEST_F(ChecksumPageTest, APastedChecksumMarksTheCardsAndTheHead)
{
    ChecksumPage& view = open({u"abc.txt"_s, u"two.txt"_s});
    // Typed in capitals while the card shows small letters, so the comparison has to ignore case.
    QTest::keyClicks(&view.expectedEditor(), kAbcSha256.toUpper());
    EXPECT_FALSE(view.expectedPlaceholder().isVisibleTo(&view));
    EXPECT_EQ(card(0).matchLine().text(), u"Matches the pasted checksum"_s);
    EXPECT_EQ(card(0).outline(), DeckColors::at(matchGreen(), 0.6));
    EXPECT_EQ(card(0).digest().ink(), matchGreen());
    EXPECT_EQ(card(1).matchLine().text(), u"Doesn't match the pasted checksum"_s) << "an unnamed digest speaks of all";
    EXPECT_EQ(view.deck().head().state, u"MATCH"_s);
    EXPECT_EQ(view.deck().head().stateColor, matchGreen());
    // The head says MATCH as soon as one file fits; the title gives the count, here abc.txt out of
    // two.
    EXPECT_EQ(view.compareTitle().text(), u"1 of 2 match"_s);

    view.expectedEditor().clear();
    // Sixty-four digits is the length of a SHA-256 digest, so the page calls this a mismatch and
    // offers no other algorithm.
    QTest::keyClicks(&view.expectedEditor(), QString(64, u'0'));
    EXPECT_EQ(view.deck().head().state, u"NO MATCH"_s);
    EXPECT_EQ(view.deck().head().stateColor, Theme::danger());
    EXPECT_FALSE(view.suggestionButton().isVisibleTo(&view));

    // Forty digits belong to SHA-1: the card offers it, and taking it
    // hashes again and matches.
    view.expectedEditor().clear();
    QTest::keyClicks(&view.expectedEditor(), kAbcSha1);
    EXPECT_EQ(view.compareTitle().text(), u"Looks like SHA-1"_s);
    ASSERT_TRUE(view.suggestionButton().isVisibleTo(&view));
    EXPECT_EQ(view.suggestionButton().text(), u"Use SHA-1"_s);
    QTest::mouseClick(&view.suggestionButton(), Qt::LeftButton);
    // The algorithm changes at once with the click, but the new digests come later, hence the wait
    // before the cards are read.
    EXPECT_EQ(view.model().algorithm(), Checksum::Algorithm::sha1);
    EXPECT_EQ(view.expectedPlaceholder().text(), u"Paste a SHA-1 hash…"_s);
    idle(2);
    EXPECT_EQ(view.expectedEditor().text(), kAbcSha1) << "the paste stays";
    EXPECT_EQ(card(0).matchLine().text(), u"Matches the pasted checksum"_s);
    EXPECT_EQ(view.deck().head().state, u"MATCH"_s);
}

TEST_F(ChecksumPageTest, CopyHashPutsTheDigestAloneAndMovesCopiedToTheLastFile)
{
    ChecksumPage& view = open({u"abc.txt"_s, u"two.txt"_s});
    QTest::mouseClick(&card(0).copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kAbcSha256);
    EXPECT_EQ(card(0).copyButton().text(), u"Copied"_s);
    QTest::mouseClick(&card(1).copyButton(), Qt::LeftButton);
    // One "Copied" mark is shared by the cards: copying from the second puts the first back to its
    // usual title.
    EXPECT_EQ(card(0).copyButton().text(), u"Copy hash"_s);
    EXPECT_EQ(card(1).copyButton().text(), u"Copied"_s);
    // The mark also goes away by itself after a while, without another click.
    EXPECT_TRUE(test::spinUntil([&] { return card(1).copyButton().text() == u"Copy hash"_s; }));

    view.copyAllButton().click();
    // One line per file in the order of the cards: digest, two spaces, the name without its
    // folder, and a line break, also after the last.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              kAbcSha256 + u"  abc.txt\n"_s + view.model().results().value(url(u"w/two.txt"_s)) + u"  two.txt\n"_s);
}

TEST_F(ChecksumPageTest, TheJobIsTheTabsBusyFlagAndTheTabsStopEndsIt)
{
    ASSERT_TRUE(makeLongFile());
    // The long file comes first, so abc.txt is still waiting for its turn when the cards are
    // looked at.
    ChecksumPage& view = open({u"big.bin"_s, u"abc.txt"_s}, false);
    ASSERT_TRUE(test::spinUntil([&] { return view.model().current() == url(u"w/big.bin"_s); }));
    EXPECT_TRUE(tool->busy());
    EXPECT_EQ(view.deck().head().state, u"HASHING"_s);
    EXPECT_EQ(view.deck().head().stateColor, signalOrange());
    EXPECT_TRUE(view.stopButton().isVisibleTo(&view));
    EXPECT_FALSE(view.copyAllButton().isVisibleTo(&view));
    EXPECT_EQ(view.readingLabel().text(), u"Reading big.bin…"_s);
    EXPECT_FALSE(view.saveButton().actionEnabled());
    EXPECT_TRUE(card(0).progress().isVisibleTo(&view));
    EXPECT_TRUE(card(1).waiting().isVisibleTo(&view));

    // Checked before the call, because calling an empty function would throw.
    ASSERT_TRUE(tool->onStop());
    // The first pair of brackets fetches the function and the second runs it. This is the tab's
    // way to stop the job, apart from the page's own Stop button.
    tool->onStop()();
    ASSERT_TRUE(test::spinUntil([&] { return !view.model().running(); }));
    EXPECT_FALSE(tool->busy());
    // A file that was read in part leaves no digest, and the one behind it was not begun.
    EXPECT_TRUE(view.model().results().isEmpty());
    EXPECT_TRUE(card(0).waiting().isVisibleTo(&view)) << "stopped before it finished";
    EXPECT_TRUE(card(1).waiting().isVisibleTo(&view)) << "never started";
    EXPECT_EQ(view.deck().head().state, std::nullopt);
}

TEST_F(ChecksumPageTest, CloseStopsTheJobAndClosesTheTab)
{
    ASSERT_TRUE(makeLongFile());
    ChecksumPage& view = open({u"big.bin"_s}, false);
    ASSERT_TRUE(test::spinUntil([&] { return view.model().running(); }));
    // The dismiss action is just counted here, so the page outlives its Close and its model can
    // still be asked below.
    view.closeButton().click();
    EXPECT_EQ(dismissed, 1);
    // The request to close is made at once, while the job ends a little later, so the end is
    // waited for.
    EXPECT_TRUE(test::spinUntil([&] { return !view.model().running(); }));
    EXPECT_TRUE(view.model().results().isEmpty());
}

} // namespace
} // namespace tarnwick
