/*
 * Exercises the reduction of a PDF whose text and vectors stay, by way of a ladder of picture
 * levels. reducePDF asks a writer for a file at one level after another, stops at the first that
 * fits the target, and may then try levels between that one and a better one to use up spare room.
 * Writers made by the fixture produce files of chosen sizes, so the levels tried can be checked
 * exactly; three tests leave the writer out and run the real Ghostscript. Locking the resolution
 * switches to a second ladder that keeps the pictures' pixels.
 */
#include "media/compressor/PdfKeepingText.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/FilteredPdf.h"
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

// GoogleTest finds this function by argument-dependent lookup, so it has to stand in the namespace
// of PDFLevel and not in the unnamed one below. A failed comparison then reads like (0.65, 1800,
// 144).
void PrintTo(const PDFLevel& level, std::ostream* out)
{
    *out << "(" << level.quality << ", " << level.maxSide << ", " << level.resolution << ")";
}

namespace {

// A page with a link to the web and a bookmark to itself, written by hand
// and given its cross-reference table by the qpdf program.
const char* const kLinkedPDF =
    "%PDF-1.4\n"
    "1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Annots [7 0 R]"
    " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n"
    "4 0 obj << /Length 44 >> stream\nBT /F1 18 Tf 20 100 Td (Linked page) Tj ET\nendstream endobj\n"
    "5 0 obj << /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >> endobj\n"
    "6 0 obj << /Title (Start) /Parent 5 0 R /Dest [3 0 R /Fit] >> endobj\n"
    "7 0 obj << /Type /Annot /Subtype /Link /Rect [20 90 200 120] /Border [0 0 0]"
    " /A << /S /URI /URI (https://example.org/) >> >> endobj\n"
    "trailer << /Root 1 0 R >>\n%%EOF\n";

// The list of levels grows with each reduction in a test, so a test that counts the levels of a
// second run has to clear it first.
class PdfKeepingTextTest : public test::TempFolderTest {
protected:
    QString photoPDF(const QString& name, int pages = 2)
    {
        const QString path = temp / name;
        test::writePhotoPDF(path, pages);
        return path;
    }

