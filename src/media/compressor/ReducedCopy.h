#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Compressor {

// The private folder a reduction writes its attempts into, made inside the
// destination (so the accepted one is published by a rename on the same
// volume) and removed with whatever is left in it when the object goes,
// however the reduction ends.
class ReductionFolder {
public:
    // Throws CompressError::failed with `name` when the folder cannot be
    // made in `destination`.
    ReductionFolder(const QUrl& destination, const QString& name);
    ~ReductionFolder();
    ReductionFolder(const ReductionFolder&) = delete;
    ReductionFolder& operator=(const ReductionFolder&) = delete;

    // The native path of `file` inside the folder.
    QByteArray file(const QByteArray& file) const { return path_ + '/' + file; }

private:
    QByteArray path_;
};

// Moves the accepted attempt at the native path `written` onto the free
// name outputURL gives `wanted` with the suffix " (compressed)" in
// `folder` (beside `wanted` when none), never over any entry: when the name
// is taken meanwhile, the next free one, a few times over. The copy's URL;
// throws CompressError::failed with `name` when it cannot. Blocking.
QUrl publishCopy(const QByteArray& written, const QUrl& wanted, const std::optional<QUrl>& folder,
                 const QString& name);

} // namespace tarnwick::Compressor
