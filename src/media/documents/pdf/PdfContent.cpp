/*
 * Opens PDFs with QPDF and decodes page and form streams through BoundedContent, a sink that keeps
 * the bytes in memory. QPDF's exceptions end here: callers get false or an empty optional instead.
 */
#include "media/documents/pdf/PdfContent.h"

#include "platform/files/NativeFile.h"

#include <QFile>

#include <qpdf/QPDFExc.hh>

#include <exception>
#include <stdexcept>

namespace tarnwick::PdfContent {

void BoundedContent::write(unsigned char const* data, size_t length)
{
    if (tooLong_)
        return;
    // Exactly 64 MiB still fits; one byte more gives the content up.
    if (content_.size() + length > kPageContentLimit) {
        tooLong_ = true;
        content_.clear();
        // Clearing alone would keep the buffer allocated.
        content_.shrink_to_fit();
        throw std::length_error("page content too long");
    }
    content_.append(reinterpret_cast<const char*>(data), length);
}

bool open(QPDF& pdf, const QByteArray& path)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return false;
    try {
        // Set before reading, as damage found while parsing would otherwise be printed.
        pdf.setSuppressWarnings(true);
        // QPDF opens its own descriptor by name; through the one checked
        // here it reads the very file that was found regular.
        pdf.processFile(("/proc/self/fd/" + QByteArray::number(file.handle())).constData());
        // `file` closes on return, which is fine: QPDF holds the descriptor it opened itself and
        // reads objects through it later.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> pageContent(QPDFObjectHandle page)
{
    BoundedContent content;
    try {
        page.pipePageContents(&content);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return content.content();
}

std::optional<std::string> streamContent(QPDFObjectHandle stream)
{
    BoundedContent content;
    try {
        if (!stream.pipeStreamData(&content, 0, qpdf_dl_all))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return content.content();
}

} // namespace tarnwick::PdfContent
