/*
 * Shows real files in the text preview and checks what the user meets: header, buttons, colours,
 * the conflict question and the saves made on leaving. shown builds the view in the fixture's
 * window, waits until loading is over and stores it in view_, through which editor, type and
 * colourAt work. Tests that open the pane themselves set view_ first. Saving and colouring finish
 * on later turns of the event loop, so their results are waited for with spinUntil, and the
 * scripted prompter answers questions in place of a dialog. The theme is global, so tests that
 * switch it put the old one back.
 */
#include "ui/preview/text/TextPreviewView.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "platform/files/FileSystemFaults.h"
#include "ui/preview/PreviewSplitView.h"
#include "ui/theme/ApplyAppearance.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/preview/PreviewPanel.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/preview/QuickLookSheet.h"
#include "ui/preview/text/CodeEditorView.h"
#include "ui/preview/text/CodeTextView.h"
#include "ui/preview/text/TextEditorModel.h"
#include "ui/strips/StripButton.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace tarnwick::test {
namespace {

class TextPreviewViewTest : public PaneWidgetTest {
protected:
    // The view of the file, shown and loaded.
    TextPreviewView& shown(const QString& relative)
    {
        state().setPrompter(&prompter);
        // The window is the parent and owns the view, so a test deletes the view only where
        // leaving it is the point or where it must make room.
        auto* view = new TextPreviewView(FileItem(url(relative)), state(), &window);
        view->setGeometry(0, 0, 700, 400);
        view->show();
        showWindow(700, 400);
        // Ends at ready and at fallback alike, so a file that turns out not to be text also gets
        // through.
        EXPECT_TRUE(test::spinUntil([view] { return view->model().phase() != TextEditorModel::Phase::loading; }));
        view_ = view;
        return *view;
    }

    // Needs view_ to be set and its view to be alive.
    CodeTextView& editor() const { return view_->editor()->textView(); }

    // Types at the end of the text, the editor focused.
    void type(const QString& keys) const
    {
        editor().setFocus();
        // The keys go in at the cursor. With the cursor at the end, the expected text is simply
        // the file's text followed by the keys.
        editor().moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor(), keys);
    }

    // Can be polled while a save is running: a file that cannot be opened gives "<missing>", and
    // no test waits for that.
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Adds to the time the file has now and leaves its access time alone. A negative value would
    // move it back.
    void touch(const QString& relative, double seconds) const
    {
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(temp / relative).constData(), &status), 0);
        const qint64 ns =
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec + qint64(seconds * 1e9);
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(temp / relative).constData(), times, 0), 0);
    }

    // The colour laid over the text at `position`; none where nothing is.
    std::optional<QColor> colourAt(int position) const
    {
        // The ranges are kept in each block's layout and count from the block's start, so the
        // block's position is taken off. In "# note\nx = 1\n" position 11 falls in the second
        // block, which starts at 7, and becomes offset 4, the digit.
        const QTextBlock block = editor().document()->findBlock(position);
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (position - block.position() >= range.start && position - block.position() < range.start + range.length)
                return range.format.foreground().color();
        return std::nullopt;
    }

    ScriptedPrompter prompter;
    // Turns null when a test or the window deletes the view.
    QPointer<TextPreviewView> view_;
};

