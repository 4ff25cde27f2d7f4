/*
 * Puts an InfoPanel in a shown window over temporary files and checks the cards, rows, preview,
 * tag picker and comment box it offers for a selection. The usual path is that select() lists a
 * folder in the left pane and builds the panel, then reselect() changes the selection on that same
 * tab, and the checks read back the rows and widgets. What the panel calls facts (owner, mode,
 * tags, comments) is read on the work pool and arrives later, so checks on them come after a wait
 * for hasFacts() or for a written signal. The panel and the tab are shared through panel_ and
 * tab_, so select() has to run before reselect() or reload(). Several tests hold the pool or step
 * the event loop by hand to look at the moment before an answer arrives.
 */
#include "ui/inspector/InfoPanel.h"

#include "core/files/FinderComment.h"
#include "core/files/FinderTags.h"
#include "core/files/FileFormatting.h"
#include "core/panes/ToolTab.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/inspector/CommentBox.h"
#include "ui/inspector/InfoModule.h"
#include "ui/inspector/TagPicker.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/EmbeddedPreviewImage.h"
#include "ui/preview/PdfPagesView.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/preview/text/CodeEditorView.h"
#include "ui/preview/text/CodeTextView.h"
#include "ui/preview/text/TextPreviewView.h"

#include "support/EventCounter.h"
#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <QEnterEvent>
#include <QLabel>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarnwick::test {
namespace {

// GoogleTest builds a fresh fixture for each test, so panel_ starts null each time. Tests that
// loop over cases rely on this: the null pointer sends the first round through select() and the
// later ones through reselect(), which keeps one panel for the whole loop.
class InfoPanelTest : public PaneWidgetTest {
protected:
    // Builds the panel on first use, so a test can prepare or even delete files after listing them
    // and before the panel first reads them. The window is the parent and owns the panel. It is
    // shown at once because several checks ask isVisible(), which is false inside a hidden window.
    InfoPanel& panel()
    {
        if (!panel_) {
            panel_ = new InfoPanel(state(), &window);
            panel_->setGeometry(0, 0, 285, 900);
            showWindow(300, 900);
        }
        return *panel_;
    }

    // Shows the folder with the names selected and waits for the facts.
    InfoPanel& select(const QString& folder, const QStringList& names)
    {
        // The folder is listed and selected before panel() runs, so on the first call the panel is
        // filled from the selection and not from an empty state.
        TabModel& tab = list(PaneSide::left, folder, names);
        tab_ = &tab;
        InfoPanel& shown = panel();
        settle();
        if (!names.isEmpty()) {
            // EXPECT and not ASSERT, since a fatal GoogleTest assertion can't be used in a
            // function that returns a value. A timeout is recorded and the test goes on.
            EXPECT_TRUE(spinUntil([&] { return shown.hasFacts(); }));
        }
        return shown;
    }

    // Changes the selection of the tab that select() listed, without listing again. The folder
    // serves to build the URLs, so it must be the one already shown, and a file made since then
    // needs a reload() first.
    void reselect(const QString& folder, const QStringList& names)
    {
        // A set keeps no order, so the order in which names are passed has no effect on the order
        // in which the panel lists them.
        QSet<QUrl> selection;
        for (const QString& name : names)
            selection.insert(url(folder + u'/' + name));
        tab_->setSelection(selection);
        settle();
        if (!names.isEmpty()) {
            EXPECT_TRUE(spinUntil([&] { return panel_->hasFacts(); }));
        }
    }

    // Reloads the tab and waits for the facts read after it.
    void reload()
    {
        // Needed after files were added or rewritten behind the tab's back. Each caller has a file
        // selected at that moment, which gives the panel facts to read again and the wait below
        // something to end on.
        state().refreshAll();
        settle();
        EXPECT_TRUE(spinUntil([&] { return panel_->hasFacts(); }));
    }

    QString row(const QString& module, const QString& key) { return panel_->row(module, key).value_or(u"<none>"_qs); }

    // Becomes null by itself if the window deletes the panel.
    QPointer<InfoPanel> panel_;
    // Not owned, and set by select() alone. A test that calls list() directly leaves it null and
    // so can't use reselect().
    TabModel* tab_ = nullptr;
};

TEST_F(InfoPanelTest, AnEmptyFolderCountsNothing)
{
    InfoPanel& shown = select(QStringLiteral("empty"), {});
    EXPECT_EQ(shown.layout(), InfoPanel::Layout::folder);
    // A count of nothing is written as "0"; the rows stay in place for an empty folder.
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Total"_qs), u"0"_qs);
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Folders"_qs), u"0"_qs);
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Files"_qs), u"0"_qs);
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Size of files"_qs), formatBytes(0));
    // The card is there although it has no file to list.
    ASSERT_NE(shown.module(u"Largest Files"_qs), nullptr);
    EXPECT_TRUE(shown.largestFiles().isEmpty());
    ASSERT_NE(shown.module(u"Path"_qs), nullptr);
}

TEST_F(InfoPanelTest, AToolTabGetsItsToolsCardNotTheFolderBeneathIt)
{
    temp.file(u"w/a.bin"_qs, "a");
    temp.file(u"w/b.bin"_qs, "b");
    // The folder layout is confirmed first, so that the later change to the tool layout is known
    // to come from opening the tool tab in the same pane.
    InfoPanel& shown = select(u"w"_qs, {});
    ASSERT_EQ(shown.layout(), InfoPanel::Layout::folder);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::checksum,
                                               QList<QUrl>{url(u"w/a.bin"_qs), url(u"w/b.bin"_qs)}, PaneSide::left));
    settle();
    EXPECT_EQ(shown.layout(), InfoPanel::Layout::tool);
    EXPECT_EQ(row(u"Tool"_qs, u"Files"_qs), u"2"_qs);
    EXPECT_EQ(row(u"Tool"_qs, u"State"_qs), u"Idle"_qs);
    EXPECT_EQ(shown.module(u"Folder Contents"_qs), nullptr) << "a tool is no folder";
    EXPECT_EQ(shown.module(u"Largest Files"_qs), nullptr);
    // The title and the file names on the card are not key and value rows, so row() can't reach
    // them. The texts of all labels in the panel are gathered instead.
    QStringList texts;
    for (const ThemeText* each : shown.findChildren<ThemeText*>())
        texts << each->text();
    EXPECT_TRUE(texts.contains(localized(ToolTab::Kind(ToolTab::Kind::checksum).title())));
    EXPECT_TRUE(texts.contains(u"a.bin"_qs));

    // The card follows the tool.
    state().pane(PaneSide::left).activeTab()->toolTab()->setBusy(true);
    settle();
    EXPECT_EQ(row(u"Tool"_qs, u"State"_qs), u"Working"_qs);
}

