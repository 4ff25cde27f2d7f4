/*
 * Turns a document file into a laid-out text document and paints that onto PDF pages.
 * attributedText picks the way by extension; its HTML, Markdown and LibreOffice branches all end
 * in attributedHTML. The result is a LocalDocument, whose loadResource decides which pictures may
 * be read when the layout asks for them. A converted document travels with its temporary folder,
 * so the caller keeps the whole AttributedText until renderPDF has returned.
 */
#include "media/documents/PagedPDF.h"

#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "media/documents/DocumentText.h"
#include "media/documents/MarkdownHTML.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>

namespace tarnwick::DocumentConvert {
namespace {

constexpr double kMargin = 56.7;
// One device unit a point: the layout counts in fixed point that overflows
// past about 33 million units, which 5000 pages in points stay far below.
constexpr int kResolution = 72;
// More paragraphs than 5000 pages hold at one line of body text each; the rest
// is cut before the layout, which would otherwise run past its range.
constexpr int kMaxBlocks = 400000;
constexpr qint64 kPictureLimit = 64ll << 20;

// A document that loads its pictures only from local regular files: a page
// never reaches the network, and a named pipe behind a picture's name
// never blocks the layout.
class LocalDocument final : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl resolved = baseUrl().resolved(name);
        // Style sheets are refused here too; an empty value just leaves the resource out.
        if (type != QTextDocument::ImageResource || !resolved.isLocalFile())
            return {};
        const WholeFile file = readWholeFile(nativePath(resolved), kPictureLimit);
        if (file.error != 0)
            return {};
        QImage picture;
        if (!picture.loadFromData(file.content))
            return {};
        return picture;
    }
};

} // namespace

QUrl folderOf(const QUrl& file)
{
    QUrl folder = fileURL(parentPath(file));
    // Resolving drops whatever follows the last slash: "a.png" against "/x/docs" gives "/x/a.png",
    // but against "/x/docs/" it gives "/x/docs/a.png".
    if (!folder.path().endsWith(u'/'))
        folder.setPath(folder.path() + u'/');
    return folder;
}

std::unique_ptr<QTextDocument> attributedHTML(const QString& html, const QUrl& baseFolder)
{
    auto document = std::make_unique<LocalDocument>();
    document->setBaseUrl(baseFolder);
    document->setDocumentMargin(0);
    document->setHtml(html);
    return document;
}

QString markdownPage(const QUrl& url)
{
    return MarkdownHTML::render(readText(url), nameWithoutExtension(url));
}

AttributedText attributedText(const QUrl& url, const OfficeRun& run)
{
    const QString ext = pathExtension(displayName(url)).toLower();
    if (ext == u"md" || ext == u"markdown")
        return {attributedHTML(markdownPage(url), folderOf(url))};
    if (ext == u"txt" || ext == u"xml") {
        auto document = std::make_unique<LocalDocument>();
        document->setDocumentMargin(0);
        document->setDefaultFont(QFont(QStringLiteral("Helvetica"), 11));
        document->setPlainText(readText(url));
        return {std::move(document)};
    }
    if (ext == u"html" || ext == u"htm")
        return {attributedHTML(readText(url), folderOf(url))};
    // The HTML export leaves its pictures beside the page, so this folder must outlive the
    // function and is handed over with the document.
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw ConvertError::unreadable(displayName(url));
    const QString page = convertWithOffice(url, Format::html, folder->path(), run);
    const QUrl pageURL = fileURL(page);
    return {attributedHTML(readText(pageURL), folderOf(pageURL)), std::move(folder)};
}

int renderPDF(QTextDocument& text, const QString& outputPath, const QString& outputName, QSizeF pageSize)
{
    QPdfWriter writer(outputPath);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(pageSize, QPageSize::Point, {}, QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                     QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ConvertError::failed(outputName, QStringLiteral("couldn’t create a PDF in this folder."));

    // Block numbers start at 0, so block 400000 is the first beyond the limit. A text of 400001
    // blocks loses that block's text but keeps it as an empty last one. The caller's own document
    // is shortened.
    if (text.blockCount() > kMaxBlocks) {
        QTextCursor cut(text.findBlockByNumber(kMaxBlocks));
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    const QSizeF area(writer.width(), writer.height());
    // The device is set before the page size, so that fonts are measured at the writer's 72 units
    // per inch, the scale the area is given in.
    text.documentLayout()->setPaintDevice(&writer);
    text.setPageSize(area);
    const int pages = std::clamp(text.pageCount(), 1, kMaxPages);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        // The layout is one tall strip. With an area 728 high, page index 2 is shifted up by 1456
        // and shows 1456 to 2184 of the strip. The clip is in strip coordinates, so it has to
        // follow the translation.
        painter.translate(0, -page * area.height());
        context.clip = QRectF(QPointF(0, page * area.height()), area);
        painter.setClipRect(context.clip);
        text.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

} // namespace tarnwick::DocumentConvert