TEST_F(TextPreviewViewTest, CtrlSSavesOnlyUnshiftedAndOnlyFromTheEditor)
{
    temp.file("main.swift", "let a = 1\n");
    TextPreviewView& view = shown("main.swift");
    // A second widget in the same window, so that the focus can be somewhere other than the
    // editor.
    auto* other = new QLineEdit(&window);
    other->show();
    type(QStringLiteral("// x"));
    EXPECT_TRUE(view.model().isEdited());

    QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_S, Qt::ControlModifier);
    // Gives a save started by mistake the time to reach the disk before the bytes are compared.
    settle();
    EXPECT_EQ(bytes(temp / "main.swift"), "let a = 1\n");

    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(test::spinUntil([&] { return bytes(temp / "main.swift") == "let a = 1\n// x"; }));
    // Waited for separately, because the bytes can be on the disk before the model has heard that
    // the save is done.
    EXPECT_TRUE(test::spinUntil([&] { return !view.model().isEdited(); }));
    EXPECT_FALSE(view.showsEditedMark());
    EXPECT_FALSE(view.saveButton().isEnabled());
    EXPECT_FALSE(view.revertButton().isEnabled());
    // Without edits the keys are still the editor's, and nothing is written.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    // Qt sends ShortcutOverride before it tries shortcuts. A widget that accepts it gets the key
    // as an ordinary press, so a Ctrl+S bound elsewhere in the window does not fire while the
    // editor has the focus.
    QApplication::sendEvent(&editor(), &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST_F(TextPreviewViewTest, TheHeaderTellsLanguageFormAndStateAndTheButtonsWaitForAnEdit)
{
    // Starts with the three bytes of a UTF-8 byte order mark and ends its line with CRLF, the two
    // things the form text reports.
    temp.file("page.md", "\xEF\xBB\xBF# Title\r\n");
    TextPreviewView& view = shown("page.md");
    EXPECT_EQ(view.languageText(), QStringLiteral("Markdown"));
    EXPECT_EQ(view.formText(), QStringLiteral("· UTF-8 BOM · CRLF"));
    EXPECT_EQ(view.lockText(), QString());
    EXPECT_FALSE(view.showsEditedMark());
    EXPECT_TRUE(view.saveButton().isVisible());
    EXPECT_FALSE(view.saveButton().isEnabled());
    EXPECT_FALSE(view.revertButton().isEnabled());
    type(QStringLiteral("more"));
    EXPECT_TRUE(view.showsEditedMark());
    EXPECT_TRUE(view.saveButton().isEnabled());
    EXPECT_TRUE(view.revertButton().isEnabled());
    view.saveButton().click();
    EXPECT_TRUE(test::spinUntil([&] { return !view.showsEditedMark(); }));
    // The mark and the CRLF must survive the save, though only "more" was typed.
    EXPECT_EQ(bytes(temp / "page.md"), "\xEF\xBB\xBF# Title\r\nmore");
}

// Makes files count as not writable while an instance exists, by failing each access call with
// EACCES. Other calls get 0 and run as usual.
class RefusedWrites final : public FileSystemFaults {
public:
    int error(Call call, const QString&) override { return call == Call::access ? EACCES : 0; }
};

TEST_F(TextPreviewViewTest, ReadOnlyFilesShowTheLockTextAndNoButtons)
{
    QByteArray lines;
    // Runs until the size is past the threshold, since a file of exactly that size would not do.
    // It overshoots by at most one line.
    while (lines.size() <= TextFile::kCutThreshold)
        lines += "2026-12-28 04:00:00 a line of the log\n";
    temp.file("huge.log", lines);
    TextPreviewView& huge = shown("huge.log");
    EXPECT_EQ(huge.lockText(), QStringLiteral("Large file — first 512 KB, read only"));
    EXPECT_FALSE(huge.saveButton().isVisible());
    EXPECT_FALSE(huge.revertButton().isVisible());
    EXPECT_TRUE(editor().isReadOnly());
    // Removes the first view before the next is built, so the two do not lie over each other in
    // the window.
    delete &huge;

    temp.file("theirs.txt", "short");
    // Created only now, so the lock on huge.log came from its size and this one comes from the
    // refused access.
    RefusedWrites refused;
    TextPreviewView& theirs = shown("theirs.txt");
    EXPECT_TRUE(theirs.model().readOnly());
    EXPECT_EQ(theirs.lockText(), QStringLiteral("Read only"));
    EXPECT_FALSE(theirs.saveButton().isVisible());
    type(QStringLiteral("x"));
    // The keys reached an editor that is read only, so neither the text nor the mark may change.
    EXPECT_FALSE(theirs.showsEditedMark());
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("short"));
}

TEST_F(TextPreviewViewTest, RevertAndReloadLeaveNothingToUndo)
{
    temp.file("notes.txt", "original");
    TextPreviewView& view = shown("notes.txt");
    type(QStringLiteral(" typed"));
    EXPECT_TRUE(editor().document()->isUndoAvailable());
    view.revertButton().click();
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("original"));
    // An undo reaching back past the revert would bring the dropped words in again.
    EXPECT_FALSE(editor().document()->isUndoAvailable());
    EXPECT_FALSE(view.showsEditedMark());

    temp.file("notes.txt", "changed elsewhere");
    touch("notes.txt", 2);
    // The same URL with a newer time and no edits: the view reads the file again instead of
    // asking.
    view.setItem(FileItem(url("notes.txt")));
    EXPECT_TRUE(test::spinUntil([&] { return editor().toPlainText() == QStringLiteral("changed elsewhere"); }));
    EXPECT_FALSE(editor().document()->isUndoAvailable());
}