    // The painter is declared after the writer and so destroyed before it, which completes the PDF
    // by the time the caller gets the path.
    QString textPDF(const QString& name)
    {
        const QString path = temp / name;
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), u"Only words here"_s);
        return path;
    }

    // True only for status 0 after a normal exit; a missing program or a run of more than 30
    // seconds gives false. Status 3 counts as a failure here, which is why linkedPDF starts the
    // program itself.
    bool qpdf(const QStringList& arguments)
    {
        QProcess run;
        run.start(u"qpdf"_s, arguments);
        return run.waitForFinished(30'000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

    QString linkedPDF(const QString& name)
    {
        const QString raw = temp.file(u"raw-"_s + name, kLinkedPDF);
        const QString path = temp / name;
        // Status 3 is qpdf's "fixed with warnings", which a hand-written
        // table always brings.
        QProcess run;
        run.start(u"qpdf"_s, {raw, path});
        EXPECT_TRUE(run.waitForFinished(30'000) && (run.exitCode() == 0 || run.exitCode() == 3));
        // Only the repaired copy is left for the tests.
        QFile::remove(raw);
        return path;
    }

    // A writer whose files have the size `size` gives each level, and
    // which remembers the levels it was asked to write.
    FilteredPDFWriter sized(std::function<qint64(const PDFLevel&)> size)
    {
        // This writer returns nothing, so the size it stands for shows only in the file it leaves.
        // The size function is copied in, but whatever that function captured by reference must
        // still be alive when a level is written.
        return [this, size](const QByteArray&, const PDFLevel& level, const QByteArray& output, const QString&,
                            const std::function<bool()>&) {
            levels.push_back(level);
            QFile file(QFile::decodeName(output));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size(level), '%'));
        };
    }

    // With no destination the result lands beside the source. The flag is passed as a pointer, so
    // a test can raise it while the reduction is running.
    Outcome reduce(const QString& source, qint64 target, bool lock, const FilteredPDFWriter& writer)
    {
        return reducePDF(fileURL(source), target, std::nullopt, lock, &cancel, writer);
    }

    QStringList entries() const
    {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    CancelFlag cancel;
    std::vector<PDFLevel> levels;
};

TEST(PdfLevelTest, MethodsLaddersAndTheLevelsBetween)
{
    EXPECT_EQ(pdfMethod(u"keepText"_s), PDFMethod::keepText);
    EXPECT_EQ(pdfMethod(u"pagesAsImages"_s), PDFMethod::pagesAsImages);
    // Method names are matched with their case, so a capital K yields no method.
    EXPECT_EQ(pdfMethod(u"KeepText"_s), std::nullopt);
    ASSERT_EQ(PDFLevel::ladder().size(), 6);
    EXPECT_EQ(PDFLevel::ladder()[2], (PDFLevel{0.65, 1800, 144}));
    ASSERT_EQ(PDFLevel::lockedLadder().size(), 7);
    // The zeros mean that neither a longest side nor a resolution is set, so quality is the one
    // thing this level lowers.
    EXPECT_EQ(PDFLevel::lockedLadder().last(), (PDFLevel{0.20, 0, 0}));
    // An eighth of the way from the first level to the second: 0.95 - 0.1 / 8 = 0.9375, 4000 -
    // 1000 / 8 = 3875 and 300 - 80 / 8 = 290.
    const PDFLevel between = PDFLevel::interpolated({0.95, 4000, 300}, {0.85, 3000, 220}, 0.125);
    EXPECT_DOUBLE_EQ(between.quality, 0.9375);
    EXPECT_EQ(between.maxSide, 3875);
    EXPECT_EQ(between.resolution, 290);
    // Halves round away from zero.
    EXPECT_EQ(PDFLevel::interpolated({0.5, 0, 0}, {0.5, 3, 5}, 0.5).maxSide, 2);
    // 2.5 becomes 3, where rounding halves to the even number would give 2. The 1.5 above comes to
    // 2 either way, so this line is the one that tells the two rules apart.
    EXPECT_EQ(PDFLevel::interpolated({0.5, 0, 0}, {0.5, 3, 5}, 0.5).resolution, 3);
}

TEST(FilteredPdfTest, ALevelWithoutAResolutionKeepsEveryPicturesPixels)
{
    const QStringList locked = ghostscriptArguments({0.55, 0, 0}, "/in.pdf", "/out.pdf");
    EXPECT_TRUE(locked.contains(u"-dDownsampleColorImages=false"_s));
    EXPECT_TRUE(locked.contains(u"-dJPEGQ=55"_s));
    // On the list itself, contains compares whole arguments. Joining them first finds the word
    // inside an option for any kind of picture.
    EXPECT_FALSE(locked.join(u' ').contains(u"ImageResolution"_s));
    const QStringList sampled = ghostscriptArguments({0.65, 1800, 144}, "/in.pdf", "/-odd.pdf");
    EXPECT_TRUE(sampled.contains(u"-dColorImageResolution=144"_s));
    EXPECT_TRUE(sampled.contains(u"-dDownsampleGrayImages=true"_s));
    // A source whose name starts with a dash is still a file.
    EXPECT_EQ(sampled.mid(sampled.size() - 2), (QStringList{u"--"_s, u"/in.pdf"_s}));
}

TEST_F(PdfKeepingTextTest, TheLadderStopsAtTheFirstFittingLevel)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    // Each level a tenth of the source lighter than the one before.
    const auto size = [&](const PDFLevel& level) {
        // A level between two rungs is not in the ladder, so indexOf gives -1 and the size comes
        // to the whole source.
        const qsizetype step = PDFLevel::ladder().indexOf(level);
        return qint64(double(before) * (0.9 - 0.1 * double(step)));
    };
    // The target is about 78 % of the source. Levels 0 and 1 miss it at 90 % and 80 %, and level 2
    // fits at 70 %. That fills nine tenths of the target, and no refinement follows, so there are
    // three writes in all.
    const qint64 target = qint64(double(size(PDFLevel::ladder()[2])) / 0.9);
    const Outcome outcome = reduce(source, target, false, sized(size));
    EXPECT_EQ(levels, (std::vector<PDFLevel>(PDFLevel::ladder().begin(), PDFLevel::ladder().begin() + 3)));
    EXPECT_EQ(outcome.note, u"images JPEG 65%, 144 dpi · text and vectors kept"_s);
    EXPECT_TRUE(outcome.hitTarget);
    EXPECT_EQ(outcome.url, fileURL(temp / u"report (compressed).pdf"_s));
    EXPECT_EQ(outcome.after, fileSize(outcome.url));
    EXPECT_EQ(entries(), (QStringList{u"report (compressed).pdf"_s, u"report.pdf"_s}));
}

TEST_F(PdfKeepingTextTest, AFitWithMuchToSpareIsRefinedTowardsTheLevelAbove)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    // The first level, with quality 0.85, gives 42.5 % of the source against a target of 60 %,
    // which leaves enough room to set off the refinement.
    const auto byQuality = [&](const PDFLevel& level) { return qint64(double(before) * level.quality * 0.5); };
    const Outcome outcome = reduce(source, before * 6 / 10, false, sized(byQuality));
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0], PDFLevel::ladder()[0]);
    // Every try fits and is larger than the best before it.
    const std::vector<PDFLevel> tries{{0.90, 3500, 260}, {0.925, 3750, 280}, {0.9375, 3875, 290}};
    // Each try lies halfway between the best fit so far and (0.95, 4000, 300): from 0.85 to 0.90,
    // then 0.925, then 0.9375. The third try is the last, though its 46.9 % of the source is still
    // well under the 60 % allowed.
    for (std::size_t index = 0; index < tries.size(); ++index) {
        EXPECT_DOUBLE_EQ(levels[index + 1].quality, tries[index].quality);
        EXPECT_EQ(levels[index + 1].maxSide, tries[index].maxSide);
        EXPECT_EQ(levels[index + 1].resolution, tries[index].resolution);
    }
    EXPECT_EQ(outcome.after, byQuality(levels[3]));
    EXPECT_EQ(outcome.note, u"images JPEG 94%, 290 dpi · text and vectors kept"_s);
    EXPECT_EQ(outcome.after, fileSize(outcome.url));
}

