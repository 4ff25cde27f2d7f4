/*
 * Drives the new-folder sheet in the real window, from opening it to the folder on disk. Most
 * tests call open(), work the name field or a button, let the event loop settle and then look at
 * the folder, the selection, the notice, the journal and the beeps. A closed sheet takes a moment
 * to fade, so tests that open it again, or that ask where the keyboard went, wait a little first.
 * The last two tests leave the window's sheet aside and ask the sheet router and the server
 * actions directly.
 */
#include "MainWindowFixture.h"
#include "core/journal/OperationJournal.h"
#include "platform/files/FileSystem.h"
#include "platform/sound/SystemBeep.h"
#include "state/RecordingServers.h"
#include "state/servers/Servers.h"
#include "support/EventLoop.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/kit/SheetButton.h"
#include "ui/sheets/NewFolderSheet.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/strips/NoticeStrip.h"
#include "ui/strips/StripText.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// The new-folder sheet in the real window, over the left pane's "Left".
class NewFolderSheetTest : public test::JournaledWindowTest {
protected:
    // Opens the sheet and waits until its field has the focus.
    NewFolderSheet& open()
    {
        // The reference returned is good until the sheet has closed and faded away, so a test that
        // needs the sheet again calls open() again. The checks are EXPECTs because an ASSERT can't
        // be used in a function that returns a value.
        state().setSheet(SheetKind::newFolder);
        QCoreApplication::processEvents();
        EXPECT_NE(main->overlay(), nullptr);
        auto* sheet = main->overlay() ? qobject_cast<NewFolderSheet*>(main->overlay()->content()) : nullptr;
        EXPECT_NE(sheet, nullptr);
        if (sheet) {
            // The focus routine gives the field the focus, then selects its text.
            EXPECT_TRUE(test::spinUntil([&] {
                // Both have to hold: keys typed after the focus but before the selection would be
                // added to the suggested name and not replace it.
                return QApplication::focusWidget() == &sheet->nameField() && sheet->nameField().hasSelectedText();
            }));
        }
        return *sheet;
    }