TEST_F(TextPreviewViewTest, TheConflictQuestionsCancelKeepsTheEditsAndReloadDropsThem)
{
    temp.file("shared.txt", "theirs 1");
    TextPreviewView& view = shown("shared.txt");
    type(QStringLiteral(" mine"));
    temp.file("shared.txt", "theirs 2");
    touch("shared.txt", 2);

    // Indexes into the offered answers, used up in order: the first question gets 2, Cancel, and
    // the second gets 1, Reload.
    prompter.choices = {2, 1};
    view.saveButton().click();
    // Waits for the question to have been put and also for the model to have taken the answer, as
    // the checks below look at what Cancel left behind.
    ASSERT_TRUE(test::spinUntil([&] { return prompter.choiceQuestions.size() == 1 && !view.model().showConflict(); }));
    EXPECT_EQ(prompter.choiceQuestions[0].message, QStringLiteral("“shared.txt” was changed by another app"));
    EXPECT_EQ(prompter.choiceQuestions[0].choices, (QStringList{"Overwrite", "Reload", "Cancel"}));
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("theirs 1 mine"));
    EXPECT_TRUE(view.showsEditedMark());
    EXPECT_EQ(bytes(temp / "shared.txt"), "theirs 2");

    // Cancel settled nothing, so the same save meets the same conflict and asks again.
    view.saveButton().click();
    ASSERT_TRUE(test::spinUntil([&] { return editor().toPlainText() == QStringLiteral("theirs 2"); }));
    EXPECT_FALSE(view.showsEditedMark());
    EXPECT_FALSE(editor().document()->isUndoAvailable());
}

TEST_F(TextPreviewViewTest, LeavingWithEditsSavesThemAndSaysSo)
{
    temp.file("left.txt", "start");
    TextPreviewView& view = shown("left.txt");
    type(QStringLiteral(" end"));
    // Deleting the view is the leaving. The save has to outlive it, so from here on only the disk
    // and the application state are looked at.
    delete &view;
    EXPECT_TRUE(test::spinUntil([&] { return bytes(temp / "left.txt") == "start end"; }));
    EXPECT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    EXPECT_EQ(state().notice()->title, QStringLiteral("Saved"));
    EXPECT_EQ(state().notice()->text, QStringLiteral("Your changes to “left.txt” were saved."));
}

TEST_F(TextPreviewViewTest, AnotherFileInTheViewSavesTheLastOnesEditsAndStartsClean)
{
    temp.file("first.txt", "one");
    temp.file("second.txt", "two");
    TextPreviewView& view = shown("first.txt");
    type(QStringLiteral(" more"));
    // Kept only to compare addresses and not read through, since the view may let go of this model
    // on the switch.
    const TextEditorModel* firstModel = &view.model();

    // The view itself stays and gets a new model, so a late answer for first.txt cannot land in
    // the text of second.txt.
    view.setItem(FileItem(url("second.txt")));
    EXPECT_NE(&view.model(), firstModel);
    EXPECT_EQ(view.item().url, url("second.txt"));
    EXPECT_TRUE(test::spinUntil([&] { return bytes(temp / "first.txt") == "one more"; }));
    ASSERT_TRUE(test::spinUntil([&] { return editor().toPlainText() == QStringLiteral("two"); }));
    // The file is whole on the disk before the save's answer reaches the view.
    ASSERT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    EXPECT_EQ(state().notice()->text, QStringLiteral("Your changes to “first.txt” were saved."));
    EXPECT_FALSE(view.showsEditedMark());
    EXPECT_FALSE(editor().document()->isUndoAvailable());

    // The edits now go to the second file alone.
    type(QStringLiteral(" too"));
    EXPECT_TRUE(view.showsEditedMark());
    view.saveButton().click();
    EXPECT_TRUE(test::spinUntil([&] { return bytes(temp / "second.txt") == "two too"; }));
    EXPECT_EQ(bytes(temp / "first.txt"), "one more");

    // A file that is no text hands over, and the next text takes the editor again.
    temp.file("blob.txt", QByteArray("a\0b", 3));
    temp.file("third.txt", "three");
    view.setItem(FileItem(url("blob.txt")));
    ASSERT_TRUE(test::spinUntil([&] { return view.fallback() != nullptr; }));
    EXPECT_EQ(view.fallback()->url(), std::optional(url("blob.txt")));
    view.setItem(FileItem(url("third.txt")));
    // Must be gone at once, before the new text has been read.
    EXPECT_EQ(view.fallback(), nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return editor().toPlainText() == QStringLiteral("three"); }));
    EXPECT_TRUE(editor().isVisible());
    // Nothing was typed after its save, so moving on to two other files had nothing more to write.
    EXPECT_EQ(bytes(temp / "second.txt"), "two too");
}

