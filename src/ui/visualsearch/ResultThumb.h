#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class ThumbnailCache;

namespace CloudSync {
class CloudPlaceholders;
}

// The picture of one result of the visual search: for a video found at a
// moment the frame at that moment, otherwise the file's thumbnail, or its
// icon when no thumbnail can be made.
//
// Contract:
// - The load key is the file's path, "|" and the time in its shortest
//   decimal form with at least one decimal ("12.5", "3.0"), -1.0 without a
//   time. A load starts when the thumb is made and whenever `setSource`
//   changes the key; the same key starts nothing.
// - A load with a time first asks the placeholders whether the file's
//   content is on this computer; a dataless file is never opened. Else the
//   frame at the time (fitted in kFrameSide × kFrameSide) is read on the
//   work pool; a frame that comes is the picture. Without a frame (no time,
//   dataless, undecodable, gone) the thumbnail cache's picture at
//   kThumbnailSize is taken, the stored one at once, else the one it makes;
//   without one the icon cache's icon of the file. After a load `image` is
//   never null.
// - A new key keeps the old picture until the new load answers; an answer
//   of a load whose key has since changed is dropped, as is one that comes
//   after the thumb is gone (the frame read itself runs to its end).
// - Nothing here stores pictures: the caches are the thumbnail and icon
//   caches'.
// Main thread; `changed` follows every picture applied.
class ResultThumb : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameSide = 440;
    static constexpr double kThumbnailSize = 220;
    // How far from the asked time a decoded frame may lie.
    static constexpr double kFrameTolerance = 0.5;

    // Blocking, any thread: the frame of a video file at a time; a null
    // image when there is none.
    using FrameReader = std::function<QImage(const QUrl& file, double seconds)>;

    struct Services {
        // None: the system's placeholders.
        std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders;
        // None: the shared cache.
        ThumbnailCache* thumbnails = nullptr;
        // Empty: videoFrame.
        FrameReader frames;
    };

    ResultThumb(const QUrl& url, std::optional<double> time, QObject* parent = nullptr);
    ResultThumb(const QUrl& url, std::optional<double> time, Services services, QObject* parent = nullptr);
    ~ResultThumb() override;

    const QUrl& url() const { return url_; }
    const std::optional<double>& time() const { return time_; }
    const QString& key() const { return key_; }
    void setSource(const QUrl& url, std::optional<double> time);

    // Null until the first load answers.
    const QImage& image() const { return image_; }
    // Whether the picture is a frame of the video (not a thumbnail or icon).
    bool showsFrame() const { return frame_; }
    // The picture scaled to fill `size` (device pixels), the overflow cut
    // evenly; null before the first picture.
    QImage filled(QSize size) const;

    static QString loadKey(const QUrl& url, std::optional<double> time);
    // The frame at `seconds` through VideoFrames::frameAt, fitted in
    // kFrameSide; blocking.
    static QImage videoFrame(const QUrl& file, double seconds);

Q_SIGNALS:
    void changed();

private:
    void load();
    void apply(quint64 generation, QImage image, bool frame);

    Services services_;
    QUrl url_;
    std::optional<double> time_;
    QString key_;
    QImage image_;
    bool frame_ = false;
    quint64 generation_ = 0;
};

} // namespace tarnwick
