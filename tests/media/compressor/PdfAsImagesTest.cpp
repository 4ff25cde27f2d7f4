/*
 * Exercises the reduction of a PDF to page pictures, from the search for a rung down to the
 * drawing of a single page. The search tests hand reducePDFAsImages a writer that makes files of
 * set sizes, so the rungs tried can be compared with a list. Others let it draw real pages and
 * read the result back through Poppler. Rungs run from 0, the heaviest, to 9, the lightest. After
 * a refusal or a cancel, the folder is listed to show that no working file stayed behind. Three
 * tests need the qpdf program to prepare their sources.
 */
#include "media/compressor/PdfAsImages.h"

#include "core/files/FileFormatting.h"
#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/PageImages.h"
#include "platform/files/NativePath.h"
#include "media/compressor/PhotoPDF.h"
#include "media/compressor/CompressFailure.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// GoogleTest builds a new fixture for each test, so a raised cancel flag never reaches the next
// one. Within one test the recorded rungs pile up and have to be cleared by hand.
class PdfAsImagesTest : public test::TempFolderTest {
protected:
    QString photoPDF(const QString& name, int pages = 2, QPageSize size = QPageSize(QPageSize::A4))
    {
        const QString path = temp / name;
        test::writePhotoPDF(path, pages, size);
        return path;
    }

    // A writer that answers the size of a table, by rung, writing that many
    // bytes, and remembers the rungs asked for.
    PageRungWriter sizes(QList<qint64> byRung)
    {
        // The table is captured by value and so lives on after sizes returns, but this is a bare
        // pointer: the writer must not outlive the fixture.
        return [this, byRung](const Poppler::Document&, int rung, const QByteArray& path, const QUrl&, const QString&,
                              const CancelFlag*) {
            written.append(rung);
            QFile file(QFile::decodeName(path));
            // A failing ASSERT would return without a value, which a lambda that returns a size
            // cannot do, hence EXPECT.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(byRung[rung], '%'));
            return byRung[rung];
        };
    }

    QStringList entries() const
    {
        // Hidden entries are listed too, so a working file whose name starts with a dot would show
        // up as a leftover.
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    CancelFlag cancel;
    QList<int> written;
};

// Sizes falling by 5 % of the source a rung, from 90 % at rung 0.
QList<qint64> falling(qint64 before)
{
    QList<qint64> made;
    // Rung 4 comes to 70 % of the source and rung 9 to 45 %. The sizes fall without a break, which
    // a search by halves relies on.
    for (int rung = 0; rung < 10; ++rung)
        made.append(qint64(double(before) * (0.9 - 0.05 * rung)));
    return made;
}

TEST_F(PdfAsImagesTest, TheRungsAreSearchedByHalvesAndTheBestFitKept)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    const QList<qint64> table = falling(before);
    struct Case {
        qint64 target;
        QList<int> written;
        int dpi;
        QString jpeg;
        bool hit;
    };
    // The search starts at rung 4, the middle of 0 to 9, then goes to lower rungs after a fit and
    // to higher ones after a miss. With table[0] as the target, 4, 1 and 0 all fit. With table[4],
    // 4 fits and 1, 2 and 3 miss. With table[9] - 1 even rung 9 misses; it is kept all the same,
    // with hitTarget false.
    for (const Case& c : {Case{table[0], {4, 1, 0}, 300, u"90"_s, true},
                          // Rung 3 was written last and does not fit: 4 again.
                          Case{table[4], {4, 1, 2, 3, 4}, 150, u"72"_s, true},
                          Case{table[9] - 1, {4, 7, 8, 9}, 72, u"45"_s, false}}) {
        written.clear();
        const Outcome outcome = reducePDFAsImages(fileURL(source), c.target, std::nullopt, cancel, sizes(table));
        EXPECT_EQ(written, c.written) << c.dpi;
        EXPECT_EQ(outcome.note,
                  u"pages as images, %1 dpi, JPEG %2% · text is no longer selectable"_s.arg(c.dpi).arg(c.jpeg));
        EXPECT_EQ(outcome.hitTarget, c.hit);
        EXPECT_EQ(outcome.before, before);
        EXPECT_EQ(outcome.after, fileSize(outcome.url));
        EXPECT_EQ(outcome.url, fileURL(temp / u"report (compressed).pdf"_s));
        EXPECT_EQ(entries(), (QStringList{u"report (compressed).pdf"_s, u"report.pdf"_s}));
        // Left in place, this file would push the next case's result to the name with a 2.
        QFile::remove(temp / u"report (compressed).pdf"_s);
    }
}

