/*
 * Tests the sheet that compares two files, from its texts, colours and columns to the ways it
 * ends. Its content index is 0 while comparing, 1 after a failure and 2 with a result. open()
 * writes the files and openFiles() builds the sheet directly in the window, while two tests get it
 * from SheetRouter and the application state. The closing tests hold a block of a.bin in mid-read
 * and count the calls to show that the comparison stops.
 */
#include "ui/compare/CompareFilesSheet.h"

#include "core/panes/SheetKind.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "ui/PaneFixture.h"
#include "ui/compare/CompareFilesModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"

#include <QLabel>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

class CompareFilesSheetTest : public test::PaneWidgetTest {
protected:
    // Dismissals are only counted, so a closed sheet stays alive and can still be examined.
    // Without margins the window's size is exactly the sheet's.
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    }

    CompareFilesSheet& open(const QByteArray& left, const QByteArray& right, bool wait = true)
    {
        temp.file(u"a.bin"_s, left);
        temp.file(u"b.bin"_s, right);
        return openFiles(wait);
    }
    // Separate from open() so that a test can leave a file out, or place a hold after writing the
    // files and before the sheet starts to read them.
    CompareFilesSheet& openFiles(bool wait = true)
    {
        sheet = new CompareFilesSheet(state(), url(u"a.bin"_s), url(u"b.bin"_s), &window);
        window.layout()->addWidget(sheet);
        showWindow(CompareFilesSheet::kWidth, CompareFilesSheet::kHeight);
        if (wait) {
            EXPECT_TRUE(test::spinUntil([this] { return !sheet->model().running(); }));
        }
        settle();
        return *sheet;
    }

    // Owned by the window as its child. A test that wants a second sheet deletes the first itself.
    CompareFilesSheet* sheet = nullptr;
    int dismissed = 0;
};

TEST_F(CompareFilesSheetTest, IdenticalFilesSayItWithTheCheckMark)
{
    CompareFilesSheet& view = open("same", "same");
    EXPECT_EQ(view.title().text(), u"Compare by Content"_s);
    EXPECT_EQ(view.contentIndex(), 2);
    EXPECT_EQ(view.summary().text(), u"Files are identical."_s);
    EXPECT_EQ(view.summarySymbol().symbol(), u"checkmark.circle.fill"_s);
    EXPECT_EQ(view.summary().ink(), Theme::accent());
    EXPECT_TRUE(view.sampleRows().isEmpty());
    EXPECT_FALSE(view.sharedNote().isVisibleTo(&view));
}

TEST_F(CompareFilesSheetTest, SamplesListTheirBytesWithTheDifferingOnesInDanger)
{
    QByteArray left(40, 'a');
    QByteArray right = left;
    right[2] = 'Z';
    CompareFilesSheet& view = open(left, right);
    EXPECT_EQ(view.summary().text(), u"First difference at offset 00000002 (2) · 1 byte differ in the shared part"_s);
    EXPECT_EQ(view.summarySymbol().symbol(), u"xmark.circle.fill"_s);
    EXPECT_EQ(view.summary().ink(), Theme::danger());
    ASSERT_EQ(view.sampleRows().size(), 1);
    // The flags run parallel to the bytes, one for each. The colours are passed in, so this result
    // does not depend on the appearance: 'Z' is 5A and bold in red, 'a' is 61 and stays plain.
    const QString markup = CompareFilesSheet::byteMarkup(QByteArray("aZa"), {false, true, false}, Qt::black, Qt::red);
    EXPECT_TRUE(markup.contains(u"<b style=\"color:#ff0000\">5A</b>"_s)) << markup.toStdString();
    EXPECT_TRUE(markup.contains(u"61 "_s));
    EXPECT_FALSE(view.footnote().isVisibleTo(&view));
    // The sheet's rows mark the differing byte in the danger colour, bold.
    const QList<QLabel*> texts = view.sampleRows().first()->findChildren<QLabel*>();
    // A row holds several labels, and only the one for the right file contains 5A, so one match is
    // enough.
    const bool marked = std::any_of(texts.cbegin(), texts.cend(), [](const QLabel* text) {
        return text->text().contains(u"<b style=\"color:%1\">5A</b>"_s.arg(Theme::danger().name()));
    });
    EXPECT_TRUE(marked);
}

