/*
 * Picks a reader by the file's extension and hands it the file under two limits: the caller's for
 * plain bytes and for the text of zipped documents, and a fourfold one for whole documents.
 * Documents are measured before their content is read; all but .doc files are then opened here and
 * read through that one open file.
 */
#include "search/files/SearchableText.h"

#include "actions/archives/ArchiveEngines.h"
#include "core/files/FolderPaths.h"
#include "files/text/RtfText.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "search/files/OfficeText.h"
#include "search/files/PdfText.h"
#include "search/files/PlainText.h"
#include "search/files/WordDocText.h"

#include <QFile>

#include <algorithm>

namespace tarnwick {
namespace {

enum class Format { plain, pdf, docx, odt, rtf, doc };

Format formatOf(const QUrl& file)
{
    const QString ext = pathExtension(lastPathComponent(file)).toLower();
    if (ext == u"pdf")
        return Format::pdf;
    if (ext == u"docx")
        return Format::docx;
    if (ext == u"odt")
        return Format::odt;
    if (ext == u"rtf")
        return Format::rtf;
    if (ext == u"doc")
        return Format::doc;
    return Format::plain;
}

// At most `limit` bytes from the start of the open file.
QByteArray head(QFile& file, qint64 limit)
{
    return file.read(std::clamp<qint64>(file.size(), 0, limit));
}

} // namespace

TextTools TextTools::installed()
{
    return {ArchiveEngines::find(QStringLiteral("catdoc"))};
}

std::optional<QString> searchableText(const QUrl& file, qint64 maxBytes, const TextTools& tools,
                                      const CancelFlag* cancel)
{
    const QByteArray path = nativePath(file);
    const Format format = formatOf(file);
    // Compared by division first, since the product could overflow; 32 MiB gives 128 MiB.
    const qint64 documentLimit = maxBytes > std::numeric_limits<qint64>::max() / kDocumentScanFactor
                                     ? std::numeric_limits<qint64>::max()
                                     : maxBytes * kDocumentScanFactor;
    // Plain files skip the size check because only their first maxBytes are read, so a huge log is
    // still searched at its start.
    if (format != Format::plain) {
        const std::optional<EntryStatus> status = entryStatus(path);
        if (!status || status->type != EntryStatus::Type::file || status->size > documentLimit)
            return std::nullopt;
    }
    // Settled before the open below, as the outside program is given the path and not an open
    // file.
    if (format == Format::doc)
        return tools.catdoc ? wordDocText(*tools.catdoc, path, cancel) : std::nullopt;

    QFile opened;
    if (openRegularFile(opened, path) != ContentOpen::opened)
        return std::nullopt;
    switch (format) {
    case Format::pdf:
        return pdfText(opened);
    case Format::docx:
    case Format::odt:
        // The descriptor is only lent: the QFile still owns it and closes it on return.
        return officeText(int(opened.handle()), format == Format::docx ? OfficeFormat::docx : OfficeFormat::odt,
                          documentLimit, maxBytes);
    case Format::rtf: {
        const QByteArray rtf = head(opened, documentLimit);
        if (rtf.isEmpty())
            return std::nullopt;
        return rtfText(rtf);
    }
    case Format::plain:
    // Already returned above; listed so that the switch names every format.
    case Format::doc:
        break;
    }
    return plainText(head(opened, maxBytes));
}

} // namespace tarnwick
