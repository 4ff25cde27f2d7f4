#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

// The stand-in for the desktop's thumbnail generator: the system decodes
// pictures itself.
//
// Contract:
// - `generate` blocks its caller and may run on any thread, several at once.
// - Only a regular file is read, also at the end of a link: a named pipe, a
//   device or a socket, or a link to one, is `iconOnly` without a byte read
//   (a pipe is never waited on); a link that leads nowhere is `failed`.
// - Images Qt reads (JPEG, PNG, GIF, TIFF, WebP, TGA, ICNS, SVG, ...) are
//   decoded here, scaled while reading and within an allocation limit; the
//   decodes of all threads together hold at most kDecodingBudget bytes of
//   pixels, and a decode waits until its picture fits.
// - A picture that declares more pixels than its file could hold, or more
//   than 8192 × 8192, or whose decode would take more than the allocation
//   limit, is decoded by the helper program instead, as are PDF (first
//   page), HEIF/HEIC (the file's own thumbnail, else its primary image) and
//   video (a frame about 10 % in). The helper gets at most 10 s and a memory
//   limit: a file that crashes or hangs it, or whose data breaks off, is a
//   failure, and the application is not harmed.
// - The answer's picture fits in `edge` × `edge` pixels, keeping its shape.
// - `iconOnly`: the type has no preview here (text, archives, ...);
//   `failed`: it has one but this file gave none (damaged, cut off, gone).
namespace tarnwick {

class ThumbnailGenerator {
public:
    enum class Outcome { thumbnail, iconOnly, failed };

    struct Result {
        Outcome outcome = Outcome::failed;
        QImage image; // set for `thumbnail` only
    };

    // The pixels in-process decodes hold at most, all threads together.
    static constexpr qint64 kDecodingBudget = qint64(512) << 20;

    virtual ~ThumbnailGenerator();

    // `path` is path text (NativePath.h).
    virtual Result generate(const QString& path, int edge) const;

    // Whether a picture that declares `declared` pixels in a file of
    // `fileSize` bytes may be decoded in the application: at most 8192 ×
    // 8192 pixels, and no more than its file could hold.
    static bool decodesInProcess(QSize declared, qint64 fileSize);

    // The generator the process uses.
    static std::shared_ptr<const ThumbnailGenerator> system();
};

} // namespace tarnwick
