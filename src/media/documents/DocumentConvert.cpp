/*
 * Decides what a document can be turned into. A URL's extension is mapped to a kind, the kind to
 * an ordered list of formats, and the source's own format is then taken out of that list. The
 * answer rests on the file name, except for an "ai" file, whose first bytes may be read. No state
 * is kept beyond constant tables, so the calls need no order.
 */
#include "media/documents/DocumentConvert.h"

#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QFile>

namespace tarnwick::DocumentConvert {
namespace {

QString lowerExtension(const QUrl& url)
{
    return pathExtension(url.fileName()).toLower();
}

// The mark may stand anywhere in the bytes read, not just at the start. A file that cannot be
// opened answers false, which leaves an "ai" file without a kind.
bool holdsPDFData(const QUrl& url)
{
    QFile file;
    if (!openForReading(file, nativePath(url)))
        return false;
    return file.read(1024).contains("%PDF");
}

} // namespace

QString Format::fileExtension() const
{
    switch (value_) {
    case jpeg: return QStringLiteral("jpg");
    case tiff: return QStringLiteral("tif");
    default: return rawValue();
    }
}

QString Format::title() const
{
    switch (value_) {
    case pptx: return QStringLiteral("PPTX PowerPoint");
    case ppsx: return localized("PPSX slideshow");
    case png: return localized("PNG pages");
    case jpeg: return localized("JPEG pages");
    case tiff: return localized("TIFF pages");
    case xlsx: return QStringLiteral("XLSX Excel");
    default: return rawValue().toUpper();
    }
}

std::optional<ImageFormat> Format::imageFormat() const
{
    switch (value_) {
    case png: return ImageFormat::png;
    case jpeg: return ImageFormat::jpeg;
    case tiff: return ImageFormat::tiff;
    default: return std::nullopt;
    }
}

std::optional<Kind> kind(const QUrl& url, const PlaceholderTest& isPlaceholder)
{
    return kind(url, lowerExtension(url), isPlaceholder);
}

std::optional<Kind> kind(const QUrl& url, const QString& lowerExtension, const PlaceholderTest& isPlaceholder)
{
    static const struct {
        Kind kind;
        QStringList extensions;
    } kinds[] = {
        {Kind::text, {"txt", "rtf", "rtfd", "html", "htm", "doc", "docx", "odt", "webarchive", "md", "markdown", "xml"}},
        {Kind::presentation, {"pptx", "ppt", "key", "pps", "ppsx", "pptm", "potx"}},
        {Kind::spreadsheet, {"xlsx", "xlsm", "xls", "numbers", "csv", "tsv"}},
        {Kind::pages, {"pages"}},
    };
    if (lowerExtension == u"pdf")
        return Kind::pdf;
    if (lowerExtension == u"ai") {
        // The placeholder test stands first so that the short-circuit keeps a placeholder from
        // being opened.
        if (tarnwick::isPlaceholder(isPlaceholder, url) || holdsPDFData(url))
            return Kind::pdf;
        return std::nullopt;
    }
    for (const auto& each : kinds) {
        if (each.extensions.contains(lowerExtension))
            return each.kind;
    }
    return std::nullopt;
}

QList<Format> targets(const QUrl& url, const PlaceholderTest& isPlaceholder)
{
    const std::optional<Kind> sourceKind = kind(url, isPlaceholder);
    if (!sourceKind)
        return {};
    QString ext = lowerExtension(url);
    QList<Format> offered;
    switch (*sourceKind) {
    case Kind::text:
        offered = {Format::pdf, Format::docx, Format::doc, Format::rtf, Format::txt, Format::html, Format::odt};
        break;
    case Kind::presentation:
        offered = {Format::pdf, Format::pptx, Format::png, Format::jpeg};
        break;
    case Kind::spreadsheet:
        offered = {Format::pdf, Format::xlsx, Format::csv, Format::tsv};
        break;
    case Kind::pages:
        offered = {Format::pdf};
        break;
    case Kind::pdf:
        // PDF is offered only to the "ai" spelling of this kind, ahead of the shared targets:
        // seven formats for "ai", six for "pdf".
        if (ext == u"ai")
            offered = {Format::pdf};
        offered += {Format::pptx, Format::ppsx, Format::png, Format::jpeg, Format::tiff, Format::txt};
        break;
    }
    // The spelling must match fileExtension(), or the comparison below would miss it: "page.htm"
    // is treated as "html", loses the html target and keeps pdf, docx, doc, rtf, txt and odt.
    if (ext == u"htm")
        ext = QStringLiteral("html");
    else if (ext == u"jpeg")
        ext = QStringLiteral("jpg");
    // A source whose extension equals no offered one, such as "md", keeps the whole list.
    offered.removeIf([&](Format format) { return format.fileExtension() == ext; });
    return offered;
}

} // namespace tarnwick::DocumentConvert
