/*
 * Renames items in place in the left list and checks the editor's text, the files on disk, the
 * journal, the notice and the focus. For the most part rename() selects an item, presses F2 and
 * hands back the focused editor; the test types into it and ends it with Return, Escape or a
 * change of focus, and editorGone() waits until the list has no active editor. After that the
 * reference from rename() must no longer be used.
 */
#include "MainWindowFixture.h"
#include "core/journal/OperationJournal.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileSystem.h"
#include "platform/sound/SystemBeep.h"
#include "state/rename/RenameCommands.h"
#include "support/EventLoop.h"
#include "ui/filelist/FileListEditor.h"

#include <QApplication>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Renaming in place in the real window's left list.
class InlineRenameTest : public test::JournaledWindowTest {
protected:
    FileListController& controller()
    {
        return *qobject_cast<FileListController*>(table(PaneSide::left)->model());
    }

    // Selects the item in "Left", presses F2 in the list and waits for
    // the editor to have the focus.
    FileListEditor& rename(const QString& name)
    {
        list(PaneSide::left, "Left", {name});
        table(PaneSide::left)->setFocus();
        QTest::keyClick(table(PaneSide::left), Qt::Key_F2);
        settle();
        EXPECT_TRUE(test::spinUntil([&] {
            return controller().activeEditor() && QApplication::focusWidget() == controller().activeEditor();
        }));
        return *controller().activeEditor();
    }

    bool editorGone()
    {
        return test::spinUntil([&] {
            settle();
            return !controller().activeEditor();
        });
    }
};

TEST_F(InlineRenameTest, TheEditorSelectsTheNameWithoutItsLastExtensionAndReturnCommitsOnce)
{
    temp.file("Left/archive.tar.gz", "x");
    FileListEditor& editor = rename("archive.tar.gz");
    EXPECT_EQ(editor.selectedText(), "archive.tar");
    EXPECT_EQ(tab(PaneSide::left).renaming(), url("Left/archive.tar.gz"));
    // Typing replaces the selected "archive.tar", so the draft is "bundle" with ".gz" kept.
    QTest::keyClicks(&editor, "bundle");
    EXPECT_EQ(tab(PaneSide::left).renameDraft(), "bundle.gz");
    QTest::keyClick(&editor, Qt::Key_Return);
    // Sent with no wait after the first, when the editor may still be closing; both Returns
    // together must give one rename.
    QTest::keyClick(&editor, Qt::Key_Return);
    ASSERT_TRUE(editorGone());
    EXPECT_TRUE(entryExists(url("Left/bundle.gz")));
    EXPECT_FALSE(entryExists(url("Left/archive.tar.gz")));
    ASSERT_TRUE(test::spinUntil([&] { return journal.entries().size() == 1; }));
    test::runEventLoop(100ms);
    EXPECT_EQ(journal.entries().size(), 1) << "the loss of focus after Return commits nothing more";
    EXPECT_EQ(state().lastRename().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), table(PaneSide::left));
    EXPECT_TRUE(test::spinUntil([&] { return tab(PaneSide::left).selectedURLs() == QSet<QUrl>{url("Left/bundle.gz")}; }));
}

// The list clears its own highlight to paint the selection itself; the
// field must not inherit that, or the selected name is invisible.
TEST_F(InlineRenameTest, TheSelectedNameIsDrawnOnTheAccentInBothAppearances)
{
    temp.file("Left/day.eps", "x");
    temp.file("Left/night.eps", "x");
    for (const bool dark : {false, true}) {
        // The appearance changes before the editor is opened, so the editor starts out in the
        // colours under test.
        appear(dark ? AppearanceMode::dark : AppearanceMode::light);
        FileListEditor& editor = rename(dark ? "night.eps" : "day.eps");
        ASSERT_TRUE(editor.hasSelectedText());
        const QImage drawn = editor.grab().toImage();
        const QColor accent = Theme::accent();
        int accentPixels = 0;
        // Inside the field's accent border.
        for (int y = 3; y < drawn.height() - 3; ++y)
            for (int x = 3; x < drawn.width() - 3; ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                // The comparison adds 1 or 0. The distances of the three channels are summed: off
                // by 3, 4 and 4 makes 11 and counts, off by 4, 4 and 4 makes 12 and does not.
                accentPixels += std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                                    + std::abs(pixel.blue() - accent.blue())
                                < 12;
            }
        EXPECT_GT(accentPixels, 50) << (dark ? "dark" : "light");
        QTest::keyClick(&editor, Qt::Key_Escape);
        ASSERT_TRUE(editorGone());
    }
}