TEST_F(TextPreviewViewTest, CommentsTakeTheAppearancesDimTextWithoutTheTextPutInAgain)
{
    const bool wasDark = Theme::isDark();
    Theme::setDark(false);
    temp.file("tool.py", "# note\nx = 1\n");
    TextPreviewView& view = shown("tool.py");
    // Position 2 is inside the comment. Position 11 is the digit, after the 7 characters of the
    // first line and the 4 of "x = ".
    EXPECT_EQ(colourAt(2), Theme::textDim().light);
    EXPECT_EQ(colourAt(11), Theme::warning());
    const qint64 token = view.model().resetToken();
    // Noted before the switch, so the wait below ends only on a run that came after it.
    const int runs = view.editor()->appliedRuns();
    Theme::setDark(true);
    // The test sends the notice itself after setDark, and the view recolours in answer to it.
    Q_EMIT ThemeNotifier::shared().didChange();
    EXPECT_TRUE(test::spinUntil([&] { return view.editor()->appliedRuns() > runs; }));
    EXPECT_EQ(colourAt(2), Theme::textDim().dark);
    // An equal token means that only colours changed. Putting the text in again would also have
    // emptied the undo history.
    EXPECT_EQ(view.model().resetToken(), token);
    Theme::setDark(wasDark);
    Q_EMIT ThemeNotifier::shared().didChange();
}

TEST_F(TextPreviewViewTest, TypingColoursOnlyAfterAPauseAndAStaleRunIsDropped)
{
    temp.file("main.swift", "x\n");
    TextPreviewView& view = shown("main.swift");
    const int runs = view.editor()->appliedRuns();
    type(QStringLiteral("return"));
    // Typed: nothing coloured on the spot.
    EXPECT_EQ(view.editor()->appliedRuns(), runs);
    EXPECT_TRUE(test::spinUntil([&] { return view.editor()->appliedRuns() == runs + 1; }));
    // "x" and its line break take positions 0 and 1, so position 2 is the r of the typed keyword.
    EXPECT_EQ(colourAt(2), Theme::accent());
    // Each key starts the pause again: six keys, one run.
    QTest::qWait(CodeEditorView::kEditDelayMs * 3);
    // Three times the pause has gone by, enough for a second run to have shown itself.
    EXPECT_EQ(view.editor()->appliedRuns(), runs + 1);
}

// A file too long to colour at once shows its first screen coloured as it
// opens, the rest once the work pool has coloured the whole; an edit while
// that runs drops the run, and the colours that follow are the edited text's.
TEST_F(TextPreviewViewTest, ALongFileOpensWithItsScreenColouredAndTheWholeFollowsAnEditMadeMeanwhile)
{
    const bool wasDark = Theme::isDark();
    Theme::setDark(false);
    QByteArray lines;
    // Repeats a unit of 18 characters, 8 for the comment line and 10 for the code line, until the
    // text is too long to be coloured in one go.
    while (lines.size() <= CodeEditorView::kImmediateLength)
        lines += "// note\nlet a = 1\n";
    temp.file("long.swift", lines);
    // The start of the last repeated unit: the whole length less 18. The text is plain ASCII, so
    // bytes and characters count the same.
    const int lastComment = int(lines.size()) - int(qstrlen("// note\nlet a = 1\n"));
    shown("long.swift");
    // Coloured as it was put in, before any event could bring the whole.
    EXPECT_EQ(colourAt(2), Theme::textDim().light);
    // Position 8 starts the second line, so 9 is the e of "let".
    EXPECT_EQ(colourAt(9), Theme::accent());
    QTextCursor top(editor().document());
    top.insertText(QStringLiteral("return\n"));
    const int shift = int(qstrlen("return\n"));
    // Position 0 held the comment colour before the edit, so the keyword colour there can only
    // come from a run over the edited text.
    EXPECT_TRUE(spinUntil([&] { return colourAt(0) == Theme::accent(); }));
    // The whole edited text, to its last line, as the edit left it.
    EXPECT_EQ(colourAt(lastComment + shift), Theme::textDim().light);
    // The line break before the last comment, which carries no colour. Colours of the unedited
    // text would sit 7 places too early, and the old comment's last letter would colour this very
    // spot.
    EXPECT_EQ(colourAt(lastComment + shift - 1), std::nullopt);
    // In the last unit, offset 8 is the l of "let" and offset 16 is the digit.
    EXPECT_EQ(colourAt(lastComment + shift + 8), Theme::accent());
    EXPECT_EQ(colourAt(lastComment + shift + 16), Theme::warning());
    Theme::setDark(wasDark);
    Q_EMIT ThemeNotifier::shared().didChange();
}

