/*
 * Converts one document into the target format and returns the files made. convert fills in a Job,
 * rejects targets the source does not offer and picks a path by kind: a direct writer,
 * LibreOffice, or LibreOffice by way of an intermediate file. Paths that make a single file mostly
 * share one pattern: the result is written inside an OutputFolder and then placed under the
 * source's base name. Functions for page pictures and slides get the destination folder and do
 * their own placing. Intermediate files live in temporary folders that must outlast the step
 * reading them.
 */
#include "media/documents/DocumentConversion.h"

#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "media/documents/DocumentOutput.h"
#include "media/documents/DocumentText.h"
#include "media/documents/PagedPDF.h"
#include "media/documents/PdfPictures.h"
#include "media/documents/PdfSlides.h"
#include "media/documents/PdfTextLayer.h"
#include "media/documents/TablePDF.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

// One conversion's names: the source's, the output's and the folder the
// output goes to.
struct Job {
    // Only the first three members are given by convert. The names below are computed from them,
    // and outputName from base, so the order of declaration matters.
    QUrl source;
    Format target;
    QUrl destination;
    QString sourceName = displayName(source);
    QString base = nameWithoutExtension(source);
    QString outputName = displayText(nativePath(base)) + u'.' + target.fileExtension();

    // Each call makes a new OutputFolder, so a caller keeps one object and uses it both for
    // writing and for place.
    OutputFolder outputFolder() const
    {
        return OutputFolder(destination, outputName,
                            target == Format::pdf ? u"couldn’t create a PDF in this folder."_s
                                                  : u"couldn’t write in this folder."_s);
    }

    // Gives the finished file its final name from the source's base and the target's extension,
    // whatever the program that made it called it.
    QUrl place(const OutputFolder& folder, const QString& made) const
    {
        return folder.place(made, base, target.fileExtension());
    }
};

// A folder of the user's temporary folder for intermediate files, removed
// with everything in it when the conversion ends, however it ends.
std::unique_ptr<QTemporaryDir> temporaryFolder(const QString& prefix, const QString& name)
{
    // QTemporaryDir replaces the six X with random characters, so conversions running at once do
    // not share a folder.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + prefix + u"XXXXXX"_s);
    if (!folder->isValid())
        throw ConvertError::failed(name, folder->errorString());
    return folder;
}

void writeNew(const QString& path, const QString& text, const QString& name)
{
    if (const int code = createWholeFile(nativePath(path), text.toUtf8()); code != 0)
        throw ConvertError::failed(name, errorReason(code));
}

// Hands `input` to LibreOffice, by exportWithApp when `routed` and by convertWithOffice otherwise.
// The input may be an intermediate file; the output's name still comes from the job.
QUrl throughOffice(const Job& job, const QUrl& input, const OfficeRun& run, bool routed)
{
    const OutputFolder out = job.outputFolder();
    const QString made = routed ? exportWithApp(input, job.target, out.path(), run)
                                : convertWithOffice(input, job.target, out.path(), run);
    return job.place(out, made);
}

QUrl markdownToOffice(const Job& job, const OfficeRun& run)
{
    // Declared first so that the folder, and the page in it, are still there while throughOffice
    // reads them.
    const auto temporary = temporaryFolder(u"vl-md-"_s, job.sourceName);
    const QString page = temporary->filePath(job.base + u".html"_s);
    writeNew(page, markdownPage(job.source), job.sourceName);
    return throughOffice(job, fileURL(page), run, false);
}

QUrl textToPDF(const Job& job, const OfficeRun& run)
{
    // The text is read before the output folder is made, so a source that cannot be read fails
    // before the destination is touched.
    const AttributedText text = attributedText(job.source, run);
    const OutputFolder out = job.outputFolder();
    const QString made = out.file(job.base + u".pdf"_s);
    renderPDF(*text.document, made, job.outputName, kA4Portrait);
    return job.place(out, made);
}

QUrl tableToPDF(const Job& job)
{
    const OutputFolder out = job.outputFolder();
    const QString made = out.file(job.base + u".pdf"_s);
    tablePDF(job.source, made, job.outputName);
    return job.place(out, made);
}

// A workbook LibreOffice cannot write the table text of directly (a
// Numbers file) is exported to XLSX first, and that workbook is converted.
QUrl tableThroughWorkbook(const Job& job, const OfficeRun& run)
{
    // For an XLSX target the first export is already the result, and no second step is needed.
    if (job.target == Format::xlsx)
        return throughOffice(job, job.source, run, true);
    const auto temporary = temporaryFolder(u"vl-table-"_s, job.sourceName);
    // The workbook stays in the temporary folder and goes once the second conversion has finished
    // or failed.
    const QString workbook = exportWithApp(job.source, Format::xlsx, temporary->path(), run);
    return throughOffice(job, fileURL(workbook), run, false);
}