    // QDir sorts by name unless told otherwise, so the result can be compared as a whole list.
    // Names starting with a dot are left out, since QDir::Hidden is not asked for.
    QStringList names(const QString& folder) { return QDir(temp / folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
};

TEST_F(NewFolderSheetTest, ReturnAtOnceMakesUntitledFolderSelectsItAndCloses)
{
    table(PaneSide::left)->setFocus();
    NewFolderSheet& sheet = open();
    EXPECT_EQ(sheet.nameField().selectedText(), "untitled folder");
    EXPECT_EQ(sheet.folderLine().text(), "In " + url("Left").path());
    // Return in the field is enough, with the suggested name left as it is.
    QTest::keyClick(&sheet.nameField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(QFileInfo(temp / "Left/untitled folder").isDir());
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_EQ(main->overlay(), nullptr);
    EXPECT_EQ(tab(PaneSide::left).selectedURLs(), QSet<QUrl>{url("Left/untitled folder")});
    EXPECT_FALSE(state().notice());
    // The journal is checked for size first because first() on an empty list is not allowed.
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().kind, JournalEntry::Kind::newFolder);
    // Once the sheet is gone the keyboard is the list's again.
    test::runEventLoop(200ms);
    EXPECT_EQ(QApplication::focusWidget(), table(PaneSide::left));
}

TEST_F(NewFolderSheetTest, TypingReplacesTheSuggestedNameAndATakenNameGetsCopy)
{
    temp.folder("Left/Work");
    NewFolderSheet& sheet = open();
    // The field is not cleared first: the suggested name is selected, so the W replaces it and the
    // rest follows.
    QTest::keyClicks(&sheet.nameField(), "Work");
    EXPECT_EQ(sheet.nameField().text(), "Work");
    sheet.createButton().click();
    settle();
    // A taken name is no error. With Left/Work already there, the new folder becomes "Work
    // (copy)", and that one is selected, not the old Work.
    EXPECT_TRUE(QFileInfo(temp / "Left/Work (copy)").isDir());
    EXPECT_EQ(tab(PaneSide::left).selectedURLs(), QSet<QUrl>{url("Left/Work (copy)")});
}

TEST_F(NewFolderSheetTest, OneReturnMakesAtMostOneFolder)
{
    NewFolderSheet& sheet = open();
    QTest::keyClick(&sheet.nameField(), Qt::Key_Return);
    // The sheet's widgets still exist while the overlay fades, so a second Return and a click can
    // still reach them. If they counted, another folder and another journal entry would appear.
    QTest::keyClick(&sheet.nameField(), Qt::Key_Return);
    sheet.createButton().click();
    settle();
    EXPECT_EQ(names("Left"), (QStringList{"apple.txt", "banana.txt", "untitled folder"}));
    EXPECT_EQ(journal.entries().size(), 1);
}

TEST_F(NewFolderSheetTest, ANameTheEngineRefusesBeepsAndLeavesAFailedNotice)
{
    const struct {
        QString name;
        QString sentence;
    } cases[] = {
        {"", "The folder “” can’t be made: it is empty."},
        {".", "The folder “.” can’t be made: it is “.” or “..”."},
        {"..", "The folder “..” can’t be made: it is “.” or “..”."},
        {"a/b", "The folder “a/b” can’t be made: it holds “/”."},
    };
    // The beeps add up over the rounds, so the count expected is 1, 2, 3 and then 4.
    int expectedBeeps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        NewFolderSheet& sheet = open();
        // setText replaces the suggested name in one go, which also allows the empty name that
        // typing could not give.
        sheet.nameField().setText(c.name);
        QTest::keyClick(&sheet.nameField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(beeps, ++expectedBeeps);
        // A refused name closes the sheet as well; the notice strip is what tells the user why.
        EXPECT_EQ(state().sheet(), std::nullopt);
        // An ASSERT, because the lines below read through the optional, which must not be done
        // when it is empty.
        ASSERT_TRUE(state().notice());
        EXPECT_EQ(state().notice()->title, "New Folder");
        EXPECT_EQ(state().notice()->text, c.sentence);
        EXPECT_TRUE(state().notice()->failed);
        EXPECT_FALSE(main->noticeStrip().isHidden());
        // Gives the closing overlay time to go before the next round opens the sheet again.
        test::runEventLoop(150ms);
    }
    EXPECT_EQ(names("Left"), (QStringList{"apple.txt", "banana.txt"}));
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(NewFolderSheetTest, CancelAndCtrlEscapeCloseWithoutMakingAnything)
{
    open().cancelButton().click();
    settle();
    EXPECT_EQ(state().sheet(), std::nullopt);
    test::runEventLoop(150ms);

    NewFolderSheet& sheet = open();
    // The modifier makes no difference to Escape, even with the name field focused.
    QTest::keyClick(&sheet.nameField(), Qt::Key_Escape, Qt::ControlModifier);
    settle();
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_EQ(names("Left"), (QStringList{"apple.txt", "banana.txt"}));
    // Cancelling is not a failure, so unlike a refused name it stays silent.
    EXPECT_EQ(beeps, 0);
}

TEST_F(NewFolderSheetTest, ItsWordsReadOnTheCardInBothAppearances)
{
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        SCOPED_TRACE(AppearanceMode(mode).rawValue().toStdString());
        // The fixture puts the palette and appearance of before back at tear-down, so the test may
        // end in dark.
        appear(mode);
        NewFolderSheet& sheet = open();
        // The picture is taken once the fade is over, so a half-faded card can't lower the
        // contrast.
        test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds + 80));
        QWidget& card = main->overlay()->card();
        const QImage shot = card.grab().toImage();
        // Resolved anew in each round, because the colour depends on the appearance just applied.
        const QColor ground = Theme::base().resolve();
        // The picture starts at the card's top left corner, so each line's rectangle is mapped
        // into the card's coordinates.
        const auto area = [&](const QWidget& part) { return QRect(part.mapTo(&card, QPoint()), part.size()); };
        // Lightness runs from 0 to 255. On a ground of 240, text whose darkest pixel is 60 gives
        // 180 and passes; at 150 it gives 90, which is too little for the title but enough for the
        // folder line's limit of 60.
        EXPECT_GT(inkContrast(shot, area(sheet.titleLine()), ground), 120) << "the title";
        EXPECT_GT(inkContrast(shot, area(sheet.folderLine()), ground), 60) << "the folder line";
        sheet.cancelButton().click();
        settle();
        test::runEventLoop(150ms);
    }
    NewFolderSheet& sheet = open();
    EXPECT_EQ(qobject_cast<SheetButton*>(&sheet.createButton())->weight(), SheetButtonStyle::Weight::primary);
    EXPECT_EQ(qobject_cast<SheetButton*>(&sheet.cancelButton())->weight(), SheetButtonStyle::Weight::normal);
}

