#pragma once

#include "media/compressor/ImageMethod.h"
#include "media/images/ImageConvert.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class CancelFlag;

namespace Compressor {

// The compress sheet's estimate of how large the chosen pictures become:
// each reduced in memory, nothing written. Decoded pictures are kept
// between estimates, so another share, method or switch decodes nothing
// again. All work runs one estimate at a time on the preview's own thread;
// a newer request waits for the running one.
class CompressPreview {
public:
    struct Estimate {
        qint64 bytes = 0;  // the selection after reduction; a file not reduced counts whole
        QString note;      // of a selection of one file: its note or error; else empty
        int failed = 0;    // files unreadable, failed or not made smaller

        friend bool operator==(const Estimate&, const Estimate&) = default;
    };

    struct Request {
        QList<QUrl> files;
        bool allowJPEG = false;
        ImageMethod method = ImageMethod::compression;
        bool lockResolution = false;
        double share = 1;  // each file's target is its size times this
    };

    using Decoder = std::function<ImageConvert::LoadedImage(const QUrl&)>;

    // `decode` reads a picture (ImageConvert::loadImage unless a test
    // counts the reads).
    explicit CompressPreview(Decoder decode = [](const QUrl& url) { return ImageConvert::loadImage(url); });
    ~CompressPreview();
    CompressPreview(const CompressPreview&) = delete;
    CompressPreview& operator=(const CompressPreview&) = delete;

    static CompressPreview& shared();

    // The estimate of `request`, first dropping the kept pictures of files
    // it does not name. `cancel` is looked at before each file: once set,
    // the estimate ends without a result (none). Never blocks the caller.
    QFuture<std::optional<Estimate>> estimate(Request request, std::shared_ptr<const CancelFlag> cancel);

    // Forgets every kept picture (when there is nothing left to estimate).
    QFuture<void> clear();

private:
    std::optional<Estimate> estimated(const Request& request, const CancelFlag& cancel);

    Decoder decode_;
    QHash<QUrl, ImageConvert::LoadedImage> images_;  // on the preview's thread only
    QThreadPool thread_;
};

} // namespace Compressor

} // namespace tarnwick
