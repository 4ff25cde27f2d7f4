/*
 * Opens three tool pages as tabs of the main window and measures their laid-out widgets, once in
 * the light and once in the dark appearance. Each test writes its files under the temp folder,
 * opens a tool tab through state().toolTabs() and waits in shownPage() for the page, since
 * geometry read before the layout has settled means nothing. The two footer tests then hand the
 * footer to cutTexts() and expect an empty list, so a failure prints a sentence for each fault
 * found. The compare test works out by hand how much of its list lies in sight above the footer.
 */
#include "MainWindowFixture.h"

#include "media/compress/CompressSheetModel.h"
#include "ui/compress/CompressDeck.h"
#include "ui/compress/CompressResultsSummary.h"
#include "ui/compress/CompressRunFooter.h"
#include "state/tools/ToolTabs.h"
#include "support/ControlAudit.h"
#include "support/EventLoop.h"
#include "ui/compare/CompareEntryList.h"
#include "ui/compare/CompareFolderModel.h"
#include "ui/compare/ComparePage.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/ThemeText.h"
#include "ui/rename/BatchRenamePage.h"

#include <QBuffer>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Three tool pages in a pane of the main window at its first size
// (1280 × 780), in both appearances: what they show first must be in
// sight and whole.
class ToolLayoutAtFirstSizeTest : public test::MainWindowTest, public testing::WithParamInterface<AppearanceMode> {
protected:
    // The base SetUp runs first, as main is used right after it. The size is asserted because the
    // pages are measured at this window size alone.
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        appear(GetParam());
        ASSERT_EQ(main->size(), MainWindow::kDefaultSize);
    }

    template <typename Page>
    Page* shownPage()
    {
        // Skips pages that exist but are hidden; of several visible ones the last found wins. The
        // wait uses EXPECT because a function that returns a value can't hold a fatal ASSERT. If
        // it fails the result is null, so callers assert on it before use.
        Page* found = nullptr;
        EXPECT_TRUE(test::spinUntil([&] {
            for (Page* page : main->findChildren<Page*>())
                if (page->isVisible())
                    found = page;
            return found != nullptr;
        }));
        settle();
        return found;
    }

    // The cut texts the page's footer holds, one sentence each.
    static QStringList cutTexts(QWidget& footer)
    {
        QStringList cuts;
        // The audit reports other faults too, and only the two about cut text are kept. They are
        // picked by their wording, so these phrases must stay in step with the sentences
        // auditControls() writes.
        for (const QString& fault : test::auditControls(footer))
            if (fault.contains(u" is cut to "_s) || fault.contains(u" runs past "_s))
                cuts.append(fault);
        // A wrapping text is judged by height at the width it really has: one that needs 32 points
        // at that width but is 16 high gives “shows 16 of the 32 points it needs”. isVisibleTo()
        // leaves out texts hidden inside the footer.
        for (ThemeText* text : footer.findChildren<ThemeText*>()) {
            if (text->isVisibleTo(&footer) && text->hasHeightForWidth()
                && text->height() < text->heightForWidth(text->width()))
                cuts.append(u"“%1” shows %2 of the %3 points it needs"_s.arg(text->text())
                                .arg(text->height())
                                .arg(text->heightForWidth(text->width())));
            // A text that doesn't wrap can only lose width, so it is held against its size hint
            // instead.
            if (text->isVisibleTo(&footer) && !text->hasHeightForWidth() && text->width() < text->sizeHint().width())
                cuts.append(u"“%1” is squeezed to %2 of %3 points"_s.arg(text->text())
                                .arg(text->width())
                                .arg(text->sizeHint().width()));
        }
        return cuts;
    }

    static QUrl jpeg(const QString& path, int side)
    {
        // The colours change from pixel to pixel, as (1, 2) gives red 5, green 3 and blue 6, so at
        // quality 95 the file comes out far larger than a plain picture would. The QFile closes on
        // return, which puts the bytes on disk before the caller uses the URL.
        QImage picture(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.setPixel(x, y, qRgb((x * 3 + y) % 256, (x ^ y) % 256, (y * 3) % 256));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "jpeg", 95);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }
};