TEST_F(PdfKeepingTextTest, RefinementsThatDoNotFitLeaveTheFirstFit)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    const auto size = [&](const PDFLevel& level) {
        // At 0.85 the file has 42.5 % of the source and fits the 60 % target, while any better
        // quality weighs 80 % and misses. The first fit therefore has to survive three later
        // writes that all fail.
        return level.quality > 0.85 ? before * 8 / 10 : qint64(double(before) * level.quality * 0.5);
    };
    const Outcome outcome = reduce(source, before * 6 / 10, false, sized(size));
    EXPECT_EQ(levels.size(), 4u);
    EXPECT_EQ(outcome.after, size(PDFLevel::ladder()[0]));
    EXPECT_EQ(outcome.note, u"images JPEG 85%, 220 dpi · text and vectors kept"_s);
    EXPECT_EQ(entries(), (QStringList{u"report (compressed).pdf"_s, u"report.pdf"_s}));
}

TEST_F(PdfKeepingTextTest, NoLevelReachesTheTargetAndTheLastOneIsKept)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    // Half the source is over the target of a quarter but still smaller than the source, so the
    // result is kept with hitTarget false where a file with no gain would be refused.
    const auto half = [&](const PDFLevel&) { return before / 2; };
    const Outcome unlocked = reduce(source, before / 4, false, sized(half));
    EXPECT_EQ(levels.size(), 6u);
    EXPECT_FALSE(unlocked.hitTarget);
    EXPECT_EQ(unlocked.note, u"images JPEG 35%, 72 dpi · text and vectors kept"_s);

    levels.clear();
    const Outcome locked = reduce(source, before / 4, true, sized(half));
    EXPECT_EQ(levels.size(), 7u);
    EXPECT_EQ(locked.note,
              u"images JPEG 20%, full resolution · kept full resolution — target not reached · text and vectors "
              "kept"_s);
    // The result of the first run is still in the folder, so this one gets the number 2.
    EXPECT_EQ(locked.url, fileURL(temp / u"report (compressed) 2.pdf"_s));
}