TEST_F(TextPreviewViewTest, ABinaryFileHandsOverToTheOtherPreview)
{
    // The zero byte makes this no text in spite of its name. The length is given because the
    // literal would otherwise end at that byte.
    temp.file("blob.txt", QByteArray("a\0b", 3));
    TextPreviewView& view = shown("blob.txt");
    EXPECT_EQ(view.model().phase(), TextEditorModel::Phase::fallback);
    ASSERT_TRUE(view.fallback());
    EXPECT_EQ(view.fallback()->url(), std::optional(url("blob.txt")));
}

TEST_F(TextPreviewViewTest, ThePreviewPaneAndTheSheetShowTextFilesInTheTextPreview)
{
    temp.file("src/main.swift", "let a = 1\n");
    temp.file("src/picture.png", "not really");
    EXPECT_EQ(PreviewPanel::kindFor(FileItem(url("src/main.swift"))), PreviewPanel::Kind::text);
    // The kind is chosen without a look at the contents: this file holds plain words and still
    // goes to the other preview.
    EXPECT_EQ(PreviewPanel::kindFor(FileItem(url("src/picture.png"))), PreviewPanel::Kind::quickLook);

    list(PaneSide::left, "src", {"main.swift"});
    auto* sheet = new QuickLookSheet(state(), &window);
    showWindow(900, 700);
    ASSERT_TRUE(sheet->textPreview());
    TextPreviewView& text = *sheet->textPreview();
    ASSERT_TRUE(test::spinUntil([&] { return text.model().phase() == TextEditorModel::Phase::ready; }));
    // Space and the arrows type in the editor instead of closing or paging.
    CodeTextView& typing = text.editor()->textView();
    typing.setFocus();
    typing.moveCursor(QTextCursor::End);
    QTest::keyClick(&typing, Qt::Key_Space);
    QTest::keyClick(&typing, Qt::Key_Left);
    QTest::keyClicks(&typing, QStringLiteral("b"));
    // The space went in at the end, Left moved the cursor before it, and b landed there, giving "b
    // ". Had the sheet taken Left for paging, the line would read " b".
    EXPECT_EQ(typing.toPlainText(), QStringLiteral("let a = 1\nb "));
    EXPECT_TRUE(sheet->isVisible());
}

} // namespace
} // namespace tarnwick::test