TEST_P(ToolLayoutAtFirstSizeTest, CompareFoldersShowsItsResultsWithoutScrolling)
{
    for (int index = 1; index <= 12; ++index)
        temp.file(u"Left/only here %1.txt"_s.arg(index), "left");
    state().setActiveSide(PaneSide::left);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::compare));
    ComparePage* page = shownPage<ComparePage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return page->model().compared() && page->rows().rowCount() >= 12; }));
    settle();
    QWidget* viewport = page->deck().scrollArea().viewport();
    // The list's place in the viewport moves with the scroll bar, so the sums below hold for the
    // unscrolled page only.
    ASSERT_EQ(page->deck().scrollArea().verticalScrollBar()->value(), 0);
    // The footer lies over the bottom of the scrolling cards.
    QRect view = viewport->rect();
    QWidget* footer = page->deck().footer();
    ASSERT_NE(footer, nullptr);
    // Goes through global coordinates to bring the footer's top into the viewport's own. A QRect's
    // bottom row belongs to it, hence the 1: a footer starting at 500 leaves rows 0 to 499, a
    // height of 500.
    view.setBottom(viewport->mapFromGlobal(footer->mapToGlobal(QPoint(0, 0))).y() - 1);
    const QRect list(page->list().mapTo(viewport, QPoint(0, 0)), page->list().size());
    // A list that starts below the view gives an empty rectangle of height 0, which fails the last
    // check.
    const QRect inSight = list.intersected(view);
    // The hint is -1 while the model has no rows, which would let the comparison below pass for
    // nothing; the assertion stops that.
    const int row = page->list().sizeHintForRow(0);
    ASSERT_GT(row, 0);
    // In a pane beside the inspector the page is compact: the rows, two
    // lines each, start under the two folder cards.
    EXPECT_GE(inSight.height(), 3 * row) << "the list starts " << list.top() << " points down a view "
                                         << view.height() << " high";
}

TEST_P(ToolLayoutAtFirstSizeTest, BatchRenamesFooterShowsItsHintWhole)
{
    QList<QUrl> files;
    // The number is padded to four digits, so 7 gives IMG_0007.jpg.
    for (int index = 1; index <= 69; ++index)
        files.append(QUrl::fromLocalFile(temp.file(u"Left/IMG_%1.jpg"_s.arg(index, 4, 10, QChar(u'0')), "x")));
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::batchRename, files));
    BatchRenamePage* page = shownPage<BatchRenamePage>();
    ASSERT_NE(page, nullptr);
    QWidget* footer = page->deck().footer();
    ASSERT_NE(footer, nullptr);
    ThemeText* hint = nullptr;
    for (ThemeText* text : footer->findChildren<ThemeText*>())
        if (text->text() == u"Preview before applying"_s)
            hint = text;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    // With a line spacing of 16 the hint may be 34 points high: two lines and 2 points to spare.
    EXPECT_LE(hint->height(), 2 * QFontMetrics(hint->styledFont()).lineSpacing() + 2) << "at most two lines";
    EXPECT_EQ(cutTexts(*footer), QStringList());
}

TEST_P(ToolLayoutAtFirstSizeTest, ReduceFileSizeSpellsItsTallyOutWhole)
{
    // Two real pictures and a text with a picture's name, which make up the “2 done · 1 failed”
    // expected at the end.
    const QList<QUrl> files{jpeg(temp / u"Left/beach.jpg"_s, 320), jpeg(temp / u"Left/dunes.jpg"_s, 320),
                            QUrl::fromLocalFile(temp.file(u"Left/broken.jpg"_s, "not a picture"))};
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::compress, files));
    CompressDeck* page = shownPage<CompressDeck>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return page->footer().mainButton().actionEnabled(); }));
    QTest::mouseClick(&page->footer().mainButton(), Qt::LeftButton);
    // Waits for the start and then for the end. The job isn't running before the click takes
    // effect either, so the second wait alone could pass too early.
    ASSERT_TRUE(test::spinUntil([&] { return page->sheet().job().running(); }));
    ASSERT_TRUE(test::spinUntil([&] { return !page->sheet().job().running(); }));
    settle();
    CompressResultsSummary& results = page->footer().results();
    ASSERT_TRUE(results.isVisible());
    EXPECT_EQ(results.tallyText().text(), u"2 done · 1 failed"_s);
    EXPECT_EQ(cutTexts(page->footer()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Appearances, ToolLayoutAtFirstSizeTest,
                         testing::Values(AppearanceMode::light, AppearanceMode::dark),
                         [](const testing::TestParamInfo<AppearanceMode>& info) {
                             return info.param == AppearanceMode::light ? "light" : "dark";
                         });

} // namespace
} // namespace tarnwick