TEST_F(InfoPanelTest, LargestFilesAreSharesOfTheLargestAndPackagesCountAsFiles)
{
    temp.file(QStringLiteral("f/big"), QByteArray(1000, 'x'));
    temp.file(QStringLiteral("f/tiny"), QByteArray(1, 'x'));
    temp.file(QStringLiteral("f/half"), QByteArray(500, 'x'));
    temp.folder(QStringLiteral("f/sub"));
    // Writing a file inside Tool.app makes Tool.app a directory on disk. It is there to show that
    // a package is counted among the files.
    temp.file(QStringLiteral("f/Tool.app/inner"), "x");
    InfoPanel& shown = select(QStringLiteral("f"), {});
    // big, tiny, half and Tool.app make 4 files, sub is the 1 folder, and together they are 5. The
    // file inside the package is not counted.
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Total"_qs), u"5"_qs);
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Folders"_qs), u"1"_qs);
    EXPECT_EQ(row(u"Folder Contents"_qs, u"Files"_qs), u"4"_qs);
    const auto largest = shown.largestFiles();
    // Four entries: the package is in this list as well, and the plain folder is not.
    ASSERT_EQ(largest.size(), 4);
    EXPECT_EQ(largest[0], std::make_pair(u"big"_qs, 1.0));
    // The bar is the size divided by the largest size: 500 of 1000 bytes is 0.5. Both shares can
    // be held exactly in a double, so comparing for equality is sound.
    EXPECT_EQ(largest[1], std::make_pair(u"half"_qs, 0.5));
    // A tiny file still shows a sliver.
    EXPECT_EQ(largest.back().second, 0.02);
}

TEST_F(InfoPanelTest, EmptyFilesHaveNoBars)
{
    temp.file(QStringLiteral("zero/a"));
    temp.file(QStringLiteral("zero/b"));
    InfoPanel& shown = select(QStringLiteral("zero"), {});
    // The largest size is 0 here, so there is nothing to divide by. Both files are still listed,
    // with a share of 0 and without the 0.02 that small files with content are raised to.
    const auto largest = shown.largestFiles();
    ASSERT_EQ(largest.size(), 2);
    for (const auto& file : largest)
        EXPECT_EQ(file.second, 0.0) << file.first.toStdString();
}

TEST_F(InfoPanelTest, SixtyNamesAreListedAndTheRestCounted)
{
    QStringList names;
    for (int index = 0; index < 61; ++index) {
        names << QStringLiteral("n%1").arg(index, 2, 10, QLatin1Char('0'));
        temp.file(u"many/"_qs + names.back());
    }
    // The two sides of the limit: 60 names fit without an extra line, while 61 give 60 names and
    // one line that counts the rest.
    for (const int count : {60, 61}) {
        SCOPED_TRACE(count);
        if (!panel_)
            select(QStringLiteral("many"), names.mid(0, count));
        else
            reselect(QStringLiteral("many"), names.mid(0, count));
        const QStringList lines = panel_->itemLines();
        // Both counts happen to equal the number of lines, but for 61 the last line is the "…and 1
        // more" text and not the name n60.
        ASSERT_EQ(lines.size(), count == 60 ? 60 : 61);
        EXPECT_EQ(lines[59], u"n59"_qs);
        if (count == 61) {
            EXPECT_EQ(lines[60], u"…and 1 more"_qs);
        }
        // The row counts the whole selection, including the names that are not listed.
        EXPECT_EQ(row(u"Selection"_qs, u"Items"_qs), QString::number(count));
    }
}

TEST_F(InfoPanelTest, OneFileShowsItsFactsAndPermissions)
{
    struct Case {
        const char* name;
        unsigned mode;
        const char* posix;
        const char* extension;
    };
    // In 04755 the leading 4 is the set-user-ID bit. It appears in the octal number, while the
    // nine letters show plain rwxr-xr-x. A null extension stands for a row that must be missing.
    for (const Case& c : {Case{"run.sh", 04755, "rwxr-xr-x  (4755)", ".sh"}, Case{"notes", 0644, "rw-r--r--  (644)", nullptr}}) {
        SCOPED_TRACE(c.name);
        const QString path = temp.file(u"one/"_qs + QString::fromUtf8(c.name), "content");
        // The mode is set after the file exists, because the mode of a new file depends on the
        // umask of the process running the test.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        if (!panel_)
            select(QStringLiteral("one"), {QString::fromUtf8(c.name)});
        else {
            // The second file was made after the folder was listed, so the tab has to read the
            // folder again before that file can be selected.
            reload();
            reselect(QStringLiteral("one"), {QString::fromUtf8(c.name)});
        }
        EXPECT_EQ(panel_->layout(), InfoPanel::Layout::item);
        EXPECT_EQ(row(u"Permissions"_qs, u"POSIX"_qs), QString::fromUtf8(c.posix));
        EXPECT_EQ(row(u"Permissions"_qs, u"Flags"_qs), u"—"_qs);
        // "content" is 7 bytes long.
        EXPECT_EQ(row(u"Details"_qs, u"Size"_qs), formatBytes(7));
        EXPECT_EQ(row(u"Details"_qs, u"Where"_qs), temp.path() + u"/one"_qs);
        EXPECT_EQ(row(u"Details"_qs, u"Extension"_qs), c.extension ? QString::fromUtf8(c.extension) : u"<none>"_qs);
        EXPECT_NE(row(u"Details"_qs, u"Modified"_qs), u"—"_qs);
        EXPECT_FALSE(row(u"Permissions"_qs, u"Owner"_qs).isEmpty());
    }
}