// Sixteen bold bytes are the widest a line gets: A's must end clear of B's,
// B's must start under the "B" heading, and both fit in the sheet.
TEST_F(CompareFilesSheetTest, AFullLineOfBoldBytesEndsClearOfTheNextColumn)
{
    // All 16 pairs differ, so both lines are bold throughout, and 16 bytes exactly fill one
    // sample.
    CompareFilesSheet& view = open(QByteArray(16, 'a'), QByteArray(16, 'b'));
    ASSERT_EQ(view.sampleRows().size(), 1);
    QWidget* row = view.sampleRows().first();
    QList<QLabel*> hex;
    // The byte labels are known by their markup, which opens with a span; other labels of the row,
    // such as plain text, are passed over.
    for (QLabel* text : row->findChildren<QLabel*>())
        if (text->text().startsWith(u"<span"_s))
            hex.append(text);
    ASSERT_EQ(hex.size(), 2);
    // Positions are taken in the sheet's coordinates, because x() counts from each widget's own
    // parent and could not be compared between the row and the headings.
    const auto left = [&](const QWidget* widget) { return widget->mapTo(&view, QPoint(0, 0)).x(); };
    // The order of findChildren is not the order on screen; after sorting by position, hex[0] is
    // A's column and hex[1] B's.
    std::sort(hex.begin(), hex.end(), [&](const QLabel* a, const QLabel* b) { return left(a) < left(b); });
    // The size hint tells how much room the text needs. The label's actual width could be smaller
    // and would hide an overlap.
    const int aEnds = left(hex[0]) + hex[0]->sizeHint().width();
    EXPECT_GE(left(hex[1]) - aEnds, 8) << "A's last byte runs into B's first";
    EXPECT_LE(left(hex[1]) + hex[1]->sizeHint().width(), view.width()) << "B's bytes run out of the sheet";

    const ThemeText* headingB = nullptr;
    // The headings are direct children of the widget two levels above the row; searching deeper
    // could find another text that reads "B".
    for (const ThemeText* text : row->parentWidget()->parentWidget()->findChildren<ThemeText*>(Qt::FindDirectChildrenOnly))
        if (text->text() == u"B"_s)
            headingB = text;
    ASSERT_TRUE(headingB);
    EXPECT_EQ(left(headingB), left(hex[1])) << "the B heading stands apart from its column";
}

// The appearance can change while the sheet is open: its bytes take the
// new text colour, else light-mode ink stays on the dark sheet.
TEST_F(CompareFilesSheetTest, TheBytesFollowAChangeOfAppearance)
{
    const bool wasDark = Theme::isDark();
    // Starting in light makes both steps of the loop real changes: first to dark, then back to
    // light.
    Theme::setDark(false);
    QByteArray right(4, 'a');
    right[1] = 'b';
    CompareFilesSheet& view = open(QByteArray(4, 'a'), right);
    ASSERT_EQ(view.sampleRows().size(), 1);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::setDark(dark);
        // The sheet is not rebuilt or compared again; this signal alone has to make the existing
        // labels write their markup anew.
        Q_EMIT ThemeNotifier::shared().didChange();
        settle();
        int hex = 0;
        for (const QLabel* text : view.sampleRows().first()->findChildren<QLabel*>()) {
            if (!text->text().startsWith(u"<span"_s))
                continue;
            ++hex;
            // Picked by hand from the pair of inks, so a label left with the other appearance's
            // colour fails the check.
            const QColor ink = dark ? Theme::text().dark : Theme::text().light;
            EXPECT_TRUE(text->text().startsWith(u"<span style=\"color:%1\">"_s.arg(ink.name()))) << text->text().toStdString();
        }
        // Both byte labels must have been met; otherwise a row without any would pass the loop
        // unchecked.
        EXPECT_EQ(hex, 2);
    }
    Theme::setDark(wasDark);
    Q_EMIT ThemeNotifier::shared().didChange();
}

TEST_F(CompareFilesSheetTest, APrefixShowsTheSharedPartNoteUnderTheSummary)
{
    CompareFilesSheet& view = open("0123456789", "0123456789AB");
    EXPECT_EQ(view.summary().text(), u"sizes differ: 10 B vs 12 B"_s);
    EXPECT_TRUE(view.sharedNote().isVisibleTo(&view));
    EXPECT_EQ(view.sharedNote().text(), u"The shared part is identical; the longer file simply continues."_s);
    EXPECT_GT(view.sharedNote().y(), view.summary().y());
    // The upper limit catches a note that is below the summary but pushed down towards the far end
    // of the sheet.
    EXPECT_LT(view.sharedNote().y() - view.summary().y(), 60) << "directly below the summary";
}

TEST_F(CompareFilesSheetTest, EightSamplesBringTheFootnote)
{
    // Each window moves on by 12 bytes, so 120 differing bytes would need more than eight samples
    // and the list is cut.
    QByteArray left(120, 'a');
    QByteArray right(120, 'b');
    CompareFilesSheet& view = open(left, right);
    EXPECT_EQ(view.sampleRows().size(), 8);
    EXPECT_TRUE(view.footnote().isVisibleTo(&view));
    EXPECT_EQ(view.footnote().text(), u"Only the first 8 differences are shown."_s);
}

