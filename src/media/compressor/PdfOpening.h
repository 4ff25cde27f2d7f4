#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

namespace tarnwick::Compressor {

// A PDF open for a reduction, with what both ways of reducing it need.
struct OpenedPDF {
    QString name;    // the source's last path component, which every error carries
    qint64 before = 0;  // the source's size in bytes
    std::unique_ptr<Poppler::Document> document;
    QUrl folder;     // where the copy goes: the destination, or the source's folder

    OpenedPDF();
    OpenedPDF(OpenedPDF&&) noexcept;
    ~OpenedPDF();
};

// Opens `source` for a reduction into `destination` (beside it when none),
// in this order: a file that is not a regular PDF of at most 1 GiB with a
// page is CompressError::unreadable; a document locked by a password is
// `failed`, asking for a copy without one; a folder that cannot be written
// is `failed` (ensureWritable). An owner-password document opens. Blocking;
// not on the main thread.
OpenedPDF openPDF(const QUrl& source, const std::optional<QUrl>& destination);

} // namespace tarnwick::Compressor
