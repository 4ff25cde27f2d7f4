/*
 * Drives the card that decides how and where a split is saved, inside a sheet opened on short
 * videos made of coloured scenes. The tests click its switch, its change button and the footer,
 * then check the stored mode, the text on the card and the files in the target folder. A split
 * runs in the background, so the tests wait for the model to leave its splitting phase before they
 * look at the disk.
 */
#include "ui/split/CutCard.h"

#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/split/SplitFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/split/SplitFooter.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = SplitVideoModel::Phase;

class CutCardTest : public test::SplitSheetTest {
protected:
    // Clicks the middle of a cell and lets pending work finish, so that the caller can read the
    // stored value and the note straight away.
    void clickCell(PillSwitch& pills, int index)
    {
        QTest::mouseClick(&pills, Qt::LeftButton, {}, pills.cellRect(index).center().toPoint());
        settle();
    }
};

TEST_F(CutCardTest, TheModeSwitchReadsAndWritesTheStoredMode)
{
    // Stored before the sheet opens, because the card takes its first selection from this value.
    state().d().set(u"splitMode"_s, u"fastest"_s);
    SplitVideoSheet& shown = openTab({scenes(u"clip.mp4"_s, {u"red"_s, u"blue"_s})});
    ASSERT_TRUE(settled());
    CutCard& card = shown.saveSection();
    // Any other text keeps the quality.
    EXPECT_EQ(card.modeSwitch().selection(), 0);
    EXPECT_EQ(card.modeSwitch().titles(), (QStringList{"Keep quality · fast", "Frame-exact · re-encode"}));
    EXPECT_EQ(card.note().text(), CutCard::modeNote(false));
    clickCell(card.modeSwitch(), 1);
    EXPECT_EQ(state().d().text(u"splitMode"_s), "exact");
    EXPECT_EQ(card.note().text(),
              "Re-encoded at the highest quality as MP4: every file starts exactly on its first frame.");
    clickCell(card.modeSwitch(), 0);
    EXPECT_EQ(state().d().text(u"splitMode"_s), "keepQuality");
    EXPECT_EQ(card.destination().text(), "Saves to “clip shots” in v");
    EXPECT_FALSE(card.stacked());
    // The narrow form is set on the sheet and reaches the card through the view environment.
    // settle() gives the layout time to move the button below the destination text, whose position
    // is mapped into the card to be comparable.
    ViewEnvironment::set<FormNarrowKey>(*sheet, true);
    settle();
    EXPECT_TRUE(card.stacked());
    EXPECT_GT(card.changeButton().geometry().top(), card.destination().mapTo(&card, QPoint(0, 0)).y());
}

TEST_F(CutCardTest, ChangeAsksForTheFolderTheShotsGoInto)
{
    test::ScriptedPrompter prompter;
    state().setPrompter(&prompter);
    const QUrl elsewhere = fileURL(temp.folder(u"Elsewhere"_s));
    // Answers are used up in order: the first question is cancelled, the second gets the other
    // folder.
    prompter.folders = {std::nullopt, elsewhere};
    SplitVideoSheet& shown = openTab({scenes(u"clip.mp4"_s, {u"red"_s, u"blue"_s})});
    ASSERT_TRUE(settled());
    CutCard& card = shown.saveSection();
    // Cancelled: nothing changes.
    QTest::mouseClick(&card.changeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return prompter.folderQuestions.size() == 1; }));
    settle();
    EXPECT_EQ(prompter.folderQuestions[0].startFolder, url(u"v"_s));
    EXPECT_EQ(prompter.folderQuestions[0].confirmTitle, "Save Here");
    EXPECT_EQ(card.destination().text(), "Saves to “clip shots” in v");
    QTest::mouseClick(&card.changeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return card.destination().text() == u"Saves to “clip shots” in Elsewhere"_s; }));
    QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
    // Waits for the phase to change, not for success, so a failed split ends the wait too and the
    // next line prints its reason.
    ASSERT_TRUE(test::spinUntil([&] { return shown.model().phase() != Phase::splitting; }, std::chrono::seconds(60)));
    ASSERT_EQ(shown.model().phase(), Phase::done) << qPrintable(shown.model().failure());
    EXPECT_EQ(QDir(temp / "Elsewhere/clip shots").entryList(QDir::Files), (QStringList{"clip 001.mp4", "clip 002.mp4"}));
    // The prompter lives on this function's stack, so the state must let go of it before the test
    // ends.
    state().setPrompter(nullptr);
}

TEST_F(CutCardTest, ASavedSplitListsItsTabAndShowFilesOpensTheFolderWhereTheSourceTabWent)
{
    const QUrl video = scenes(u"Holiday.mp4"_s, {u"red"_s, u"green"_s});
    SplitVideoSheet& shown = openTab({video});
    ASSERT_TRUE(settled());
    // Two colours give two shots, which is why two files are expected further down.
    ASSERT_EQ(shown.model().kept().size(), 2);
    TabModel* source = tool->sourceTab();
    ASSERT_NE(source, nullptr);
    QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return shown.model().phase() != Phase::splitting; }, std::chrono::seconds(60)));
    ASSERT_EQ(shown.model().phase(), Phase::done) << qPrintable(shown.model().failure());
    settle();
    EXPECT_EQ(QDir(temp / "v/Holiday shots").entryList(QDir::Files),
              (QStringList{"Holiday 001.mp4", "Holiday 002.mp4"}));
    EXPECT_EQ(shown.scaffold().head().state, "DONE");
    EXPECT_EQ(shown.footer().line()->text(), "2 files in “Holiday shots”");
    EXPECT_EQ(shown.footer().mainButton()->text(), "Show files");
    EXPECT_TRUE(shown.footer().mainButton()->actionEnabled());
    // The source tab was listed again: it shows the new folder.
    ASSERT_TRUE(test::spinUntil([&] {
        // Each turn of the wait hands over finished listings first, then searches the items
        // afresh, as a new listing may have replaced them.
        test::deliverListings();
        for (const FileItem& item : source->items())
            if (item.name == u"Holiday shots"_s)
                return true;
        return false;
    }));

    // The source tab goes; the active tab of the active pane shows the files.
    state().pane(PaneSide::right).activeTab()->navigate(url(u"v"_s));
    state().setActiveSide(PaneSide::right);
    state().pane(PaneSide::left).closeTab(source->id());
    settle();
    QTest::mouseClick(shown.footer().mainButton(), Qt::LeftButton);
    EXPECT_EQ(state().pane(PaneSide::right).activeTab()->url(), url(u"v/Holiday shots"_s));
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

} // namespace
} // namespace tarnwick
