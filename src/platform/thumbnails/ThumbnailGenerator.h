#pragma once

#include <QImage>
#include <QString>

#include <memory>

// The stand-in for the desktop's thumbnail generator: the system decodes
// pictures itself.
//
// Contract:
// - `generate` blocks its caller and may run on any thread, several at once.
// - Images Qt reads (JPEG, PNG, GIF, TIFF, WebP, TGA, ICNS, SVG, ...) are
//   decoded here, scaled while reading and within an allocation limit.
// - PDF (first page), HEIF/HEIC (the file's own thumbnail, else its primary
//   image) and video (a frame about 10 % in) are decoded by the helper
//   program, which gets at most 10 s and a memory limit: a file that crashes
//   or hangs it is a failure, and the application is not harmed.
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

    virtual ~ThumbnailGenerator();

    // `path` is path text (NativePath.h).
    virtual Result generate(const QString& path, int edge) const;

    // The generator the process uses.
    static std::shared_ptr<const ThumbnailGenerator> system();
};

} // namespace tarnwick
