/*
 * Compares small PDFs, written afresh for each test, page by page, and checks the parts the
 * comparison shows or rests on: rendering a page at a given resolution and the label for a time. A
 * page counts as changed when enough of its pixels differ or when its set of text lines does. No
 * result at all means that a document could not be read, whereas a result without pages means that
 * no difference was found.
 */
#include "search/visual/VisualDiffPages.h"

#include "support/PdfPages.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace tarnwick {
namespace {

using namespace VisualDiff;

using Page = test::PdfPage;

Page page(const QStringList& lines, QColor ink = Qt::black, QRectF mark = {})
{
    return {lines, ink, mark};
}

class VisualDiffPagesTest : public test::TempFolderTest {
protected:
    // A second call with the same name writes the same path again; the table below relies on this
    // for a.pdf and b.pdf.
    QUrl pdf(const QString& name, const QList<Page>& pages)
    {
        test::writePdf(temp / name, pages);
        return QUrl::fromLocalFile(temp / name);
    }
};

TEST_F(VisualDiffPagesTest, OnlyThePagesBothHaveAreComparedAndBothCountsAreGiven)
{
    const QList<Page> three = {page({"One"}), page({"Two"}), page({"Three"})};
    const std::optional<DocumentDiff> diff =
        comparePDFs(pdf("three.pdf", three), pdf("five.pdf", three + QList<Page>{page({"Four"}), page({"Five"})}));
    ASSERT_TRUE(diff);
    // The two extra pages are not listed as differences; they show only in the counts 3 and 5.
    EXPECT_EQ(*diff, (DocumentDiff{{}, 3, 5}));
}

TEST_F(VisualDiffPagesTest, PagesDifferByPixelsOrTextLinesButNotByOrderOrRepeats)
{
    const QColor hidden = Qt::white;  // text that changes no pixel
    // In the first row the page number is 1, no pixel changes, and the text changes are 2: Beta is
    // found only in the first file and Gamma only in the second.
    const struct {
        const char* name;
        Page first;
        Page second;
        std::optional<PageDiff> expected;
    } table[] = {
        {"one line other on each side", page({"Alpha", "Beta"}, hidden), page({"Alpha", "Gamma"}, hidden),
         PageDiff{1, 0, 2}},
        {"lines reordered and repeated", page({"Alpha", "Beta"}, hidden), page({"Beta", "Alpha", "Alpha"}, hidden),
         std::nullopt},
        {"blanks around a line", page({"Alpha"}, hidden), page({"  Alpha\t"}, hidden), std::nullopt},
        {"a speck of under 0.05 %", page({"Alpha"}), page({"Alpha"}, Qt::black, QRectF(150, 100, 2, 2)),
         std::nullopt},
    };
    for (const auto& row : table) {
        const std::optional<DocumentDiff> diff = comparePDFs(pdf("a.pdf", {row.first}), pdf("b.pdf", {row.second}));
        ASSERT_TRUE(diff) << row.name;
        EXPECT_EQ(diff->pages.isEmpty(), !row.expected) << row.name;
        // The check above does not stop the test, so an empty list must be kept away from front().
        if (row.expected && !diff->pages.isEmpty()) {
            EXPECT_EQ(diff->pages.front(), *row.expected) << row.name;
        }
    }
    // The mark has 36 times the area of the speck in the table (12 × 12 against 2 × 2), which
    // takes it over the threshold while the text stays equal.
    const std::optional<DocumentDiff> marked =
        comparePDFs(pdf("a.pdf", {page({"Alpha"})}), pdf("b.pdf", {page({"Alpha"}, Qt::black, QRectF(150, 100, 12, 12))}));
    ASSERT_TRUE(marked);
    ASSERT_EQ(marked->pages.size(), 1);
    EXPECT_GT(marked->pages.front().changedShare, kPageShare);
    EXPECT_EQ(marked->pages.front().textChanges, 0);
}

TEST_F(VisualDiffPagesTest, AFileThatIsNoPdfGivesNothing)
{
    QFile fake(temp / "fake.pdf");
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("no document at all");
    fake.close();
    const QUrl good = pdf("good.pdf", {page({"One"})});
    // The unreadable file is tried on either side: second here, first in the next two calls, where
    // one path does not exist and the other is a folder.
    EXPECT_FALSE(comparePDFs(good, QUrl::fromLocalFile(temp / "fake.pdf")));
    EXPECT_FALSE(comparePDFs(QUrl::fromLocalFile(temp / "missing.pdf"), good));
    EXPECT_FALSE(comparePDFs(QUrl::fromLocalFile(temp.folder("folder.pdf")), good));
}

TEST_F(VisualDiffPagesTest, APageRendersAtItsRoundedSizeOrNotAtAll)
{
    // The document is declared before its page and so outlives it.
    const std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(pdf("page.pdf", {page({"One"})}).toLocalFile());
    ASSERT_TRUE(document);
    const std::unique_ptr<Poppler::Page> first = document->page(0);
    ASSERT_TRUE(first);
    const std::optional<QImage> drawn = render(*first, 96);
    ASSERT_TRUE(drawn);
    // 150 points at 96 dpi are 150 × 96 / 72 = 200 pixels; the width, 266.67 for 200 points, is
    // rounded up.
    EXPECT_EQ(drawn->size(), QSize(267, 200));
    EXPECT_EQ(drawn->pixelColor(190, 140), QColor(Qt::white)) << "on opaque white";
    // 150 points at 0.2 dpi are 0.42 pixels: no picture; at 0.3, one pixel.
    EXPECT_FALSE(render(*first, 0.2));
    // Here 150 points are 0.625 pixels, which rounds to one.
    ASSERT_TRUE(render(*first, 0.3));
    EXPECT_EQ(render(*first, 0.3)->size(), QSize(1, 1));
}

TEST(VisualDiffTimeLabelTest, WholeSecondsAsMinutesAndSeconds)
{
    // Fractions are cut off, not rounded, so 59.9 stays below a minute. Minutes run on past 60
    // without hours: 3725 = 62 × 60 + 5.
    const struct {
        double seconds;
        const char* label;
    } table[] = {{0, "00:00"}, {59.9, "00:59"}, {60, "01:00"}, {3725, "62:05"}};
    for (const auto& row : table)
        EXPECT_EQ(timeLabel(row.seconds), row.label) << row.seconds;
}

TEST(VisualDiffTimeLabelTest, TimesThatAreNoFiniteNumberHaveNoMinutes)
{
    // Neither value can be turned into whole seconds, so a placeholder of the same width is shown.
    EXPECT_EQ(timeLabel(std::numeric_limits<double>::quiet_NaN()), u"--:--");
    EXPECT_EQ(timeLabel(std::numeric_limits<double>::infinity()), u"--:--");
    EXPECT_EQ(timeLabel(3725.9), u"62:05");
}

} // namespace
} // namespace tarnwick