namespace tarnwick::test {
namespace {

// The preview pane over a source file as the program shows it, in light and
// in dark; TARNWICK_SCREENSHOTS names a folder to leave the two pictures in
// for a person to look at.
TEST_F(TextPreviewViewTest, ThePreviewPaneDrawsTheSourceInTheAppearancesColours)
{
    temp.file("src/Shots.swift",
              "// The day's list of shots.\n"
              "import Foundation\n\n"
              "struct Shot: Codable {\n"
              "    let name: String   // the take's name\n"
              "    var frames = 0x1F + 24_000\n"
              "    @MainActor func title() -> String { return \"Shot \\(name), take 2\" }\n"
              "}\n");
    temp.file("src/notes.txt", "plain words\n");
    TabModel& tab = list(PaneSide::left, "src", {"Shots.swift"});
    auto* split = new PreviewSplitView(state(), PaneSide::left, &window);
    split->setGeometry(0, 0, 1000, 520);
    split->setTab(&tab, 16);
    split->show();
    showWindow(1000, 520);
    auto* text = qobject_cast<TextPreviewView*>(split->panel().content());
    ASSERT_TRUE(text);
    // shown was not used here, so view_ is set by hand for colourAt to work.
    view_ = text;
    ASSERT_TRUE(test::spinUntil([&] { return text->model().phase() == TextEditorModel::Phase::ready; }));
    const QByteArray folder = qgetenv("TARNWICK_SCREENSHOTS");
    const bool wasDark = Theme::isDark();
    // Names a bus connection that was never opened, so the running desktop's own setting has no
    // say and the mode alone decides.
    DesktopColorScheme desktop{QDBusConnection(QStringLiteral("no-bus"))};
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        const bool dark = mode == AppearanceMode::dark;
        // An earlier case of the same run may have left this appearance on:
        // then nothing changes and the colours stay as they are.
        const bool changes = Theme::isDark() != dark;
        // Read before the appearance is applied, so a run that follows at once is not missed by
        // the wait.
        const int runs = text->editor()->appliedRuns();
        Theme::applyAppearance(mode, desktop);
        if (changes) {
            ASSERT_TRUE(test::spinUntil([&] { return text->editor()->appliedRuns() > runs; }));
        }
        settle();
        CodeTextView& editor = text->editor()->textView();
        const QImage shot = window.grab().toImage();
        // The editor's ground is the pane colour; the comment of the first
        // line is drawn in the appearance's dim text.
        const QPoint ground = editor.viewport()->mapTo(&window, QPoint(editor.viewport()->width() - 4, 2));
        // Taken 4 pixels from the right edge and 2 from the top, well beyond the end of the short
        // first line, so it hits the ground and not a letter.
        EXPECT_EQ(shot.pixelColor(ground).rgb(), Theme::pane().resolve(dark).rgb()) << int(dark);
        EXPECT_EQ(colourAt(3), Theme::textDim().resolve(dark)) << int(dark);
        if (!folder.isEmpty())
            shot.save(QString::fromLocal8Bit(folder) + (dark ? "/preview-dark.png" : "/preview-light.png"));
    }
    Theme::setDark(wasDark);
    Q_EMIT ThemeNotifier::shared().didChange();
}

} // namespace
} // namespace tarnwick::test

namespace tarnwick::test {
namespace {

// Another program saves the file while it is edited in the preview pane:
// the listing brings the new time, and the view, its edits and its mark
// stay, where a view per modification time would have dropped them.
TEST_F(TextPreviewViewTest, EditsInThePaneOutliveTheListingsNewTime)
{
    temp.file("src/main.swift", "let a = 1\n");
    TabModel& tab = list(PaneSide::left, "src", {"main.swift"});
    auto* split = new PreviewSplitView(state(), PaneSide::left, &window);
    split->setGeometry(0, 0, 1000, 500);
    split->setTab(&tab, 16);
    split->show();
    showWindow(1000, 500);
    QPointer<TextPreviewView> text = qobject_cast<TextPreviewView*>(split->panel().content());
    ASSERT_TRUE(text);
    view_ = text;
    ASSERT_TRUE(test::spinUntil([&] { return text->model().phase() == TextEditorModel::Phase::ready; }));
    type(QStringLiteral("// mine"));

    temp.file("src/main.swift", "let b = 2\n");
    // Five seconds is far past the half second that counts as no change, so only the edits keep
    // the text from being loaded again.
    touch("src/main.swift", 5);
    // Taken before the refresh to show that the panel's key does not depend on the modification
    // time. A changed key would mean a new view and lost edits.
    const QString firstKey = split->panel().key();
    tab.refresh();
    ASSERT_TRUE(test::spinUntil([&] {
        advance(std::chrono::seconds(1));
        settle();
        // Waits until the view's item carries the time on the disk. text is asked first because
        // the QPointer turns null if the panel drops the view.
        return text && text->item().dateModified == FileItem(url("src/main.swift")).dateModified;
    }));
    EXPECT_EQ(split->panel().content(), text.data());
    EXPECT_EQ(split->panel().key(), firstKey);
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("let a = 1\n// mine"));
    EXPECT_TRUE(text->showsEditedMark());
    // The other program's text stays on the disk: a refresh alone must not save the edits over it.
    EXPECT_EQ(bytes(temp / "src/main.swift"), "let b = 2\n");
}

} // namespace
} // namespace tarnwick::test