TEST_F(CompareFilesSheetTest, AMissingFileShowsCouldNotCompareWithTheReason)
{
    temp.file(u"a.bin"_s, "here");
    // Opened without writing b.bin. The run still ends, with an error, so the usual wait works.
    CompareFilesSheet& view = openFiles();
    EXPECT_EQ(view.contentIndex(), 1);
    EXPECT_EQ(view.failure().title().text(), u"Could not compare"_s);
    EXPECT_TRUE(view.failure().description().text().contains(u"No such file or directory"_s));
}

TEST_F(CompareFilesSheetTest, ClosingTheSheetStopsItsComparison)
{
    // Four blocks for each file, so a reading that went on would make calls well beyond the
    // second.
    temp.file(u"a.bin"_s, QByteArray(4 * kMiB, 'x'));
    temp.file(u"b.bin"_s, QByteArray(4 * kMiB, 'x'));
    {
        test::HeldCall held(FileSystemFaults::Call::windowRead, temp / u"a.bin"_s, 2);
        CompareFilesSheet& view = openFiles(false);
        EXPECT_EQ(view.contentIndex(), 0) << "comparing from the first frame";
        const QList<ThemeText*> texts = view.findChildren<ThemeText*>();
        for (const QString& name : {u"a.bin"_s, u"b.bin"_s})
            EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [&](const ThemeText* text) { return text->text() == name; }))
                << "the chip of " << name.toStdString() << " shows while comparing";
        ASSERT_TRUE(held.waitEntered());
        // The dismiss action only counts, so the sheet is still alive after the click; the stop
        // comes from the close button and not from the sheet's destruction.
        QTest::mouseClick(&view.closeButton(), Qt::LeftButton);
        EXPECT_EQ(dismissed, 1);
        held.release();
        // Waits for the worker threads to run dry, so that no late read can still raise the count
        // checked next.
        ASSERT_TRUE(workPool().waitForDone(30000));
        EXPECT_EQ(held.calls(), 2) << "the reading ended after the block under way";
    }
    // The closed sheet is still in the window's layout and has to make room for the one built by
    // the router.
    delete sheet;
    // The window's sheet going away (Escape, another sheet) stops it too.
    defaults.set(u"toolsAsTabs"_s, false);
    // The pair goes in before the sheet is asked for, because the router builds the sheet from it.
    state().setComparePair({{url(u"a.bin"_s), url(u"b.bin"_s)}});
    state().setSheet(SheetKind::compareFiles);
    // With tools set to open as sheets, the state must now name this one; clearing it further down
    // is the event under test.
    ASSERT_EQ(state().sheet(), SheetKind(SheetKind::compareFiles));
    // A new hold counts from zero again, and it is placed before the sheet exists so that its
    // first block is caught.
    test::HeldCall held(FileSystemFaults::Call::windowRead, temp / u"a.bin"_s, 2);
    sheet = static_cast<CompareFilesSheet*>(SheetRouter::sheetContent(SheetKind::compareFiles, state()));
    ASSERT_TRUE(sheet);
    // The router returns a widget without a parent here, so the window takes it over.
    sheet->setParent(&window);
    window.layout()->addWidget(sheet);
    sheet->show();
    ASSERT_TRUE(held.waitEntered());
    // Nothing in the test deletes or closes the widget at this point; clearing the sheet in the
    // state is all that tells the comparison to stop.
    state().setSheet(std::nullopt);
    held.release();
    ASSERT_TRUE(workPool().waitForDone(30000));
    EXPECT_EQ(held.calls(), 2);
}

TEST_F(CompareFilesSheetTest, TheRouterBuildsTheSheetOnlyForAPair)
{
    temp.file(u"a.bin"_s, "a");
    temp.file(u"b.bin"_s, "b");
    EXPECT_TRUE(ToolViews::available(SheetKind::compareFiles));
    EXPECT_TRUE(ToolViews::available(SheetKind::compare));
    // Without a pair there is nothing to compare and the router returns null, although the kind
    // counts as available.
    state().setComparePair(std::nullopt);
    EXPECT_EQ(SheetRouter::sheetContent(SheetKind::compareFiles, state()), nullptr);
    state().setComparePair({{url(u"a.bin"_s), url(u"b.bin"_s)}});
    // The built widget has no parent, so the test owns it and frees it at its end.
    std::unique_ptr<QWidget> built(SheetRouter::sheetContent(SheetKind::compareFiles, state()));
    auto* files = dynamic_cast<CompareFilesSheet*>(built.get());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->model().left(), url(u"a.bin"_s));
    EXPECT_EQ(files->model().right(), url(u"b.bin"_s));
}

TEST_F(CompareFilesSheetTest, ReturnClosesTheSheet)
{
    CompareFilesSheet& view = open("a", "a");
    window.activateWindow();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    // Exactly one dismissal: a key handled both by the sheet and by its button would count two.
    EXPECT_EQ(dismissed, 1);
}

} // namespace
} // namespace tarnwick