TEST_F(PdfKeepingTextTest, AResultNoSmallerIsExplainedAndLeavesNothing)
{
    const QString text = textPDF(u"words.pdf"_s);
    const QString photos = photoPDF(u"photos.pdf"_s, 1);
    struct Case {
        QString source;
        bool lock;
        QString opening;
        QString hint;
    };
    // The opening depends on what the source holds and the closing hint on the lock, which has to
    // be turned off before pages can become images.
    for (const Case& c : {Case{text, false, u"there are no pictures in it to shrink — it’s all text and vector graphics"_s,
                               u"For a preview, choose “Pages as images”."_s},
                          Case{photos, true, u"only "_s, u"For a preview, turn off Lock resolution, then choose "
                                                            "“Pages as images”."_s}}) {
        const qint64 before = fileSize(fileURL(c.source));
        const std::optional<CompressError> error = test::compressFailure([&] {
            // The file is 10 bytes heavier than the source yet well within a target of twice its
            // size. Fitting the target is thus not enough: a result must also be smaller than its
            // source.
            reduce(c.source, before * 2, c.lock, sized([&](const PDFLevel&) { return before + 10; }));
        });
        ASSERT_TRUE(error);
        const QString name = lastPathComponent(fileURL(c.source));
        EXPECT_TRUE(error->message().startsWith(name + u": "_s + c.opening)) << error->message().toStdString();
        EXPECT_TRUE(error->message().contains(u"re-saves them bigger ("_s + formatBytes(before + 10) + u")"_s))
            << error->message().toStdString();
        EXPECT_TRUE(error->message().endsWith(c.hint)) << error->message().toStdString();
    }
    // The photo page's picture is most of that file.
    const std::optional<CompressError> error = test::compressFailure(
        [&] { reduce(photos, 1, false, sized([&](const PDFLevel&) { return fileSize(fileURL(photos)); })); });
    ASSERT_TRUE(error);
    // This time both sizes are equal, which is refused as well, and the message names the share
    // that pictures have in the source.
    EXPECT_TRUE(error->message().contains(u" of "_s + formatBytes(fileSize(fileURL(photos))) + u" is pictures"_s));
    EXPECT_EQ(entries(), (QStringList{u"photos.pdf"_s, u"words.pdf"_s}));
}

