/*
 * Turns one document into the text the index stores. readText picks a reader by the lower-cased
 * extension and passes what it gives through IndexedText::cleaned. PDFs are read page by page,
 * with recognition for pages that have little text; packages are read member by member; old Word
 * documents are exported to a temporary text file, which is then read like a plain one. A missing
 * optional means that no text could be had and differs from an empty string.
 */
#include "media/documents/DocumentReader.h"

#include "core/files/FolderPaths.h"
#include "files/text/RtfText.h"
#include "media/documents/IndexedText.h"
#include "media/documents/OfficeExport.h"
#include "media/documents/PackageMembers.h"
#include "media/documents/PdfPages.h"
#include "media/documents/TextRecognition.h"
#include "platform/Error.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <fnmatch.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentReader {
namespace {

// A page whose text layer is shorter is taken for a scan.
constexpr qsizetype kLeastPageText = 20;
// The text of a package's members stops growing here: the index keeps
// less than that anyway.
constexpr qsizetype kPackageText = 300000;

// Gives at most the first kHeadBytes: a longer file is cut without an error, and an empty one
// gives empty bytes, not none.
std::optional<QByteArray> head(const QByteArray& path)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return std::nullopt;
    QByteArray bytes = file.read(kHeadBytes);
    // read() answers with an empty array on failure too, so only error() tells an unreadable file
    // from an empty one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A head cut inside a UTF-8 sequence is still UTF-8: the stateful decoder
// keeps the cut sequence back instead of calling it an error.
std::optional<QString> plainFile(const QByteArray& path)
{
    const std::optional<QByteArray> bytes = head(path);
    return bytes ? std::optional(IndexedText::plainText(*bytes)) : std::nullopt;
}

std::optional<QString> rtfFile(const QByteArray& path)
{
    const std::optional<QByteArray> bytes = head(path);
    return bytes ? std::optional(rtfText(*bytes)) : std::nullopt;
}

// An old Word document through LibreOffice's text export, in a private
// folder that goes with its output.
std::optional<QString> wordDocument(const QUrl& file)
{
    // Must outlive the call to plainFile below: its destructor deletes the exported file on every
    // way out, the exception included.
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    try {
        DocumentConvert::OfficeRun run;
        run.deadline = std::chrono::seconds(kOfficeSeconds);
        const QString written = DocumentConvert::convertWithOffice(file, DocumentConvert::Format::txt, folder.path(), run);
        return plainFile(nativePath(written));
    } catch (const Error&) {
        // Not installed, failed or stopped: LaunchError is an Error too.
        return std::nullopt;
    }
}

// The names are shell patterns for fnmatch, matched against the member's whole path in the
// archive.
QStringList memberPatterns(const QString& extension)
{
    if (extension == u"pptx")
        return {u"ppt/slides/slide*.xml"_s, u"ppt/notesSlides/notesSlide*.xml"_s};
    if (extension == u"xlsx")
        return {u"xl/sharedStrings.xml"_s};
    if (extension == u"docx")
        return {u"word/document.xml"_s};
    // OpenDocument files (odt, odp, ods) keep their body here; an extension not named above ends
    // here too.
    return {u"content.xml"_s};
}

} // namespace

std::optional<QString> pdfText(const QUrl& pdf, int maxOCRPages)
{
    const std::optional<QStringList> pages = PdfPages::texts(pdf);
    if (!pages)
        return std::nullopt;
    QStringList texts;
    int recognized = 0;
    // With maxOCRPages 2 and pages of 500, 3, 0, 8 and 40 characters, pages two and three go to
    // recognition, page four adds nothing and page five still gives its own text.
    for (int index = 0; index < pages->size(); ++index) {
        const QString text = pages->at(index).trimmed();
        if (text.size() >= kLeastPageText) {
            texts.append(text);
        } else if (recognized < maxOCRPages) {
            // Counted before the attempt, so a page on which recognition finds nothing uses up the
            // allowance too. The few characters of its text layer are not used instead.
            ++recognized;
            if (std::optional<QString> seen = TextRecognition::recognizePage(pdf, index))
                texts.append(*seen);
        }
    }
    return texts.join(u"\n\n"_s);
}

std::optional<QString> packageText(const QUrl& package)
{
    const QStringList patterns = memberPatterns(pathExtension(lastPathComponent(package)).toLower());
    QList<QByteArray> globs;
    for (const QString& pattern : patterns)
        globs.append(pattern.toUtf8());
    QString xml;
    PackageMembers::read(
        nativePath(package),
        [&](const QByteArray& name) {
            // Without flags "*" also matches slashes. The slide pattern takes
            // ppt/slides/slide12.xml but not ppt/slides/_rels/slide1.xml.rels, which differs at
            // the start of the name and at its end.
            return std::any_of(globs.cbegin(), globs.cend(),
                               [&](const QByteArray& glob) { return ::fnmatch(glob.constData(), name.constData(), 0) == 0; });
        },
        [&](const QByteArray&, const QByteArray& bytes) {
            // Invalid sequences become U+FFFD; the rest of the member stays.
            xml += IndexedText::plainTextFromXML(QString::fromUtf8(bytes));
            // The size is checked after the member was added, so the result can pass the limit:
            // 299,000 characters and a member of 5,000 give 304,000.
            return xml.size() < kPackageText;
        });
    if (xml.isEmpty())
        return std::nullopt;
    return xml;
}

std::optional<QString> readText(const QUrl& file, qint64 maxChars, int maxOCRPages)
{
    static const QSet<QString> textExtensions{u"txt"_s, u"md"_s,  u"markdown"_s, u"csv"_s, u"tsv"_s,
                                              u"json"_s, u"xml"_s, u"log"_s,      u"srt"_s, u"vtt"_s};
    const QString extension = pathExtension(lastPathComponent(file)).toLower();
    const QByteArray path = nativePath(file);
    std::optional<QString> text;
    if (extension == u"pdf" || extension == u"ai")
        text = pdfText(file, maxOCRPages);
    else if (textExtensions.contains(extension))
        text = plainFile(path);
    else if (extension == u"docx" || extension == u"odt")
        text = packageText(file);
    else if (extension == u"rtf")
        text = rtfFile(path);
    else if (extension == u"rtfd")
        text = rtfFile(path + "/TXT.rtf");
    else if (extension == u"doc")
        text = wordDocument(file);
    else if (extension == u"html" || extension == u"htm")
        text = IndexedText::htmlText(head(path).value_or(QByteArray()));
    else if (extension == u"pptx" || extension == u"xlsx" || extension == u"odp" || extension == u"ods")
        text = packageText(file);
    // Only a missing text ends here. An empty one, as from a PDF without pages, goes on and is
    // returned as an empty string.
    if (!text)
        return std::nullopt;
    return IndexedText::cleaned(*text, maxChars);
}

} // namespace tarnwick::DocumentReader