TEST_F(NewFolderSheetTest, AVirtualListingClosesTheSheetAndMakesNothing)
{
    // A list of results stands for no folder, so there is nowhere to make the new one. Return then
    // just closes the sheet, without a folder or a notice.
    tab(PaneSide::left).showList("Results", {url("Left/apple.txt")});
    NewFolderSheet& sheet = open();
    QTest::keyClick(&sheet.nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(state().sheet(), std::nullopt);
    EXPECT_EQ(names("Left"), (QStringList{"apple.txt", "banana.txt"}));
    EXPECT_FALSE(state().notice());
}

TEST_F(NewFolderSheetTest, AfterTheSheetTheActivePanesListHasTheKeyboard)
{
    table(PaneSide::left)->setFocus();
    // The focus was in the left list when the sheet opened, but the right side is the active one,
    // and the active side decides where the keyboard goes.
    state().setActiveSide(PaneSide::right);
    open().cancelButton().click();
    test::runEventLoop(200ms);
    EXPECT_EQ(QApplication::focusWidget(), table(PaneSide::right));
}

TEST_F(NewFolderSheetTest, TheSheetOpensWithUntitledFolderEachTime)
{
    NewFolderSheet& first = open();
    // The changed name is dropped with the cancelled sheet, and the next one starts from the
    // suggestion again.
    first.nameField().setText("Other");
    first.cancelButton().click();
    settle();
    test::runEventLoop(150ms);
    EXPECT_EQ(open().nameField().text(), "untitled folder");
}

TEST_F(NewFolderSheetTest, OnlyKindsWithAViewAreAvailable)
{
    for (const SheetKind::Value kind : SheetKind::allCases) {
        // A kind that gets a view has to be added here, or the comparison with
        // ToolViews::available fails for it.
        const bool built = kind == SheetKind::newFolder || kind == SheetKind::themes || kind == SheetKind::preview
                           || kind == SheetKind::advancedSelect || kind == SheetKind::batchRename
                           || kind == SheetKind::comment || kind == SheetKind::checksum
                           || kind == SheetKind::findFiles || kind == SheetKind::fields
                           || kind == SheetKind::connectServer || kind == SheetKind::compare
                           || kind == SheetKind::compareFiles || kind == SheetKind::reduvada
                           || kind == SheetKind::visualSearch || kind == SheetKind::convert
                           || kind == SheetKind::compress || kind == SheetKind::directTransfer
                           || kind == SheetKind::visualDiff || kind == SheetKind::splitVideo
                           || kind == SheetKind::upscale || kind == SheetKind::diskImage
                           || kind == SheetKind::hexViewer || kind == SheetKind::note
                           || kind == SheetKind::imageEditor || kind == SheetKind::downloadVideo
                           || kind == SheetKind::preflight || kind == SheetKind::callNotes
                           || kind == SheetKind::brandGuardian || kind == SheetKind::studio;
        EXPECT_EQ(ToolViews::available(kind), built) << SheetKind(kind).rawValue().toStdString();
        // Comparing files needs the pair of files to compare, the photo
        // editor a picture to edit.
        const bool needsSources = kind == SheetKind::compareFiles || kind == SheetKind::imageEditor;
        // The view is made without a parent, so the unique_ptr deletes it at the end of each
        // round.
        std::unique_ptr<QWidget> view(SheetRouter::sheetContent(kind, state()));
        // For newFolder both checks give true. For compareFiles the kind is available, yet no view
        // comes back, because the state holds no pair of files.
        EXPECT_EQ(view != nullptr, built && !needsSources) << SheetKind(kind).rawValue().toStdString();
    }
}

TEST_F(NewFolderSheetTest, AServerFolderNameIsTrimmedAndOneWithASlashBeepsUnsent)
{
    auto servers = std::make_unique<test::RecordingServers>();
    // The reference is taken before the move. The object itself stays where it is when its
    // unique_ptr moves on, so the calls can still be read after the state owns it.
    test::RecordingServers& recorded = *servers;
    state().servers().setServerActions(std::move(servers));
    state().servers().newServerFolder(url("Left"), "a/b");
    state().servers().newServerFolder(url("Left"), "   ");
    // One beep for the slash and one for the name that is empty once its spaces are trimmed.
    EXPECT_EQ(beeps, 2);
    state().servers().newServerFolder(url("Left"), "  Shots  ");
    // The single call recorded shows the trimmed name, and also that the two refused names never
    // reached the server actions.
    EXPECT_EQ(recorded.calls, QStringList{"make folder Shots in Left"});
}

} // namespace
} // namespace tarnwick
