/*
 * Opens a source PDF and settles where its copy will go, so that both reductions start from the
 * same checks. Problems with the document are reported before problems with the folder, and all of
 * them before any page is processed.
 */
#include "media/compressor/PdfOpening.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/Destination.h"
#include "media/compressor/FileSize.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <poppler-qt6.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// Larger documents are beyond what a reduction holds in memory at once.
constexpr qint64 kLargestPDF = qint64(1) << 30;

} // namespace

// These are defaulted here and not in the header, because destroying the `unique_ptr` needs the
// full Poppler::Document type, which the header only declares.
OpenedPDF::OpenedPDF() = default;
OpenedPDF::OpenedPDF(OpenedPDF&&) noexcept = default;
OpenedPDF::~OpenedPDF() = default;

OpenedPDF openPDF(const QUrl& source, const std::optional<QUrl>& destination)
{
    // A damaged document gets its sentence from us; the library's own
    // complaints about it would only fill the log.
    static const bool quiet = [] {
        // The handler is set for the whole process; the static initialiser runs it once, even when
        // several threads open documents together.
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    OpenedPDF opened;
    opened.name = lastPathComponent(source);
    opened.before = fileSize(source);
    const WholeFile file = readWholeFile(nativePath(source), kLargestPDF);
    // A read error or a file over the limit leaves `document` null and so ends in the same
    // `unreadable` error as damaged data.
    if (file.error == 0)
        opened.document = Poppler::Document::loadFromData(file.content);
    if (!opened.document)
        throw CompressError::unreadable(opened.name);
    // This is asked before the page count, so a locked file gets the message about its password.
    if (opened.document->isLocked())
        throw CompressError::failed(opened.name, localized(u"the PDF is password-protected — open it in a PDF "
                                                           "viewer, export it without a password and try again."_s));
    if (opened.document->numPages() <= 0)
        throw CompressError::unreadable(opened.name);
    opened.folder = destination ? *destination : fileURL(parentPath(source));
    ensureWritable(opened.folder, opened.name);
    return opened;
}

} // namespace tarnwick::Compressor