TEST_F(PdfAsImagesTest, AResultNoSmallerThanTheSourceIsRefusedAndLeavesNothing)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    // Each rung weighs exactly as much as the source, so this also shows that an equal size counts
    // as no gain.
    const QList<qint64> table(10, before);
    const std::optional<CompressError> error =
        test::compressFailure([&] { reducePDFAsImages(fileURL(source), 1000, std::nullopt, cancel, sizes(table)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), u"report.pdf: even as pictures at 72 dpi the pages come out "_s + formatBytes(before)
                                    + u" — not smaller than the original "_s + formatBytes(before)
                                    + u". The file is already as light as a preview can be."_s);
    EXPECT_EQ(entries(), QStringList{u"report.pdf"_s});
}

TEST_F(PdfAsImagesTest, ARealReductionKeepsThePagesAndTheirSizeAsPicturesOnly)
{
    const QString source = photoPDF(u"report.pdf"_s);
    temp.file(u"report (compressed).pdf"_s, "someone else's");
    const qint64 before = fileSize(fileURL(source));
    // No writer is passed, so the pages are really drawn and encoded.
    const Outcome outcome = reducePDFAsImages(fileURL(source), before / 3, std::nullopt, cancel);
    EXPECT_EQ(outcome.url, fileURL(temp / u"report (compressed) 2.pdf"_s));
    EXPECT_LT(outcome.after, before);
    EXPECT_EQ(outcome.after, fileSize(outcome.url));
    // The real size is not known beforehand, so the flag is checked against the measured size and
    // not against a fixed answer.
    EXPECT_EQ(outcome.hitTarget, outcome.after <= before / 3);

    const std::unique_ptr<Poppler::Document> original = test::openPDFFile(source);
    const std::unique_ptr<Poppler::Document> copy = test::openPDFFile(localPath(outcome.url));
    ASSERT_TRUE(original && copy);
    ASSERT_EQ(copy->numPages(), 2);
    for (int index = 0; index < 2; ++index) {
        const std::unique_ptr<Poppler::Page> page = copy->page(index);
        EXPECT_NEAR(page->pageSizeF().width(), original->page(index)->pageSizeF().width(), 0.01);
        EXPECT_NEAR(page->pageSizeF().height(), original->page(index)->pageSizeF().height(), 0.01);
        // An empty rectangle asks Poppler for the text of the whole page. Finding the words in the
        // original first gives the blank answer from the copy its meaning.
        EXPECT_TRUE(original->page(index)->text(QRectF()).contains(u"says hello"_s));
        EXPECT_EQ(page->text(QRectF()).trimmed(), QString()) << "the text is a picture now";
    }
    QFile kept(temp / u"report (compressed).pdf"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "someone else's");
}

TEST_F(PdfAsImagesTest, ATurnedPageComesOutInItsShownSize)
{
    const QString upright = photoPDF(u"upright.pdf"_s, 1);
    const QString turned = temp / u"turned.pdf"_s;
    QProcess qpdf;
    // qpdf turns page 1 through its rotation entry and leaves the drawn content as it was.
    qpdf.start(u"qpdf"_s, {u"--rotate=+90:1"_s, upright, turned});
    ASSERT_TRUE(qpdf.waitForFinished(30'000) && qpdf.exitCode() == 0) << "the tests need the qpdf program";
    const std::unique_ptr<Poppler::Document> document = test::openPDFFile(turned);
    ASSERT_TRUE(document);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    const QSizeF portrait = test::openPDFFile(upright)->page(0)->pageSizeF();
    ASSERT_LT(portrait.width(), portrait.height());
    const std::optional<PagePicture> picture = pageAsJPEG(*page, 72, 0.8);
    ASSERT_TRUE(picture);
    // Turned a quarter, the portrait page is shown landscape.
    EXPECT_EQ(picture->points, portrait.transposed());
    EXPECT_GT(picture->pixels.width(), picture->pixels.height());

    const QByteArray out = nativePath(temp / u"pages.pdf"_s);
    writePagesAsImages(*document, 9, out, fileURL(temp.path()), u"turned.pdf"_s, nullptr);
    const std::unique_ptr<Poppler::Document> written = test::openPDFFile(QFile::decodeName(out));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->page(0)->pageSizeF(), portrait.transposed());
    // Portrait means here that the page carries no rotation. The pixels are already turned, so a
    // rotation kept beside them would turn the page twice.
    EXPECT_EQ(written->page(0)->orientation(), Poppler::Page::Portrait) << "the turn is drawn, not carried";
}

TEST_F(PdfAsImagesTest, AHugePageIsDrawnWithinFortyMegapixelsAtItsFullSize)
{
    QPdfWriter writer(temp / u"poster.pdf"_s);
    writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Inch));
    // At 72 dots per inch a painter unit is one point, so 100 inches make 7200 points a side.
    writer.setResolution(72);
    {
        // The PDF is completed when the painter ends, so the inner block has to close before the
        // file is opened.
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 3600, 3600), Qt::darkBlue);
    }
    const std::unique_ptr<Poppler::Document> document = test::openPDFFile(temp / u"poster.pdf"_s);
    ASSERT_TRUE(document);
    // At 300 dpi this page would be 30000 pixels a side, or 900 megapixels, so the limit has to
    // lower the resolution.
    const std::optional<PagePicture> picture = pageAsJPEG(*document->page(0), 300, 0.9);
    ASSERT_TRUE(picture);
    EXPECT_LE(qint64(picture->pixels.width()) * picture->pixels.height(), kMostPagePixels);
    // The lower bound catches a picture shrunk much further than the limit asks.
    EXPECT_GT(qint64(picture->pixels.width()) * picture->pixels.height(), kMostPagePixels * 9 / 10);
    EXPECT_NEAR(picture->points.width(), 7200, 0.5);
    EXPECT_NEAR(picture->points.height(), 7200, 0.5);
}

