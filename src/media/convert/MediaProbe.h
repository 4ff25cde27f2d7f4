#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>

// Every stream of a media file as the converters, the reducer and the
// compression sheet need to know it, read in-process with libavformat
// (demuxing only, nothing decoded) through MediaInput: only a regular file,
// in bounded time and memory. Paths are native bytes (NativePath.h).
// Blocking; any thread but the main one.
namespace tarnwick::MediaProbe {

struct Stream {
    enum class Type { video, audio, subtitle, other };

    Type type = Type::other;
    QByteArray codec;                     // libavformat's short name ("h264", "aac")
    std::optional<QByteArray> fourCC;     // as the container stores it ("avc1")
    QSize size;                           // video: turned by the display matrix; empty otherwise
    double fps = 0;                       // video; 0 when unknown
    double duration = 0;                  // seconds; 0 when unknown
    int sampleRate = 0;                   // audio; 0 otherwise
    int channels = 0;                     // audio; 0 otherwise
    int sampleBits = 0;                   // audio: the source's bits a sample (lossless, PCM); 0 when unknown
    qint64 bitRate = 0;                   // bits a second; 0 when unknown
    bool encrypted = false;               // carries common-encryption data
};

struct Media {
    double duration = 0;  // seconds; 0 when unknown
    qint64 bitRate = 0;   // the whole file's, bits a second; 0 when unknown
    QList<Stream> streams;

    // The first stream of the type; none without one.
    const Stream* first(Stream::Type type) const;
    bool hasVideo() const { return first(Stream::Type::video) != nullptr; }
    bool hasAudio() const { return first(Stream::Type::audio) != nullptr; }
    // False when a stream is encrypted: such a file is protected from being
    // saved again.
    bool isExportable() const;
};

// The streams of the file; none when it is not a regular file or no
// media libavformat reads.
std::optional<Media> probe(const QByteArray& path);

} // namespace tarnwick::MediaProbe