// Loads the PDF and has Poppler write it out again as a new file.
QUrl pdfAnew(const Job& job)
{
    const WholeFile file = readWholeFile(nativePath(job.source), kTextLimit * 4);
    const std::unique_ptr<Poppler::Document> document =
        file.error == 0 ? Poppler::Document::loadFromData(file.content) : nullptr;
    // A file that cannot be read or parsed, still asks for a password, or has no pages is reported
    // as unreadable.
    if (!document || document->isLocked() || document->numPages() == 0)
        throw ConvertError::unreadable(job.sourceName);
    const OutputFolder out = job.outputFolder();
    const QString made = out.file(job.base + u".pdf"_s);
    const std::unique_ptr<Poppler::PDFConverter> converter = document->pdfConverter();
    converter->setOutputFileName(made);
    if (!converter->convert())
        throw ConvertError::failed(job.sourceName, u"couldn't write the PDF"_s);
    return job.place(out, made);
}

// A presentation's slides as page pictures: the application draws them
// into a PDF, whose pages become the pictures.
QList<QUrl> slidePictures(const Job& job, double quality, int dpi, const OfficeRun& run)
{
    const auto temporary = temporaryFolder(u"vl-slides-"_s, job.sourceName);
    const QString pdf = exportWithApp(job.source, Format::pdf, temporary->path(), run);
    // The image format is dereferenced unchecked: convert calls this only when the target has one.
    // The PDF must exist until pdfPages returns.
    return pdfPages(fileURL(pdf), *job.target.imageFormat(), job.destination, quality, dpi, run.cancel);
}

QUrl pdfToText(const Job& job)
{
    const QString text = pdfText(job.source);
    const OutputFolder out = job.outputFolder();
    const QString made = out.file(job.base + u".txt"_s);
    writeNew(made, text, job.sourceName);
    return job.place(out, made);
}

} // namespace

QList<QUrl> convert(const QUrl& source, Format target, const std::optional<QUrl>& folder, double quality, int dpi,
                    const OfficeRun& run)
{
    // Without a chosen folder the output goes next to the source.
    const Job job{source, target, folder.value_or(fileURL(parentPath(source)))};
    // Checked before anything is written, and before the switch below takes the source's kind
    // without testing it.
    if (!targets(source).contains(target))
        throw ConvertError::unsupported(job.sourceName, target.title());
    const QString ext = pathExtension(source.fileName()).toLower();
    const bool markdown = ext == u"md" || ext == u"markdown";
    const bool tableText = ext == u"csv" || ext == u"tsv";
    switch (kind(source).value()) {
    case Kind::text:
        // Markdown to HTML needs no office program: the page is written directly. Markdown to
        // other formats except PDF starts from the same page, in a temporary folder.
        if (markdown && target == Format::html) {
            const OutputFolder out = job.outputFolder();
            const QString made = out.file(job.base + u".html"_s);
            writeNew(made, markdownPage(source), job.sourceName);
            return {job.place(out, made)};
        }
        if (target == Format::pdf)
            return {textToPDF(job, run)};
        if (markdown)
            return {markdownToOffice(job, run)};
        return {throughOffice(job, source, run, false)};
    case Kind::presentation:
        if (target.imageFormat())
            return slidePictures(job, quality, dpi, run);
        return {throughOffice(job, source, run, true)};
    case Kind::spreadsheet:
        // Plain table text is laid out by tablePDF, while workbooks are exported by LibreOffice.
        if (target == Format::pdf)
            return {tableText ? tableToPDF(job) : throughOffice(job, source, run, true)};
        // These sources are converted in one step; other spreadsheets go through
        // tableThroughWorkbook.
        if (tableText || ext == u"xlsx" || ext == u"xlsm")
            return {throughOffice(job, source, run, false)};
        return {tableThroughWorkbook(job, run)};
    case Kind::pages:
        return {throughOffice(job, source, run, true)};
    case Kind::pdf:
        if (target == Format::pdf)
            return {pdfAnew(job)};
        if (target == Format::txt)
            return {pdfToText(job)};
        if (const std::optional<ImageFormat> pictures = target.imageFormat())
            return pdfPages(source, *pictures, job.destination, quality, dpi, run.cancel);
        // What is left for a PDF source is a slide format, and the flag tells ppsx from the other.
        return {pdfSlides(source, target == Format::ppsx, job.destination)};
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace tarnwick::DocumentConvert
