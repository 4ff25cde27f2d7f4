#pragma once

#include "remote/cloud/CloudPlaceholders.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Pictures and videos made at test time for the agent's file services.
namespace tarnwick::test {

// A JPEG of one colour whose EXIF block holds `orientation` and, when
// given, the original date text.
QByteArray jpegWithExif(int width, int height, QColor colour, int orientation,
                        const std::optional<QByteArray>& dateTimeOriginal);
// The same for any picture, stored as it is.
QByteArray jpegWithExif(const QImage& picture, int orientation,
                        const std::optional<QByteArray>& dateTimeOriginal = std::nullopt);

// A picture of one colour in `format` ("png", "jpeg", "tiff" …).
QByteArray solidPicture(int width, int height, QColor colour, const char* format);
// Any picture in `format`.
QByteArray encodedPicture(const QImage& image, const char* format);

// A video or picture made by the ffmpeg program at `path`; false (with a
// test failure) when it fails. What ffmpeg makes from its generated sources
// alone is made once per build tree and copied (support/KeptMedia.h).
bool makeWithFfmpeg(const QString& path, const QStringList& arguments);

// A copy of the MP4 (or QuickTime) file at `path` written to `copy` with
// the bytes of its media box zeroed: its container reads, no frame
// decodes. False (with a test failure) when it has no such box.
bool writeUndecodableCopy(const QString& path, const QString& copy);

// A sound file as the ffprobe and ffmpeg programs read it: its first sound
// track's codec, rate and channels, and the length of all it decodes to.
struct PlayedSound {
    QByteArray codec;
    int sampleRate = 0;
    int channels = 0;
    double decodedSeconds = 0;
};
// None (with a test failure) when ffprobe finds no sound track or ffmpeg
// reports an error decoding it.
std::optional<PlayedSound> playWithFfmpeg(const QString& path);

// Placeholders that say the listed files' content is only in the cloud.
class CloudOnly final : public CloudSync::CloudPlaceholders {
public:
    explicit CloudOnly(QSet<QUrl> files = {}) : files_(std::move(files)) {}
    bool isDataless(const QUrl& file) const override { return files_.contains(file); }
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }

private:
    QSet<QUrl> files_;
};

} // namespace tarnwick::test