TEST_F(InfoPanelTest, TheValuesAndThePathCanBeSelectedWithThePointerOverThem)
{
    temp.file(u"one/notes.txt"_qs, "content");
    InfoPanel& shown = select(QStringLiteral("one"), {u"notes.txt"_qs});
    // Finds a label by its exact text, and gives null if no label shows it.
    const auto labelShowing = [&](const QString& text) -> QLabel* {
        for (QLabel* label : shown.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    // The first text is the folder as the Where row gives it, the second the full path of the
    // file.
    for (const QString& text : {temp.path() + u"/one"_qs, temp.path() + u"/one/notes.txt"_qs}) {
        SCOPED_TRACE(qPrintable(text));
        QLabel* label = labelShowing(text);
        ASSERT_NE(label, nullptr);
        // The enter event is made and sent by hand, so the test depends neither on where the real
        // pointer is nor on the window being in front. The flags are looked at after it, with the
        // pointer over the label as far as the label knows.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(label, &enter);
        EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
}

TEST_F(InfoPanelTest, AFileDeletedAfterItWasSelectedShowsNoOwnerOrMode)
{
    const QString path = temp.file(QStringLiteral("gone/file.txt"), "x");
    // The order matters: the file is listed and selected while it exists, then removed, and the
    // panel is built last, so its first read of the facts meets a file that is gone. select()
    // would have read them too early.
    list(PaneSide::left, QStringLiteral("gone"), {QStringLiteral("file.txt")});
    QFile::remove(path);
    panel();
    // A read that finds no file still ends with facts; otherwise the panel would wait forever on a
    // deleted file.
    EXPECT_TRUE(spinUntil([&] { return panel_->hasFacts(); }));
    ASSERT_EQ(panel_->layout(), InfoPanel::Layout::item);
    EXPECT_EQ(row(u"Permissions"_qs, u"Owner"_qs), u"—"_qs);
    EXPECT_EQ(row(u"Permissions"_qs, u"Group"_qs), u"—"_qs);
    // Without a mode the letters are all dashes and the number is padded to three digits, 000 and
    // not 0.
    EXPECT_EQ(row(u"Permissions"_qs, u"POSIX"_qs), u"---------  (000)"_qs);
}

TEST_F(InfoPanelTest, APackageIsAFileWithoutSizeButton)
{
    temp.file(QStringLiteral("pk/Tool.app/Contents/x"), "x");
    // Tool.app is a directory, yet it gets no button to calculate its size, unlike the plain
    // folder in the next test.
    InfoPanel& shown = select(QStringLiteral("pk"), {QStringLiteral("Tool.app")});
    EXPECT_EQ(row(u"Permissions"_qs, u"Flags"_qs), u"package"_qs);
    EXPECT_EQ(shown.button(u"Calculate Size"_qs), nullptr);
}

TEST_F(InfoPanelTest, AFolderSizeIsNotCalculatedUntilAsked)
{
    temp.file(QStringLiteral("sz/sub/a"), QByteArray(3000, 'a'));
    InfoPanel& shown = select(QStringLiteral("sz"), {QStringLiteral("sub")});
    EXPECT_EQ(row(u"Details"_qs, u"Size"_qs), u"not calculated"_qs);
    QAbstractButton* calculate = shown.button(u"Calculate Size"_qs);
    ASSERT_NE(calculate, nullptr);
    calculate->click();
    // The size is worked out after the click and not within it, so the row keeps its old text for
    // a while.
    EXPECT_TRUE(spinUntil([&] { return row(u"Details"_qs, u"Size"_qs) != u"not calculated"_qs; }));
    // The panel shows the value the tab keeps for this folder, so both must agree to the byte once
    // formatted.
    EXPECT_EQ(row(u"Details"_qs, u"Size"_qs), formatBytes(tab_->folderSizes().value(url(u"sz/sub"_qs))));
    // At least the 3000 bytes of the one file; the check leaves room for a size that comes out
    // larger.
    EXPECT_GE(tab_->folderSizes().value(url(u"sz/sub"_qs)), 3000);
}

TEST_F(InfoPanelTest, PreviewIsTextUpTo20MiBThenQuickLook)
{
    temp.file(QStringLiteral("tx/small.txt"), "hello");
    // 20 * 1024 * 1024 + 1 is 20971521 bytes, a single byte past the limit, so the test fails if
    // the limit moves down to the wrong side or up.
    temp.file(QStringLiteral("tx/huge.txt"), QByteArray(20 * 1024 * 1024 + 1, 'a'));
    InfoPanel& shown = select(QStringLiteral("tx"), {QStringLiteral("small.txt")});
    EXPECT_NE(qobject_cast<TextPreviewView*>(shown.preview()), nullptr);
    reselect(QStringLiteral("tx"), {QStringLiteral("huge.txt")});
    EXPECT_NE(qobject_cast<QuickLookPreview*>(shown.preview()), nullptr);
    // A file that carries its own picture shows it, even one that reads as text.
    temp.file(QStringLiteral("tx/logo.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    // The content is no readable document. The view is picked all the same, so the choice doesn't
    // wait for the document to load.
    temp.file(QStringLiteral("tx/pages.pdf"), "%PDF-1.4 broken");
    // Both files were added after the folder was listed, so the tab must see them before they can
    // be selected.
    reload();
    reselect(QStringLiteral("tx"), {QStringLiteral("logo.eps")});
    EXPECT_NE(qobject_cast<EmbeddedPreviewImage*>(shown.preview()), nullptr);
    reselect(QStringLiteral("tx"), {QStringLiteral("pages.pdf")});
    EXPECT_NE(qobject_cast<PdfPagesView*>(shown.preview()), nullptr);
}

TEST_F(InfoPanelTest, CardsStayClosedWithinALayoutOnly)
{
    temp.file(QStringLiteral("cards/a"), "a");
    temp.file(QStringLiteral("cards/b"), "b");
    InfoPanel& shown = select(QStringLiteral("cards"), {QStringLiteral("a")});
    ASSERT_TRUE(shown.module(u"Details"_qs)->isExpanded());
    // A click on the header folds the card. The next selection is again one file, so the folded
    // state has to carry over to it, and to this card alone: Tags stays open.
    QTest::mouseClick(&shown.module(u"Details"_qs)->header(), Qt::LeftButton);
    EXPECT_FALSE(shown.module(u"Details"_qs)->isExpanded());
    reselect(QStringLiteral("cards"), {QStringLiteral("b")});
    EXPECT_FALSE(shown.module(u"Details"_qs)->isExpanded());
    EXPECT_TRUE(shown.module(u"Tags"_qs)->isExpanded());
    // Two files bring up the selection layout in between. Coming back to one file is a change of
    // layout, and with that the card is open again.
    reselect(QStringLiteral("cards"), {QStringLiteral("a"), QStringLiteral("b")});
    reselect(QStringLiteral("cards"), {QStringLiteral("a")});
    EXPECT_TRUE(shown.module(u"Details"_qs)->isExpanded());
}

TEST_F(InfoPanelTest, OneFileTaggedRedAndWork)
{
    const QString path = temp.file(QStringLiteral("tags/a"), "a");
    ASSERT_TRUE(setFinderTags({u"Work"_qs, u"Red"_qs}, path));
    InfoPanel& shown = select(QStringLiteral("tags"), {QStringLiteral("a")});
    EXPECT_TRUE(shown.tagPicker()->isOn(FinderTag::red));
    EXPECT_FALSE(shown.tagPicker()->isOn(FinderTag::blue));
    // The tags were written as Work, Red and are shown as Red, Work, so the text doesn't follow
    // the order in the file.
    EXPECT_EQ(shown.tagPicker()->namesText(), u"Red, Work"_qs);
}

TEST_F(InfoPanelTest, ASwatchAddsToTheFilesLackingItAndThenRemovesFromAll)
{
    const QString a = temp.file(QStringLiteral("two/a"), "a");
    const QString b = temp.file(QStringLiteral("two/b"), "b");
    ASSERT_TRUE(setFinderTags({u"Red"_qs}, a));
    InfoPanel& shown = select(QStringLiteral("two"), {QStringLiteral("a"), QStringLiteral("b")});
    // Only one of the two files has the tag, and the swatch counts as on when all selected files
    // have it. A click in this state therefore adds.
    ASSERT_FALSE(shown.tagPicker()->isOn(FinderTag::red));
    shown.tagPicker()->swatch(FinderTag::red).click();
    // The picker is asked for anew on each turn and may be null, as the panel reads the facts
    // again after a write.
    EXPECT_TRUE(spinUntil([&] { return shown.tagPicker() && shown.tagPicker()->isOn(FinderTag::red); }));
    // This file had the tag already and must still hold it once, not twice.
    EXPECT_EQ(finderTags(a), QStringList{u"Red"_qs});
    EXPECT_EQ(finderTags(b), QStringList{u"Red"_qs});
    shown.tagPicker()->swatch(FinderTag::red).click();
    // Waiting for the facts as well makes sure that the swatch is off because the files were read
    // again after the removal.
    EXPECT_TRUE(spinUntil([&] { return shown.tagPicker() && !shown.tagPicker()->isOn(FinderTag::red)
                                       && shown.hasFacts(); }));
    EXPECT_TRUE(finderTags(a).isEmpty());
    EXPECT_TRUE(finderTags(b).isEmpty());
}

TEST_F(InfoPanelTest, ClearRemovesEveryTagColourOrNot)
{
    const QString a = temp.file(QStringLiteral("clr/a"), "a");
    // Project X has no colour and so no swatch of its own; the clear button is what has to take it
    // off together with Blue.
    ASSERT_TRUE(setFinderTags({u"Blue"_qs, u"Project X"_qs}, a));
    InfoPanel& shown = select(QStringLiteral("clr"), {QStringLiteral("a")});
    ASSERT_TRUE(shown.tagPicker()->clearButton().isVisible());
    shown.tagPicker()->clearButton().click();
    EXPECT_TRUE(spinUntil([&] { return shown.tagPicker() && shown.tagPicker()->namesText() == u"No tags"_qs; }));
    EXPECT_TRUE(finderTags(a).isEmpty());
}

TEST_F(InfoPanelTest, AnEditLeavesAFileReplacedUnderTheSameName)
{
    const QString a = temp.file(QStringLiteral("swap/a"), "a");
    // The panel reads the facts of the old file here. The edit below is based on them, and the
    // file that then has this name is another one.
    InfoPanel& shown = select(QStringLiteral("swap"), {QStringLiteral("a")});
    // Another program puts a new file in its place after the panel read it;
    // the new file may well get the old one's inode number.
    QFile::remove(a);
    temp.file(QStringLiteral("swap/other"), "new");
    // QFile::rename does not overwrite, which is why the old file was removed first.
    ASSERT_TRUE(QFile::rename(temp.path() + u"/swap/other"_qs, a));
    QSignalSpy written(shown.tagPicker(), &TagPicker::written);
    shown.tagPicker()->swatch(FinderTag::orange).click();
    // The signal comes although no file was changed. It marks the end of the attempt, so the empty
    // tag list after it is a result and not just a write that has yet to happen.
    EXPECT_TRUE(spinUntil([&] { return written.count() == 1; }));
    EXPECT_TRUE(finderTags(a).isEmpty());
}

TEST_F(InfoPanelTest, TheCommentBoxSavesTrimsAndGoesCleanAgain)
{
    const QString a = temp.file(QStringLiteral("cm/a"), "a");
    ASSERT_TRUE(writeFinderComment(u"first"_qs, a));
    InfoPanel& shown = select(QStringLiteral("cm"), {QStringLiteral("a")});
    CommentBox* box = shown.commentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), u"first"_qs);
    EXPECT_FALSE(box->saveButton().isEnabled());
    // Typing a character and deleting it again leaves the text as it was saved, and the button
    // goes off again. What counts is the difference from the saved text, not whether a key was
    // pressed.
    QTest::keyClicks(&box->editor(), u"!"_qs);
    EXPECT_TRUE(box->saveButton().isEnabled());
    QTest::keyClick(&box->editor(), Qt::Key_Backspace);
    EXPECT_FALSE(box->saveButton().isEnabled());

    // Three blanks differ from "first", so saving is possible. They are trimmed to nothing before
    // they are written, which leaves the file without a comment.
    box->editor().setPlainText(u"   "_qs);
    ASSERT_TRUE(box->saveButton().isEnabled());
    QSignalSpy written(box, &CommentBox::written);
    box->saveButton().click();
    EXPECT_TRUE(spinUntil([&] { return written.count() == 1; }));
    EXPECT_EQ(readFinderComment(a), QString());
    // The reload keeps the same box and its text.
    EXPECT_TRUE(spinUntil([&] { return shown.hasFacts(); }));
    // The same object, not a new box with equal text. The pointer is still used after this, so a
    // rebuilt card would leave it dangling.
    EXPECT_EQ(shown.commentBox(), box);
    EXPECT_FALSE(box->saveButton().isEnabled());
}

TEST_F(InfoPanelTest, DifferingCommentsStartEmptyAndSaveGoesToAll)
{
    const QString a = temp.file(QStringLiteral("dc/a"), "a");
    const QString b = temp.file(QStringLiteral("dc/b"), "b");
    ASSERT_TRUE(writeFinderComment(u"one"_qs, a));
    ASSERT_TRUE(writeFinderComment(u"two"_qs, b));
    InfoPanel& shown = select(QStringLiteral("dc"), {QStringLiteral("a"), QStringLiteral("b")});
    CommentBox* box = shown.commentBox();
    EXPECT_EQ(box->text(), QString());
    // The clear button goes by the text in the box. Here that is empty although both files have a
    // comment, and typing turns the button on.
    EXPECT_FALSE(box->clearButton().isEnabled());
    QTest::keyClicks(&box->editor(), u"same"_qs);
    EXPECT_TRUE(box->clearButton().isEnabled());
    QSignalSpy written(box, &CommentBox::written);
    box->saveButton().click();
    EXPECT_TRUE(spinUntil([&] { return written.count() == 1; }));
    // One save writes the text to each selected file and replaces both old comments.
    EXPECT_EQ(readFinderComment(a), u"same"_qs);
    EXPECT_EQ(readFinderComment(b), u"same"_qs);
    EXPECT_TRUE(spinUntil([&] { return shown.hasFacts(); }));
    // One file and then both again makes the panel build the selection layout anew and read the
    // comments from the files. They are equal now, so the box shows the shared text and no longer
    // starts empty.
    reselect(QStringLiteral("dc"), {QStringLiteral("a")});
    reselect(QStringLiteral("dc"), {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(shown.commentBox()->text(), u"same"_qs);
}

// The name lines the Items card shows, in order (folders first, as listed).
QStringList shownNames(const InfoPanel& panel)
{
    QStringList names;
    const InfoModule* items = panel.module(u"Items"_qs);
    // Without an Items card there are no lines, and the list is empty.
    if (!items)
        return names;
    for (int index = 0; index < items->content().count(); ++index) {
        // A layout item that is no widget gives null, and the cast passes null on, so spacers and
        // nested layouts are skipped below.
        const auto* line = qobject_cast<const ThemeText*>(items->content().itemAt(index)->widget());
        // isVisibleTo asks whether the line itself is hidden within the card, whatever the state
        // of the panel around it. Lines kept on the card but hidden for a shorter selection are
        // left out this way.
        if (line && line->isVisibleTo(items))
            names << line->text();
    }
    return names;
}

TEST_F(InfoPanelTest, AnotherSelectionOfSeveralKeepsTheCardsAndSetsTheirTexts)
{
    temp.file(QStringLiteral("keep/a"), "aa");
    temp.file(QStringLiteral("keep/b"), "bbbb");
    temp.file(QStringLiteral("keep/c"), "c");
    temp.folder(QStringLiteral("keep/d"));
    ASSERT_TRUE(writeFinderComment(u"shared"_qs, temp.path() + u"/keep/a"_qs));
    ASSERT_TRUE(writeFinderComment(u"shared"_qs, temp.path() + u"/keep/b"_qs));
    ASSERT_TRUE(writeFinderComment(u"other"_qs, temp.path() + u"/keep/c"_qs));
    struct Case {
        QStringList names;
        const char* folders;
        qint64 bytes;
        const char* comment;
    };
    // The bytes add up from a = 2, b = 4 and c = 1: a and b give 6, all three 7, b and c 5. The
    // folder d adds nothing. A comment is expected when all selected items share it, so any case
    // with c has none. The last case repeats the first, to go back from longer and different
    // content.
    const Case cases[] = {
        {{u"a"_qs, u"b"_qs}, "0", 6, "shared"},
        {{u"d"_qs, u"a"_qs, u"b"_qs, u"c"_qs}, "1", 7, ""},
        {{u"b"_qs, u"c"_qs}, "0", 5, ""},
        {{u"a"_qs, u"b"_qs}, "0", 6, "shared"},
    };
    // Guarded pointers to the cards of the first case. They turn null if a card is deleted, so a
    // new card that happens to get the same address would still be noticed.
    QList<QPointer<InfoModule>> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString());
        if (!panel_)
            select(QStringLiteral("keep"), c.names);
        else
            reselect(QStringLiteral("keep"), c.names);
        ASSERT_EQ(panel_->layout(), InfoPanel::Layout::selection);
        const QList<InfoModule*> modules = panel_->modules();
        if (first.isEmpty())
            first = {modules.cbegin(), modules.cend()};
        ASSERT_EQ(modules.size(), first.size());
        for (qsizetype index = 0; index < modules.size(); ++index)
            EXPECT_EQ(modules[index], first[index].data()) << modules[index]->title().toStdString();
        EXPECT_EQ(row(u"Selection"_qs, u"Items"_qs), QString::number(c.names.size()));
        EXPECT_EQ(row(u"Selection"_qs, u"Folders"_qs), QString::fromUtf8(c.folders));
        EXPECT_EQ(row(u"Selection"_qs, u"Total size"_qs), formatBytes(c.bytes));
        // The names in the table have to be in listed order, with the folder d in front, because
        // the selection itself has no order.
        EXPECT_EQ(panel_->itemLines(), c.names);
        // itemLines() is the panel's own account, while shownNames() walks the labels in the card.
        // Comparing both catches leftover lines still showing from a longer selection.
        EXPECT_EQ(shownNames(*panel_), c.names);
        EXPECT_EQ(panel_->commentBox()->text(), QString::fromUtf8(c.comment));
        EXPECT_TRUE(panel_->commentBox()->isVisibleTo(panel_->module(u"Comment"_qs)));
    }
}

TEST_F(InfoPanelTest, PastSixtyNamesTheMoreLineComesAndGoesOnTheKeptCard)
{
    QStringList names;
    for (int index = 0; index < 62; ++index) {
        names << QStringLiteral("m%1").arg(index, 2, 10, QLatin1Char('0'));
        temp.file(u"more/"_qs + names.back());
    }
    // Long, short, then long again on one kept card: 62 gives 60 names and "2 more", 2 gives two
    // names and no extra line, 61 gives 60 names and "1 more".
    for (const int count : {62, 2, 61}) {
        SCOPED_TRACE(count);
        if (!panel_)
            select(QStringLiteral("more"), names.mid(0, count));
        else
            reselect(QStringLiteral("more"), names.mid(0, count));
        // The cast makes both arguments int, as std::min needs one type for the two.
        QStringList expected = names.mid(0, std::min(count, int(InfoPanel::kNamesShown)));
        if (count > InfoPanel::kNamesShown)
            expected << localizedNumbers(QStringLiteral("…and %lld more"), {count - InfoPanel::kNamesShown});
        EXPECT_EQ(panel_->itemLines(), expected);
        EXPECT_EQ(shownNames(*panel_), expected);
    }
}

TEST_F(InfoPanelTest, AnotherLayoutRebuildsTheCardsAnotherItemRefillsThem)
{
    temp.file(QStringLiteral("modes/a"), "a");
    temp.file(QStringLiteral("modes/b"), "bb");
    temp.file(QStringLiteral("modes/c.txt"), "c");
    temp.folder(QStringLiteral("modes/sub"));
    struct Case {
        QStringList from;
        QStringList to;
        InfoPanel::Layout layout;
        bool kept;
    };
    // Cards are kept as long as the layout stays the same. From one item to another that holds
    // even between a file and a folder; a step between one item, several and none replaces them
    // all. Each case selects its own start first, so the cases don't depend on one another.
    const Case cases[] = {
        {{u"a"_qs, u"b"_qs}, {u"a"_qs}, InfoPanel::Layout::item, false},
        {{u"a"_qs}, {u"a"_qs, u"b"_qs}, InfoPanel::Layout::selection, false},
        {{u"a"_qs}, {u"b"_qs}, InfoPanel::Layout::item, true},
        {{u"b"_qs}, {u"c.txt"_qs}, InfoPanel::Layout::item, true},
        {{u"c.txt"_qs}, {u"sub"_qs}, InfoPanel::Layout::item, true},
        {{u"sub"_qs}, {u"a"_qs}, InfoPanel::Layout::item, true},
        {{u"a"_qs}, {u"sub"_qs}, InfoPanel::Layout::item, true},
        {{u"a"_qs, u"b"_qs}, {}, InfoPanel::Layout::folder, false},
        {{}, {u"a"_qs, u"b"_qs}, InfoPanel::Layout::selection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.join(u',').toStdString() + " to " + c.to.join(u',').toStdString());
        if (!panel_)
            select(QStringLiteral("modes"), c.from);
        else
            reselect(QStringLiteral("modes"), c.from);
        // Taken before the step, so that afterwards a null pointer means the card was destroyed
        // and a valid one that it lived on.
        QList<QPointer<InfoModule>> before;
        for (InfoModule* module : panel_->modules())
            before.append(module);
        reselect(QStringLiteral("modes"), c.to);
        ASSERT_EQ(panel_->layout(), c.layout);
        for (const QPointer<InfoModule>& module : before)
            EXPECT_EQ(module.isNull(), !c.kept);
        if (c.to.size() == 1) {
            EXPECT_EQ(row(u"Details"_qs, u"Where"_qs), temp.path() + u"/modes"_qs);
            // Kept cards still have to fit the item: going from c.txt to sub the button appears
            // and the Extension row goes, and going from sub to a the button disappears.
            EXPECT_EQ(panel_->button(u"Calculate Size"_qs) != nullptr, c.to.front() == u"sub"_qs);
            EXPECT_EQ(row(u"Details"_qs, u"Extension"_qs), c.to.front() == u"c.txt"_qs ? u".txt"_qs : u"<none>"_qs);
        }
    }
}

// The cards kept for another item of the same kind show it and act on it.
TEST_F(InfoPanelTest, KeptCardsDescribeAndActOnTheItemNowSelected)
{
    temp.file(QStringLiteral("same/one"), "1");
    temp.file(QStringLiteral("same/two"), "22");
    temp.file(QStringLiteral("same/first/x"), QByteArray(100, 'x'));
    temp.file(QStringLiteral("same/second/y"), QByteArray(5000, 'y'));
    InfoPanel& shown = select(QStringLiteral("same"), {QStringLiteral("one")});
    const QPointer<InfoModule> details = shown.module(u"Details"_qs);
    reselect(QStringLiteral("same"), {QStringLiteral("two")});
    // Makes sure this is a kept card. With a new one the checks below would prove nothing about
    // old cards being filled again.
    ASSERT_EQ(shown.module(u"Details"_qs), details.data());
    EXPECT_EQ(row(u"Details"_qs, u"Size"_qs), formatBytes(2));
    ASSERT_NE(shown.button(u"Copy Path"_qs), nullptr);
    shown.button(u"Copy Path"_qs)->click();
    // The button was there while "one" was selected, so it has to look up the path at the click
    // and not hold on to the earlier one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), temp.path() + u"/same/two"_qs);
    ASSERT_NE(shown.commentBox(), nullptr);
    EXPECT_TRUE(shown.commentBox()->isVisible());

    reselect(QStringLiteral("same"), {QStringLiteral("first")});
    const QPointer<InfoModule> folderDetails = shown.module(u"Details"_qs);
    reselect(QStringLiteral("same"), {QStringLiteral("second")});
    ASSERT_EQ(shown.module(u"Details"_qs), folderDetails.data());
    EXPECT_EQ(row(u"Details"_qs, u"Size"_qs), u"not calculated"_qs);
    shown.button(u"Calculate Size"_qs)->click();
    EXPECT_TRUE(spinUntil([&] { return row(u"Details"_qs, u"Size"_qs) != u"not calculated"_qs; }));
    // No size for the first folder and at least 5000 for the second show that the button measured
    // the folder selected now, not the one the card was first filled for.
    EXPECT_FALSE(tab_->folderSizes().contains(url(u"same/first"_qs)));
    EXPECT_GE(tab_->folderSizes().value(url(u"same/second"_qs)), 5000);
}

// Walking through files of different kinds shows each in a view of its
// kind, the one used last for that kind when it can show another file.
TEST_F(InfoPanelTest, APreviewViewServesTheNextFileOfItsKind)
{
    temp.file(QStringLiteral("kinds/one.mp4"), "1");
    temp.file(QStringLiteral("kinds/two.mp4"), "2");
    temp.file(QStringLiteral("kinds/notes.txt"), "notes");
    temp.file(QStringLiteral("kinds/more.txt"), "more notes");
    temp.file(QStringLiteral("kinds/doc.pdf"), "%PDF-1.4 broken");
    temp.file(QStringLiteral("kinds/other.pdf"), "%PDF-1.4 broken too");
    InfoPanel& shown = select(QStringLiteral("kinds"), {QStringLiteral("one.mp4")});
    // The file holds a single digit and is no film; the view is chosen without needing playable
    // content.
    const QPointer<QuickLookPreview> quickLook = qobject_cast<QuickLookPreview*>(shown.preview());
    ASSERT_NE(quickLook, nullptr);
    reselect(QStringLiteral("kinds"), {QStringLiteral("notes.txt")});
    const QPointer<TextPreviewView> text = qobject_cast<TextPreviewView*>(shown.preview());
    ASSERT_NE(text, nullptr);
    // The view for the other kind is hidden and not deleted, and it is this same object that must
    // come back for two.mp4.
    EXPECT_FALSE(quickLook->isVisible());
    reselect(QStringLiteral("kinds"), {QStringLiteral("more.txt")});
    EXPECT_EQ(shown.preview(), text.data());
    EXPECT_EQ(text->item().url, url(u"kinds/more.txt"_qs));
    // The text is read after the view has been handed the file, so the URL is right before the
    // content is.
    ASSERT_TRUE(spinUntil([&] { return text->editor()->textView().toPlainText() == u"more notes"_qs; }));
    reselect(QStringLiteral("kinds"), {QStringLiteral("two.mp4")});
    EXPECT_EQ(shown.preview(), quickLook.data());
    EXPECT_EQ(quickLook->url(), url(u"kinds/two.mp4"_qs));
    EXPECT_TRUE(quickLook->isVisible());

    // From one file to the next of its kind the view stays where it is:
    // taken out and put back, it would have the column laid out again.
    {
        // Counts from here to the end of the block. A view taken out and put back would be seen as
        // a change of parent, and one hidden for a moment as a hide event, even if it looks the
        // same afterwards.
        const test::EventCounter moves(*quickLook, {QEvent::ParentChange, QEvent::Hide});
        reselect(QStringLiteral("kinds"), {QStringLiteral("one.mp4")});
        EXPECT_EQ(shown.preview(), quickLook.data());
        EXPECT_EQ(quickLook->url(), url(u"kinds/one.mp4"_qs));
        EXPECT_EQ(moves.count(), 0);
    }

    reselect(QStringLiteral("kinds"), {QStringLiteral("doc.pdf")});
    const QPointer<PdfPagesView> pages = qobject_cast<PdfPagesView*>(shown.preview());
    ASSERT_NE(pages, nullptr);
    // A file of another kind comes between the two documents, so the view for them has to survive
    // being out of use.
    reselect(QStringLiteral("kinds"), {QStringLiteral("one.mp4")});
    reselect(QStringLiteral("kinds"), {QStringLiteral("other.pdf")});
    EXPECT_EQ(shown.preview(), pages.data());
    EXPECT_EQ(pages->url(), url(u"kinds/other.pdf"_qs));

    // The same document written again is read by a view of its own.
    reselect(QStringLiteral("kinds"), {QStringLiteral("one.mp4")});
    // The document is rewritten while the film is selected, so its view is idle at that time and
    // is judged when the document is selected again.
    QFile changed(temp.path() + u"/kinds/other.pdf"_qs);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("%PDF-1.4 written again");
    changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    changed.close();
    reload();
    reselect(QStringLiteral("kinds"), {QStringLiteral("other.pdf")});
    ASSERT_NE(qobject_cast<PdfPagesView*>(shown.preview()), nullptr);
    // The earlier view has been destroyed and not merely put aside, so it can't come back with the
    // old content.
    EXPECT_TRUE(pages.isNull());
}

// A comment box added to a card (for several items when their facts come)
// and taken out again before the event loop ran on must not come up as a
// window of its own: one would take the keyboard from the main window.
// What changes inside a preview (its blank page while it reads, then the
// card) stays inside the plate: the column is not laid out again for it,
// and the preview keeps filling the plate.
TEST_F(InfoPanelTest, AChangeInsideThePreviewLeavesTheColumnsLayoutAlone)
{
    temp.file(QStringLiteral("kinds/one.mp4"), "1");
    temp.file(QStringLiteral("kinds/two.mp4"), "22");
    InfoPanel& shown = select(QStringLiteral("kinds"), {QStringLiteral("one.mp4")});
    auto* quickLook = qobject_cast<QuickLookPreview*>(shown.preview());
    ASSERT_NE(quickLook, nullptr);
    // The first load and the layout that follows it have to be over, or their layout requests
    // would be counted against the change below.
    ASSERT_TRUE(spinUntil([&] { return !quickLook->isLoading(); }));
    settle();

    {
        const test::EventCounter requests(*shown.widget(), {QEvent::LayoutRequest});
        // The URL is set on the preview directly and not through a selection, so the panel's other
        // cards don't change and any layout request would come from the preview.
        quickLook->setUrl(url(u"kinds/two.mp4"_qs), QuickLookPreview::Read::anew);
        ASSERT_TRUE(spinUntil([&] { return !quickLook->isLoading(); }));
        settle();
        // "22" is 2 bytes. The size proves that the card was filled for the new file, so the count
        // of zero isn't due to nothing having happened.
        EXPECT_EQ(quickLook->cardSize(), formatBytes(2));
        EXPECT_EQ(requests.count(), 0);
    }
    // The preview lies 2 pixels inside the plate on each side, so in a plate 240 wide it would be
    // 236 wide.
    EXPECT_EQ(quickLook->geometry(), quickLook->parentWidget()->rect().adjusted(2, 2, -2, -2));

    // Resized with the panel, the plate keeps the preview inside it.
    shown.resize(shown.width() + 60, shown.height());
    settle();
    EXPECT_EQ(quickLook->geometry(), quickLook->parentWidget()->rect().adjusted(2, 2, -2, -2));
    // Guards against a preview that matches its plate because both have collapsed; the panel
    // itself is 285 + 60 = 345 wide by now.
    EXPECT_GT(quickLook->width(), 200);
}

// A value set anew on one line leaves the column as laid out; one that
// needs more lines (a long folder) wraps, at most three, and has its line
// grow; back on one line the line shrinks again.
TEST_F(InfoPanelTest, AValueLaysTheColumnOutAgainOnlyWhenItNeedsAnotherHeight)
{
    const QString folder = u"rows in a folder whose name is long enough to wrap"_qs;
    temp.file(folder + u"/a.txt"_qs, "a");
    InfoPanel& shown = select(folder, {QStringLiteral("a.txt")});
    // Labels are found by the text they show, so the pointers must be fetched before the values
    // are changed.
    const auto valueOf = [&](const QString& text) -> ThemeText* {
        for (ThemeText* label : shown.findChildren<ThemeText*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    ThemeText* size = valueOf(formatBytes(1));
    ThemeText* extension = valueOf(u".txt"_qs);
    ASSERT_NE(size, nullptr);
    ASSERT_NE(extension, nullptr);
    // A value that wraps from the first fill, set while the cards were
    // not laid out yet, takes the lines it needs and leaves no gap under.
    ThemeText* where = valueOf(temp.path() + u'/' + folder);
    ASSERT_NE(where, nullptr);
    ASSERT_TRUE(where->wordWrap()) << "the folder's path is longer than a line";
    // A label wants the height its text takes at its present width, but no more than its maximum
    // height, which is what limits the number of lines.
    const int wanted = std::min(where->heightForWidth(where->width()), where->maximumHeight());
    EXPECT_EQ(where->height(), wanted);
    // The line is as tall as the taller of its two labels, the name on it and the value, with
    // nothing added.
    EXPECT_EQ(where->parentWidget()->height(), std::max(wanted, valueOf(u"Where"_qs)->height()));
    const QWidget& line = *extension->parentWidget();
    const int oneLine = line.height();

    {
        // Two values of one line each are replaced by others of one line. The block ends the
        // counting before the long value, which is meant to cause a new layout.
        const test::EventCounter requests(*shown.widget(), {QEvent::LayoutRequest});
        InfoModule::setValue(*size, formatBytes(2));
        InfoModule::setValue(*extension, u".text"_qs);
        settle();
        EXPECT_EQ(requests.count(), 0) << "the same height";
    }

    // Three times the phrase is more than three lines can hold, so this reaches the limit as well
    // as the wrapping.
    InfoModule::setValue(*extension, u"a value far too long for one line of the column, "_qs.repeated(3));
    settle();
    EXPECT_TRUE(extension->wordWrap());
    EXPECT_GT(line.height(), oneLine);
    // The 2 is slack in pixels on top of three times the line spacing.
    EXPECT_LE(extension->height(), extension->fontMetrics().lineSpacing() * 3 + 2) << "three lines at most";
    EXPECT_EQ(extension->geometry().right(), line.rect().right()) << "the value takes the rest of the line";
    EXPECT_EQ(extension->height(), std::min(extension->heightForWidth(extension->width()), extension->maximumHeight()));

    InfoModule::setValue(*extension, u".txt"_qs);
    settle();
    EXPECT_FALSE(extension->wordWrap());
    EXPECT_EQ(line.height(), oneLine);
}

TEST_F(InfoPanelTest, ACommentBoxTakenOutBeforeItsShowRanNeverBecomesAWindow)
{
    for (const QString& name : {u"a"_qs, u"b"_qs, u"c.txt"_qs})
        temp.file(u"twice/"_qs + name, "x");
    temp.folder(QStringLiteral("twice/sub"));
    // Each pair is a selection and the one that replaces it before the first has settled: several
    // to one, several to others, several to none, one to several, one to another, and a folder to
    // several.
    const QStringList steps[][2] = {
        {{u"a"_qs, u"b"_qs}, {u"a"_qs}},     {{u"a"_qs, u"b"_qs}, {u"b"_qs, u"c.txt"_qs}},
        {{u"a"_qs, u"b"_qs}, {}},            {{u"a"_qs}, {u"a"_qs, u"b"_qs}},
        {{u"a"_qs}, {u"b"_qs}},              {{u"sub"_qs}, {u"a"_qs, u"c.txt"_qs}},
    };
    // Panel and window are created and shown before the filter is installed, so the main window's
    // own show event isn't recorded.
    select(QStringLiteral("twice"), {});
    // Every window shown while the steps run, however briefly.
    struct ShownWindows : QObject {
        QStringList shown;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The type is checked before the cast, as the filter sees every object of the
            // application's thread. A widget without a parent counts as a window, which is what a
            // comment box shown after being taken out of its card would be.
            if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                shown.append(QString::fromLatin1(watched->metaObject()->className()));
            // The event is only watched and goes on to its receiver.
            return false;
        }
    } windows;
    qApp->installEventFilter(&windows);
    const auto selectionOf = [&](const QStringList& names) {
        QSet<QUrl> selection;
        for (const QString& name : names)
            selection.insert(url(u"twice/"_qs + name));
        return selection;
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step[0].join(u',').toStdString() + " then " + step[1].join(u',').toStdString());
        tab_->setSelection(selectionOf(step[0]));
        // With the pool finished, the answer is already waiting in the event queue, so the single
        // pass below delivers it. A full settle() here would also run what the answer posts and so
        // close the gap this test is about.
        workPool().waitForDone();
        // The facts' answer runs, and what it posts waits.
        QCoreApplication::processEvents();
        tab_->setSelection(selectionOf(step[1]));
        workPool().waitForDone();
        settle();
        // Deferred deletions are not run by a plain processEvents() called outside a running loop,
        // so they are sent by hand to have the discarded widgets gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(windows.shown.isEmpty()) << windows.shown.join(u' ').toStdString();
        // Emptied after each step, so that a window from one step isn't reported again for the
        // next.
        windows.shown.clear();
        reselect(QStringLiteral("twice"), {});
    }
    // The filter is a local object, taken off the application before it goes out of scope.
    qApp->removeEventFilter(&windows);
}

TEST_F(InfoPanelTest, FactsReadForAnEarlierSelectionAreDropped)
{
    for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs})
        ASSERT_TRUE(writeFinderComment(name < u"c"_qs ? u"first pair"_qs : u"second pair"_qs,
                                       temp.file(u"late/"_qs + name, "x")));
    InfoPanel& shown = select(QStringLiteral("late"), {});
    QSignalSpy read(&shown, &InfoPanel::factsRead);
    // Both reads are under way before an answer is taken, unless the first
    // was done by the time it was asked for, and taken then, while current.
    tab_->setSelection({url(u"late/a"_qs), url(u"late/b"_qs)});
    // Mostly 0, or 1 if the first answer was taken at once. It is subtracted below, so both cases
    // give the same result.
    const qsizetype whileFirst = read.count();
    tab_->setSelection({url(u"late/c"_qs), url(u"late/d"_qs)});
    // Both reads have ended after this, and their answers are in the queue together, the outdated
    // one included.
    workPool().waitForDone();
    settle();
    ASSERT_TRUE(spinUntil([&] { return shown.hasFacts(); }));
    // Gives an outdated answer the chance to come in after the current one before the signals are
    // counted.
    settle();
    // Two reads ran but one answer was accepted: starting from 0, a second signal would make this
    // 2.
    EXPECT_EQ(read.count() - whileFirst, 1);
    ASSERT_NE(shown.commentBox(), nullptr);
    EXPECT_EQ(shown.commentBox()->text(), u"second pair"_qs);
}

// Walking from file to file, the last file's facts stay on the kept cards
// while the next file's are read, a moment at most, and take no edit.
TEST_F(InfoPanelTest, TheLastFactsShowAMomentWhileTheNextAreReadAndTakeNoEdit)
{
    const QString one = temp.file(QStringLiteral("walk/one"), "1");
    const QString two = temp.file(QStringLiteral("walk/two"), "22");
    ASSERT_TRUE(setFinderTags({u"Red"_qs}, one));
    InfoPanel& shown = select(QStringLiteral("walk"), {QStringLiteral("one")});
    const QString owner = row(u"Permissions"_qs, u"Owner"_qs);
    ASSERT_FALSE(owner.isEmpty());
    ASSERT_TRUE(shown.tagPicker()->swatch(FinderTag::red).isEnabled());

    // Every thread of the work pool held: the next facts wait.
    HeldWorkPool held;
    tab_->setSelection({url(u"walk/two"_qs)});
    settle();
    // The size is right although the pool is held, so this row doesn't wait for the facts.
    EXPECT_EQ(row(u"Details"_qs, u"Size"_qs), formatBytes(2));
    EXPECT_FALSE(shown.hasFacts());
    EXPECT_EQ(row(u"Permissions"_qs, u"Owner"_qs), owner);
    EXPECT_EQ(shown.tagPicker()->namesText(), u"Red"_qs);
    shown.tagPicker()->swatch(FinderTag::red).click();
    // The tags on view still belong to the first file, so a click now must not start a write,
    // neither to that file nor to the new one.
    EXPECT_FALSE(shown.tagPicker()->isWriting());

    EXPECT_TRUE(spinUntil([&] { return row(u"Permissions"_qs, u"Owner"_qs).isEmpty(); }));
    EXPECT_TRUE(shown.tagPicker()->namesText().isEmpty());
    EXPECT_FALSE(shown.tagPicker()->swatch(FinderTag::red).isEnabled());

    held.release();
    ASSERT_TRUE(spinUntil([&] { return shown.hasFacts(); }));
    // Both files were made by the same user, so the owner comes back with the same name.
    EXPECT_EQ(row(u"Permissions"_qs, u"Owner"_qs), owner);
    EXPECT_EQ(shown.tagPicker()->namesText(), u"No tags"_qs);
    EXPECT_TRUE(shown.tagPicker()->swatch(FinderTag::red).isEnabled());
    // Any write the earlier click might have started has to be finished, or the two checks below
    // could pass too soon.
    workPool().waitForDone();
    EXPECT_EQ(finderTags(one), QStringList{u"Red"_qs});
    EXPECT_TRUE(finderTags(two).isEmpty());
}

// For several items the comment box stays through another selection while
// its shared comment is read, taking no typing, and goes if that is slow.
TEST_F(InfoPanelTest, AnotherSelectionsCommentBoxWaitsWithoutTypingAMomentThenGoes)
{
    for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs})
        ASSERT_TRUE(writeFinderComment(name == u"c"_qs ? u"other"_qs : u"shared"_qs, temp.file(u"many/"_qs + name, "x")));
    InfoPanel& shown = select(QStringLiteral("many"), {QStringLiteral("a"), QStringLiteral("b")});
    const QPointer<CommentBox> box = shown.commentBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"shared"_qs);

    HeldWorkPool held;
    tab_->setSelection({url(u"many/a"_qs), url(u"many/c"_qs)});
    settle();
    EXPECT_EQ(shown.commentBox(), box.data());
    EXPECT_TRUE(box->isVisible());
    // The box gets the focus first, so that the keys are refused by the box and not lost for want
    // of focus.
    box->editor().setFocus();
    QTest::keyClicks(&box->editor(), u"typed"_qs);
    EXPECT_EQ(box->text(), u"shared"_qs);
    EXPECT_FALSE(box->isDirty());
    // The box is hidden and not deleted; the same object is expected to come back once the facts
    // are there.
    EXPECT_TRUE(spinUntil([&] { return !box->isVisible(); }));

    held.release();
    ASSERT_TRUE(spinUntil([&] { return shown.hasFacts(); }));
    settle();
    EXPECT_TRUE(box->isVisible());
    // Differing comments: the box starts empty, and takes typing again.
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(&box->editor(), u"typed"_qs);
    EXPECT_EQ(box->text(), u"typed"_qs);
    EXPECT_TRUE(box->isDirty());
}