TEST_F(PdfAsImagesTest, ACancelWhileARungIsWrittenLeavesNothing)
{
    const QString source = photoPDF(u"report.pdf"_s, 3);
    int calls = 0;
    const PageRungWriter cancelling = [&](const Poppler::Document& document, int rung, const QByteArray& path,
                                          const QUrl& folder, const QString& name, const CancelFlag* flag) {
        // The second rung is stopped after the first has left its file.
        if (++calls == 2)
            cancel.cancel();
        // The real writer gets the flag already raised on the second call, and the search must not
        // go on to a third rung.
        return writePagesAsImages(document, rung, path, folder, name, flag);
    };
    const std::optional<CompressError> error =
        test::compressFailure([&] { reducePDFAsImages(fileURL(source), 1000, std::nullopt, cancel, cancelling); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(entries(), QStringList{u"report.pdf"_s});
}

TEST_F(PdfAsImagesTest, TheOpeningRefusesWhatItCannotReduce)
{
    // The header looks right, so a check of the first bytes alone would let this file pass.
    temp.file(u"junk.pdf"_s, "%PDF-1.4 not really");
    const QString open = photoPDF(u"open.pdf"_s, 1);
    const QString locked = temp / u"locked.pdf"_s;
    QProcess qpdf;
    qpdf.start(u"qpdf"_s, {u"--encrypt"_s, u"user"_s, u"owner"_s, u"256"_s, u"--"_s, open, locked});
    ASSERT_TRUE(qpdf.waitForFinished(30'000) && qpdf.exitCode() == 0);
    struct Case {
        QString file;
        std::optional<QUrl> destination;
        QString message;
    };
    for (const Case& c :
         {Case{u"junk.pdf"_s, std::nullopt, u"Cannot read junk.pdf."_s},
          Case{u"locked.pdf"_s, std::nullopt,
               u"locked.pdf: the PDF is password-protected — open it in a PDF viewer, export it without a password "
               "and try again."_s},
          Case{u"open.pdf"_s, fileURL(temp / u"Gone"_s),
               u"open.pdf: Tarnwick couldn’t save into “Gone” — the folder is missing or read-only. Choose another "
               "destination."_s}}) {
        // One byte a rung would fit the target at once, so a refusal that came too late would
        // leave a rung in written. It stays empty, which shows that all three cases fail before a
        // page is written.
        const std::optional<CompressError> error = test::compressFailure(
            [&] { reducePDFAsImages(fileURL(temp / c.file), 1000, c.destination, cancel, sizes(QList<qint64>(10, 1))); });
        ASSERT_TRUE(error) << c.file.toStdString();
        EXPECT_EQ(error->message(), c.message);
    }
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(PdfAsImagesTest, AnOwnerPasswordAloneDoesNotStopTheReduction)
{
    const QString open = photoPDF(u"open.pdf"_s, 1);
    const QString owned = temp / u"owned.pdf"_s;
    QProcess qpdf;
    qpdf.start(u"qpdf"_s, {u"--encrypt"_s, u""_s, u"owner"_s, u"256"_s, u"--print=none"_s, u"--"_s, open, owned});
    ASSERT_TRUE(qpdf.waitForFinished(30'000) && qpdf.exitCode() == 0);
    // The source also forbids printing, and the reduction still runs to its end with the real
    // writer.
    const Outcome outcome = reducePDFAsImages(fileURL(owned), fileSize(fileURL(owned)) / 3, std::nullopt, cancel);
    EXPECT_EQ(outcome.url, fileURL(temp / u"owned (compressed).pdf"_s));
    EXPECT_LT(outcome.after, fileSize(fileURL(owned)));
}

} // namespace
} // namespace tarnwick::Compressor