TEST_F(PdfKeepingTextTest, DroppedLinksAndBookmarksAreSaidOnlyWhenTheCopyLacksThem)
{
    const QString linked = linkedPDF(u"linked.pdf"_s);
    // Padded, so a copy of the document itself is smaller than the source.
    const QString source = temp / u"manual.pdf"_s;
    QFile::copy(linked, source);
    {
        QFile padded(source);
        ASSERT_TRUE(padded.open(QIODevice::Append));
        // Spaces after the end marker add weight without changing the document. The block closes
        // the file, so the full size is on disk before the reduction measures it.
        padded.write(QByteArray(100'000, ' ') + "\n");
    }
    const QString plain = textPDF(u"plain.pdf"_s);
    const auto copying = [](const QString& from) -> FilteredPDFWriter {
        return [from](const QByteArray&, const PDFLevel&, const QByteArray& output, const QString&,
                      const std::function<bool()>&) {
            // QFile::copy does not overwrite, so a file already at the output path has to go
            // first. A failing ASSERT below leaves just this lambda and not the test.
            QFile::remove(QFile::decodeName(output));
            ASSERT_TRUE(QFile::copy(from, QFile::decodeName(output)));
        };
    };
    // The writer ignores the level, so the two runs differ only in the copy they yield: linked.pdf
    // still has its link and bookmark, plain.pdf has neither. The note has to follow from what is
    // in the result.
    const Outcome kept = reduce(source, 1'000'000, false, copying(linked));
    EXPECT_EQ(kept.note, u"images JPEG 85%, 220 dpi · text and vectors kept"_s);
    const Outcome lost = reduce(source, 1'000'000, false, copying(plain));
    EXPECT_TRUE(lost.note.endsWith(u" · text and vectors kept; links, bookmarks and form fields dropped"_s))
        << lost.note.toStdString();
}

TEST_F(PdfKeepingTextTest, ACancelDuringTheRefinementRemovesTheEarlierOutput)
{
    const QString source = photoPDF(u"report.pdf"_s);
    const qint64 before = fileSize(fileURL(source));
    int writes = 0;
    // A tenth of the source fits at the first level with much to spare, so the second write is a
    // refinement, made when a fitting file already exists. This writer pays no heed to the flag
    // and finishes its file, so reducePDF itself has to notice the stop and clear away both.
    const FilteredPDFWriter writer = sized([&](const PDFLevel&) {
        // The first refinement write asks to stop; the next write is never made.
        if (++writes == 2)
            cancel.cancel();
        return before / 10;
    });
    const std::optional<CompressError> error = test::compressFailure([&] { reduce(source, before, false, writer); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::cancelled);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(entries(), QStringList{u"report.pdf"_s});
}

TEST_F(PdfKeepingTextTest, GhostscriptMakesARealCopyLighterWithItsTextAndTurn)
{
    const QString upright = photoPDF(u"upright.pdf"_s);
    const QString source = temp / u"report.pdf"_s;
    // Only page 1 is turned: it shows whether the turn is kept, and page 2 whether the text is.
    ASSERT_TRUE(qpdf({u"--rotate=+90:1"_s, upright, source})) << "the tests need the qpdf program";
    const qint64 before = fileSize(fileURL(source));
    const Outcome outcome = reducePDF(fileURL(source), before / 4, std::nullopt, false, &cancel);
    EXPECT_LT(outcome.after, before);
    EXPECT_EQ(outcome.after, fileSize(outcome.url));
    EXPECT_TRUE(outcome.note.endsWith(u" · text and vectors kept"_s)) << outcome.note.toStdString();
    const std::unique_ptr<Poppler::Document> original = test::openPDFFile(source);
    const std::unique_ptr<Poppler::Document> copy = test::openPDFFile(localPath(outcome.url));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->numPages(), 2);
    EXPECT_TRUE(copy->page(1)->text(QRectF()).contains(u"Page 2 says hello"_s));
    // Poppler's page size takes the rotation into account, so a lost turn would show as width and
    // height swapped.
    EXPECT_EQ(copy->page(0)->pageSizeF(), original->page(0)->pageSizeF()) << "the first page stays turned";
    EXPECT_EQ(entries(), (QStringList{u"report (compressed).pdf"_s, u"report.pdf"_s, u"upright.pdf"_s}));
}

TEST_F(PdfKeepingTextTest, GhostscriptWritesBesideAPdfWhoseFolderHoldsAPercentSign)
{
    // Ghostscript reads "%" in its output file as a page number's format.
    for (const QString& folder : {u"50% off"_s, u"100%d"_s}) {
        SCOPED_TRACE(folder.toStdString());
        // "100%d" holds a whole printf conversion, and the "% o" in "50% off" can be read as one
        // too, with the space as a flag.
        const QString source = temp.folder(folder) + u"/report.pdf"_s;
        test::writePhotoPDF(source, 2);
        const qint64 before = fileSize(fileURL(source));
        const Outcome outcome = reducePDF(fileURL(source), before / 4, std::nullopt, false, &cancel);
        EXPECT_EQ(outcome.url, fileURL(temp / folder + u"/report (compressed).pdf"_s));
        EXPECT_LT(outcome.after, before);
        const std::unique_ptr<Poppler::Document> copy = test::openPDFFile(localPath(outcome.url));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->numPages(), 2);
        EXPECT_EQ(QDir(temp / folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                  (QStringList{u"report (compressed).pdf"_s, u"report.pdf"_s}));
    }
    // The parent folder is listed as well, so a file written beside the two folders through a
    // misread path would be noticed.
    EXPECT_EQ(entries(), (QStringList{u"100%d"_s, u"50% off"_s}));
}

TEST_F(PdfKeepingTextTest, AnOwnerPasswordIsReducedAndItsPermissionsAreSaidToBeGone)
{
    const QString open = photoPDF(u"open.pdf"_s, 1);
    const QString owned = temp / u"owned.pdf"_s;
    ASSERT_TRUE(qpdf({u"--encrypt"_s, u""_s, u"owner"_s, u"256"_s, u"--print=none"_s, u"--"_s, open, owned}));
    const qint64 before = fileSize(fileURL(owned));
    // The lock is on, so the note has to carry the words on full resolution and still end with the
    // loss of the owner password.
    const Outcome outcome = reducePDF(fileURL(owned), before / 4, std::nullopt, true, &cancel);
    EXPECT_LT(outcome.after, before);
    EXPECT_TRUE(outcome.note.startsWith(u"images JPEG "_s) && outcome.note.contains(u"full resolution"_s))
        << outcome.note.toStdString();
    EXPECT_TRUE(outcome.note.endsWith(u"; its owner password and permissions were not kept"_s))
        << outcome.note.toStdString();
}

} // namespace
} // namespace tarnwick::Compressor
