/*
 * Checks the view that shows PDF and Illustrator files as pages and hands other files to its inner
 * quick look. The fixture writes real PDFs and keeps one view for the whole test, so several calls
 * of open() exercise the change from one file to the next. Loading ends later than setUrl, and
 * open() waits for it; the tests then compare the page count, the page label and the number of
 * reads.
 */
#include "ui/preview/PdfPagesView.h"

#include "platform/files/NativePath.h"
#include "ui/preview/QuickLookPreview.h"

#include "support/EventLoop.h"
#include "support/TempHome.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class PdfPagesViewTest : public TempHomeTest {
protected:
    // A real PDF of that many pages, each saying its number.
    QUrl pdf(const QString& name, int pages)
    {
        const QString path = temp.path() + u'/' + name;
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            // A new QPdfWriter already stands on its first page, so a page is added from the
            // second number on; otherwise the file would have one page too many.
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(100, 200), QString::number(page + 1));
        }
        // Ending the painter completes the PDF, which must happen before its URL is given to a
        // view.
        painter.end();
        return fileURL(path);
    }

    PdfPagesView& view()
    {
        // Made at first use and shown at a fixed size, because drawing and label visibility depend
        // on a visible widget.
        if (!view_) {
            view_ = std::make_unique<PdfPagesView>();
            view_->resize(300, 400);
            view_->show();
        }
        return *view_;
    }

    void open(const std::optional<QUrl>& url)
    {
        PdfPagesView& shown = view();
        shown.setUrl(url);
        // Any state but loading ends the wait, so the caller still has to check whether pages or
        // the quick look came out.
        EXPECT_TRUE(spinUntil([&] { return shown.showing() != PdfPagesView::Showing::loading; }));
    }

    std::unique_ptr<PdfPagesView> view_;
};

TEST_F(PdfPagesViewTest, OnePageHasNoLabelAndTwelveCountFromOne)
{
    open(pdf(u"one.pdf"_qs, 1));
    EXPECT_EQ(view().showing(), PdfPagesView::Showing::pages);
    EXPECT_EQ(view().pageCount(), 1);
    EXPECT_FALSE(view().pageLabel().isVisible());
    EXPECT_TRUE(spinUntil([&] { return view().drawnPages() == 1; }));

    open(pdf(u"twelve.pdf"_qs, 12));
    EXPECT_EQ(view().pageCount(), 12);
    EXPECT_TRUE(view().pageLabel().isVisible());
    EXPECT_EQ(view().pageLabel().text(), u"1 / 12"_qs);
    // Only what is in view is drawn.
    EXPECT_TRUE(spinUntil([&] { return view().drawnPages() >= 1; }));
    // A view 400 high cannot show all twelve pages, so a count of 12 would mean that pages out of
    // view are drawn too.
    EXPECT_LT(view().drawnPages(), 12);
    view().showPage(4);
    EXPECT_EQ(view().currentPage(), 4);
    EXPECT_EQ(view().pageLabel().text(), u"5 / 12"_qs);
}

TEST_F(PdfPagesViewTest, TheExtensionDecidesInAnyCase)
{
    struct Case {
        const char* name;
        bool pages;
    };
    // None of these files exists: the answer comes from the name alone. A name of just "pdf" has
    // no extension and does not count.
    for (const Case& c : {Case{"a.pdf", true}, Case{"B.PDF", true}, Case{"c.Ai", true}, Case{"d.pdfx", false},
                          Case{"pdf", false}})
        EXPECT_EQ(PdfPagesView::showsPages(fileURL(temp.path() + u'/' + QString::fromUtf8(c.name))), c.pages) << c.name;
    open(pdf(u"UPPER.PDF"_qs, 2));
    EXPECT_EQ(view().showing(), PdfPagesView::Showing::pages);
}

TEST_F(PdfPagesViewTest, AnUnreadableIllustratorFileGoesToQuickLook)
{
    const QString path = temp.file(u"broken.ai"_qs, "%!PS-Adobe-3.0\nnot a pdf at all\n");
    open(fileURL(path));
    EXPECT_EQ(view().showing(), PdfPagesView::Showing::quickLook);
    EXPECT_EQ(view().quickLook().url(), std::optional<QUrl>(fileURL(path)));
    EXPECT_FALSE(view().pageLabel().isVisible());
}

TEST_F(PdfPagesViewTest, TheSamePathIsNotReadAgain)
{
    const QUrl url = pdf(u"same.pdf"_qs, 3);
    open(url);
    ASSERT_EQ(view().reads(), 1);
    // Overwrites the same path with five pages; a count that stays at 3 shows that the second open
    // read nothing.
    pdf(u"same.pdf"_qs, 5);
    open(url);
    EXPECT_EQ(view().reads(), 1);
    EXPECT_EQ(view().pageCount(), 3);
}

TEST_F(PdfPagesViewTest, PdfThenPictureThenPdfKeepsOneLabel)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = temp.path() + u"/p.png"_qs;
    ASSERT_TRUE(picture.save(png));
    open(pdf(u"x.pdf"_qs, 12));
    open(fileURL(png));
    EXPECT_EQ(view().showing(), PdfPagesView::Showing::quickLook);
    EXPECT_FALSE(view().pageLabel().isVisible());
    open(pdf(u"y.pdf"_qs, 3));
    // The two PDFs count as reads, while the picture between them went to the quick look without
    // one.
    EXPECT_EQ(view().reads(), 2);
    EXPECT_EQ(view().findChildren<QLabel*>(u"pageLabel"_qs).size(), 1);
    EXPECT_EQ(view().pageLabel().text(), u"1 / 3"_qs);
    // Pages are numbered from zero here and from one in the label, so page 2 reads as "3 / 3".
    view().showPage(2);
    EXPECT_EQ(view().pageLabel().text(), u"3 / 3"_qs);
}

TEST_F(PdfPagesViewTest, NoUrlIsAnEmptyQuickLook)
{
    open(std::nullopt);
    EXPECT_EQ(view().showing(), PdfPagesView::Showing::quickLook);
    EXPECT_FALSE(view().quickLook().url());
}

TEST_F(PdfPagesViewTest, ALateAnswerForAnEarlierFileIsDropped)
{
    const QUrl first = pdf(u"first.pdf"_qs, 12);
    const QUrl second = pdf(u"second.pdf"_qs, 1);
    view().setUrl(first);
    open(second);
    // open() returns once the second file is in, so this leaves time for an answer about the
    // twelve-page file to come late.
    runEventLoop(std::chrono::milliseconds(200));
    EXPECT_EQ(view().pageCount(), 1);
    EXPECT_EQ(view().url(), std::optional<QUrl>(second));
}

} // namespace
} // namespace tarnwick::test