TEST_F(InlineRenameTest, AFolderHasItsWholeNameSelected)
{
    // The name has a dot on purpose: treated like a file's, ".final" would be left out and only
    // "Q3" selected.
    temp.folder("Left/Q3.final");
    list(PaneSide::left, "Left");
    state().renaming().beginRename(QList<QUrl>{url("Left/Q3.final")});
    settle();
    ASSERT_TRUE(test::spinUntil([&] { return controller().activeEditor() && controller().activeEditor()->hasFocus(); }));
    EXPECT_EQ(controller().activeEditor()->selectedText(), "Q3.final");
}

// Closing the editor also takes its focus away, and a lost focus commits a rename, so Escape has
// to cancel before that; the empty journal shows that no rename was made.
TEST_F(InlineRenameTest, EscapeCancelsAndClearsTheDraft)
{
    FileListEditor& editor = rename("apple.txt");
    QTest::keyClicks(&editor, "pear");
    QTest::keyClick(&editor, Qt::Key_Escape);
    ASSERT_TRUE(editorGone());
    EXPECT_FALSE(tab(PaneSide::left).renaming());
    EXPECT_EQ(tab(PaneSide::left).renameDraft(), "");
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
    EXPECT_FALSE(entryExists(url("Left/pear.txt")));
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), table(PaneSide::left));
}

TEST_F(InlineRenameTest, LosingTheFocusCommits)
{
    FileListEditor& editor = rename("apple.txt");
    QTest::keyClicks(&editor, "pear");
    // No Return here: moving the focus to the other list is the only thing that ends the editing.
    table(PaneSide::right)->setFocus();
    ASSERT_TRUE(editorGone());
    EXPECT_TRUE(test::spinUntil([&] { return entryExists(url("Left/pear.txt")); }));
}

TEST_F(InlineRenameTest, ADoubleClickSelectsOneWordOfTheName)
{
    temp.file("Left/report-final_v2.pdf", "x");
    FileListEditor& editor = rename("report-final_v2.pdf");
    // Puts the cursor before the first occurrence of the part, reads where the caret is drawn and
    // double-clicks two pixels right of its centre, so the point follows the font instead of
    // assuming a width.
    const auto clickAt = [&](const QString& part) {
        // Just after the part's first character.
        editor.setCursorPosition(int(editor.text().indexOf(part)));
        const QRect caret = editor.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint point(caret.center().x() + 2, editor.height() / 2);
        QTest::mouseDClick(&editor, Qt::LeftButton, {}, point);
        return editor.selectedText();
    };
    // "final" stands between a hyphen and an underscore, and both have to end the word.
    EXPECT_EQ(clickAt("final"), "final");
    EXPECT_EQ(clickAt("."), ".");
}

TEST_F(InlineRenameTest, AnUnchangedNameChangesNothingAndAnEmptyOneBeepsWithANotice)
{
    FileListEditor& same = rename("apple.txt");
    QTest::keyClick(&same, Qt::Key_Return);
    ASSERT_TRUE(editorGone());
    EXPECT_FALSE(state().notice());
    EXPECT_EQ(beeps, 0);

    test::runEventLoop(50ms);
    FileListEditor& emptied = rename("apple.txt");
    // The editor opens with only "apple" selected; the whole text must be selected for Backspace
    // to leave an empty name rather than ".txt".
    emptied.selectAll();
    QTest::keyClick(&emptied, Qt::Key_Backspace);
    QTest::keyClick(&emptied, Qt::Key_Return);
    ASSERT_TRUE(editorGone());
    // The unchanged name made no beep, so this one belongs to the empty name.
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Rename");
    EXPECT_TRUE(state().notice()->failed);
    EXPECT_TRUE(entryExists(url("Left/apple.txt")));
}

} // namespace
} // namespace tarnwick
