#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

extern "C" {
struct AVChannelLayout;
}

// The names the convert tool and the preflight show for the codecs of a
// media file's tracks, and the codes they are named by. Any thread.
namespace tarnwick::CodecNames {

// A video codec's four-character code as a name: "avc1" "H.264", "apch"
// "ProRes 422 HQ", "xd5c" "XDCAM HD422" …; any other code its four bytes
// as text, trimmed, "?" when they are no text.
QString video(const QByteArray& fourCC);
// An audio format identifier as a name: "aac " "AAC", ".mp3" "MP3", "lpcm"
// "PCM" …; any other identifier as text, the same way.
QString audio(const QByteArray& formatID);

// A video codec's four-character code as the delivery profiles' word:
// "avc1" "h264", "dvh1" "hevc", "apco" "prores422proxy" …; any other code
// its name as text in lower case ("aprh", "xdv1", "raw").
QString key(const QByteArray& fourCC);
// The chroma sub-sampling a codec fixes by itself ("apch" "4:2:2", "ap4h"
// "4:4:4", "av01" "4:2:0" …); none for the codecs that state it in their
// stream (H.264 and HEVC among them) and for unknown codes.
std::optional<QString> chroma(const QByteArray& fourCC);

// The platform's channel-layout tag of a track's layout (the layout number
// in the upper 16 bits, the channel count in the lower): mono 0x640001,
// stereo 0x650002, 5.1 0x790006 (side or back), 7.1 0x800008; none for
// channels in no stated order and for every other layout.
std::optional<uint32_t> layoutTag(const AVChannelLayout& layout);
// A layout tag as the word a report shows: "mono", "stereo", "5.1", "7.1",
// or for channels discrete in order "<channels> discrete" with the track's
// own channel count; none for any other tag.
std::optional<QString> channelWords(uint32_t layoutTag, int channels);

// The four-character code of a video codec libavformat names ("h264"
// "avc1", "hevc" "hvc1"); none for codecs without one.
std::optional<QByteArray> videoFourCC(const QByteArray& libavName);
// The four-character code a video track is named by: the container's own
// tag where it has one ("hev1" read as "hvc1", "avc3" as "avc1"), else the
// code of libavformat's codec name and the stream's profile (ProRes's six
// profiles "apco" to "ap4x", DNxHR "AVdh", DNxHD "AVdn", then videoFourCC);
// none when neither gives one.
std::optional<QByteArray> videoFourCC(const std::optional<QByteArray>& containerTag, const QByteArray& libavName,
                                      int profile);
// The audio format identifier of a codec libavformat names ("aac" "aac ",
// "pcm_s16le" "lpcm"); the name itself for the rest.
QByteArray audioFormatID(const QByteArray& libavName);

} // namespace tarnwick::CodecNames
