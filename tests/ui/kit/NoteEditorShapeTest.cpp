/*
 * Drives a shown note editor through its palette, wrapping, click selection and text changes.
 * Mouse events go to the viewport, at points worked out from character positions in the laid-out
 * text. The tests also separate typing, which is signalled, from text set by the program, which is
 * not.
 */
#include "ui/kit/NoteEditor.h"

#include "core/theme/ThemeRoles.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class NoteEditorShapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        editor.resize(300, NoteEditor::kHeight);
        editor.show();
        // Window exposure is awaited because the tests rely on real geometry; a failed assertion
        // here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    // A point inside the text at the cursor position `at`.
    QPoint at(int position)
    {
        // A separate cursor on the same document, so asking for a point leaves the editor's own
        // cursor and selection alone. The rectangle is in viewport coordinates, which is why the
        // clicks are sent to the viewport.
        QTextCursor cursor(editor.document());
        cursor.setPosition(position);
        return editor.cursorRect(cursor).center();
    }

    NoteEditor editor;
};

TEST_F(NoteEditorShapeTest, TextAndInsertionPointTakeTheThemeInkAndSelectedTextIsWhiteOnTheAccent)
{
    const QPalette colours = editor.palette();
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::Text), Theme::text().resolve());
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    QColor selection = Theme::accent();
    selection.setAlphaF(0.45);
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::Highlight), selection);
}

TEST_F(NoteEditorShapeTest, LongLinesWrapAtTheEditorsWidth)
{
    // One word with no spaces, so it can only wrap by breaking inside the word.
    editor.setText(QString(200, u'w'));
    QApplication::processEvents();
    const QTextBlock block = editor.document()->firstBlock();
    ASSERT_NE(block.layout(), nullptr);
    EXPECT_GT(block.layout()->lineCount(), 1);
}

TEST_F(NoteEditorShapeTest, ADoubleClickSelectsEverythingAndATripleClickOneParagraph)
{
    const QString paragraph = u"one two three four five six seven eight nine ten eleven twelve thirteen"_s;
    editor.setText(u"first line\n"_s + paragraph + u"\nlast"_s);
    editor.setSelectsAllOnDoubleClick(true);
    QApplication::processEvents();
    // "first line" and its newline take positions 0 to 10, so the paragraph starts at 11 and
    // position 17 falls inside its second word, "two".
    const QPoint inside = at(12 + 5);
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, inside);
    // Qt's selectedText() gives paragraph breaks as U+2029 instead of newlines, so the expected
    // text is converted to match.
    EXPECT_EQ(editor.textCursor().selectedText(), editor.text().replace(u'\n', QChar::ParagraphSeparator));
    // A press at the same spot soon after a double-click counts as the third click, so nothing
    // slow may come between the two.
    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(editor.textCursor().selectedText(), paragraph);

    // Without the whole-note rule a double-click takes a word; a triple-click
    // still takes the paragraph, though it wraps to several lines.
    editor.setSelectsAllOnDoubleClick(false);
    // Waits out the double-click interval so that the next click starts a new series instead of
    // continuing the last one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at(0));
    EXPECT_EQ(editor.textCursor().selectedText(), u"first"_s);
    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, at(0));
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, {}, at(0));
    EXPECT_EQ(editor.textCursor().selectedText(), u"first line"_s);
}

TEST_F(NoteEditorShapeTest, TypingIsToldAndAnEqualTextFromOutsideKeepsCursorAndUndo)
{
    QSignalSpy edited(&editor, &NoteEditor::textEdited);
    editor.setFocus();
    QTest::keyClicks(&editor, u"hello"_s);
    EXPECT_EQ(edited.size(), 5);
    EXPECT_EQ(edited.last().first().toString(), u"hello"_s);
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(2);
    editor.setTextCursor(cursor);
    // Replacing a document's plain text would send the cursor to the start and clear the undo
    // history, so position 2 and an available undo show that an equal text was left in place.
    editor.setText(u"hello"_s);
    EXPECT_EQ(editor.textCursor().position(), 2);
    EXPECT_TRUE(editor.document()->isUndoAvailable());
    EXPECT_EQ(edited.size(), 5);
    // A different text does replace the content, but the signal count stays at the five typed
    // letters: a caller that sets the text does not hear its own change back.
    editor.setText(u"other"_s);
    EXPECT_EQ(edited.size(), 5);
    EXPECT_EQ(editor.text(), u"other"_s);
}

} // namespace
} // namespace tarnwick
