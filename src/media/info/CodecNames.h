#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The names the convert tool shows for the codecs of a media file's tracks.
// Any thread.
namespace tarnwick::CodecNames {

// A video codec's four-character code as a name: "avc1" "H.264", "apch"
// "ProRes 422 HQ", "xd5c" "XDCAM HD422" …; any other code its four bytes
// as text, trimmed, "?" when they are no text.
QString video(const QByteArray& fourCC);
// An audio format identifier as a name: "aac " "AAC", ".mp3" "MP3", "lpcm"
// "PCM" …; any other identifier as text, the same way.
QString audio(const QByteArray& formatID);

// The four-character code of a video codec libavformat names ("h264"
// "avc1", "hevc" "hvc1"); none for codecs without one.
std::optional<QByteArray> videoFourCC(const QByteArray& libavName);
// The audio format identifier of a codec libavformat names ("aac" "aac ",
// "pcm_s16le" "lpcm"); the name itself for the rest.
QByteArray audioFormatID(const QByteArray& libavName);

} // namespace tarnwick::CodecNames
