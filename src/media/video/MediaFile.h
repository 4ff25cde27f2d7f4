#pragma once

#include "media/video/MediaInput.h"
#include "media/video/TimecodeTrack.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

extern "C" {
struct AVPacket;
}

// One media file opened once for an in-depth measurement: MediaInput's
// context (only a regular file, bounded probing, a read deadline) and what
// a measurement needs beyond its stream facts: which streams are video,
// sound or timecode tracks, the file's encoder and creation date, a
// track's bit rate and duration with their fall-backs, and the first
// frame number of a QuickTime timecode track. Paths are native bytes
// (NativePath.h). Blocking; any thread; one file serves one thread at a
// time.
namespace tarnwick {

class MediaFile {
public:
    enum class Role {
        video,     // a picture track; a still attached as cover art is not one
        audio,
        timecode,  // a QuickTime "tmcd" track (other containers keep their timecode as a tag)
        other,     // subtitles, captions, data, attachments, cover art
    };

    // None when MediaInput cannot open the file.
    static std::optional<MediaFile> open(const QByteArray& path);

    const MediaInput& input() const { return input_; }
    // The file's duration in seconds, else its first video track's; 0 when
    // unknown.
    double duration() const;

    // The streams in the file's order.
    QList<const AVStream*> streams() const;
    static Role role(const AVStream& stream);
    // The first stream in the role; none without one.
    const AVStream* first(Role role) const;
    QList<const AVStream*> streams(Role role) const;

    // The first of the file's tags that name its encoding software
    // ("encoder", "software", QuickTime's "com.apple.quicktime.software"),
    // as stored, even empty; none without one.
    std::optional<QString> encoder() const;
    // The creation date a tag states: one kept as text exactly as stored
    // ("date", QuickTime's "com.apple.quicktime.creationdate"); else a
    // date value ("creation_time") as an ISO 8601 text in UTC to the
    // second ("2024-03-01T09:30:00Z"); none without one.
    std::optional<QString> creationDate() const;

    // The stream's bit rate as the demuxer states it, else its "BPS" tag
    // (Matroska's statistics); 0 when neither is known.
    static double bitRate(const AVStream& stream);
    // The stream's own duration in seconds; none when unknown.
    static std::optional<double> trackDuration(const AVStream& stream);

    // A timecode track's description; none when it states none.
    static std::optional<TimecodeTrack::Format> timecodeFormat(const AVStream& stream);
    // The frame number in the first of the track's first 16 samples that
    // holds one; none when none does or reading fails.
    std::optional<uint32_t> firstTimecodeFrame(const AVStream& stream);

    // Hands `visit` the stored packets of `stream` alone, from its start,
    // as long as it answers true; the demuxer passes over the other
    // streams without reading them, and the reading time is renewed
    // before each read, so only a read that stalls is given up. False when
    // a read failed before the end of the stream, or the file was cut off
    // inside it (its last packet read only in part, or the container's
    // index placing samples beyond the file's end).
    bool readPackets(const AVStream& stream, const std::function<bool(const AVPacket& packet)>& visit);

private:
    explicit MediaFile(MediaInput input) : input_(std::move(input)) {}

    MediaInput input_;
};

} // namespace tarnwick