TEST_F(InfoPanelTest, AnotherSelectionDiscardsUnsavedEdits)
{
    const QString a = temp.file(QStringLiteral("ed/a"), "a");
    const QString b = temp.file(QStringLiteral("ed/b"), "b");
    temp.file(QStringLiteral("ed/c"), "c");
    ASSERT_TRUE(writeFinderComment(u"of b"_qs, b));
    InfoPanel& shown = select(QStringLiteral("ed"), {QStringLiteral("a")});
    QTest::keyClicks(&shown.commentBox()->editor(), u"draft"_qs);
    // The draft is neither saved nor asked about: the box takes the comment of b and counts as
    // unchanged.
    reselect(QStringLiteral("ed"), {QStringLiteral("b")});
    EXPECT_EQ(shown.commentBox()->text(), u"of b"_qs);
    EXPECT_FALSE(shown.commentBox()->isDirty());
    reselect(QStringLiteral("ed"), {QStringLiteral("a")});
    EXPECT_EQ(shown.commentBox()->text(), QString());
    // The draft is gone from the box and did not reach the file either.
    EXPECT_EQ(readFinderComment(a), QString());

    // The box that served a saves to b alone once b is selected.
    reselect(QStringLiteral("ed"), {QStringLiteral("b")});
    // The box is kept from one file to the next, so this reference stays good for the rest of the
    // test, through the selections of a and c.
    CommentBox& box = *shown.commentBox();
    // With the old text selected, typing replaces "of b" instead of adding to it.
    box.editor().selectAll();
    QTest::keyClicks(&box.editor(), u"new of b"_qs);
    QSignalSpy written(&box, &CommentBox::written);
    box.saveButton().click();
    ASSERT_TRUE(spinUntil([&] { return written.count() == 1; }));
    EXPECT_EQ(readFinderComment(b), u"new of b"_qs);
    EXPECT_EQ(readFinderComment(a), QString());

    // Typed and taken back, the box holds the next file's comment already;
    // what was typed for another file is not there to be undone into it.
    reselect(QStringLiteral("ed"), {QStringLiteral("a")});
    QTest::keyClicks(&box.editor(), u"x"_qs);
    QTest::keyClick(&box.editor(), Qt::Key_Backspace);
    // Neither a nor c has a comment, so the text is empty before and after and setting it changes
    // nothing visible. The undo history has to be dropped even so, or undo would bring the "x"
    // typed for a into the box for c.
    reselect(QStringLiteral("ed"), {QStringLiteral("c")});
    EXPECT_EQ(shown.commentBox()->text(), QString());
    EXPECT_FALSE(shown.commentBox()->editor().document()->isUndoAvailable());
}

} // namespace
} // namespace tarnwick::test
