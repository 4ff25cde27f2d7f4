#include "media/documents/PdfSource.h"

#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <poppler-qt6.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {

PdfSource::PdfSource(const QUrl& url) : name_(displayName(url)), base_(nameWithoutExtension(url))
{
    // A damaged document is answered with an error of its own; the
    // library's complaints about it would only fill the log.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    if (openRegularFile(file_, nativePath(url)) == ContentOpen::opened)
        document_ = Poppler::Document::load(&file_);
    if (!document_)
        throw ConvertError::unreadable(name_);
    if (document_->isLocked())
        throw ConvertError::failed(
            name_, u"the PDF is password-protected — open it in the default viewer, export it without a password and try again."_s);
    document_->setRenderHint(Poppler::Document::Antialiasing);
    document_->setRenderHint(Poppler::Document::TextAntialiasing);
}

PdfSource::~PdfSource() = default;

} // namespace tarnwick::DocumentConvert
