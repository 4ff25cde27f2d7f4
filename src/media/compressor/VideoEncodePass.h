#pragma once

#include "media/compressor/VideoPlan.h"
#include "media/convert/FfmpegExportSession.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Compressor {

// The file a reduced video is written as.
enum class VideoContainer { mp4, mov };

// "mp4" or "mov".
QString containerExtension(VideoContainer container);

// The optional encoder options of a pass, dropped one by one (in the order
// of the fields) while the encoder refuses them: the rate limits
// (-maxrate, -bufsize), the profile, the frame-rate hint.
struct VideoSettings {
    bool rateLimits = true;
    bool profile = true;
    bool frameRateHint = true;

    friend bool operator==(const VideoSettings&, const VideoSettings&) = default;
};

// The first variant `accepts` takes: `settings` as they are, then with the
// rate limits dropped, then the profile too, then the frame-rate hint too
// (an option already absent is not asked again); none when it takes none.
std::optional<VideoSettings> fitVideoSettings(const VideoSettings& settings,
                                              const std::function<bool(const VideoSettings&)>& accepts);

// The source's sound as the pass keeps it.
struct EncodeSound {
    int sampleRate = 0;  // 0 when unknown
    int channels = 0;    // 0 when unknown
};

// One pass: the source re-encoded by the ffmpeg program at `program` to the
// plan's size (turned upright first) and rates, into `target`.
struct EncodeRequest {
    QUrl source;
    VideoPlan plan;
    VideoCodec codec = VideoCodec::h264;
    double fps = 0;      // the source's frame rate; 0 when unknown (then 25 is written)
    double seconds = 0;  // the source's duration
    std::optional<EncodeSound> sound;  // none for a source without sound
    QByteArray target;   // native path where nothing is yet, in a folder of the caller's own
    VideoContainer container = VideoContainer::mp4;
    QString name;        // the source's name, which every error carries
    QUrl program;
    MediaConvert::FfmpegExportSession::Deadlines deadlines;
};

// The arguments ffmpeg takes for the request with `settings`, with the
// source's sound or without it.
QStringList encodeArguments(const EncodeRequest& request, const VideoSettings& settings, bool withSound);

// Whether a pass stops its child: a cancel or a failure must be seen on two
// consecutive ticks of the watchdog, and a tick without one starts the
// count again.
class EncodeWatchdog {
public:
    // One tick, `troubled` when a cancel or a failure is seen now; true
    // when the child is to be stopped.
    bool tick(bool troubled);

private:
    int strikes_ = 0;
};

// Runs one pass. While the encoder refuses its options (ffmpeg ends before
// its first frame) it runs again with the next variant of fitVideoSettings,
// and a source whose sound is refused is written without sound. Progress is
// the output time over the duration, at most 0.99 until the file is
// complete, then 1.0. The child keeps the export's deadlines and address-
// space cap; `isCancelled` is asked ten times a second: a cancel while the
// output moves stops it at once, otherwise on the watchdog's terms (ticks
// every 0.5 s). On return `target` holds the finished file; otherwise
// nothing is left there and CompressError `cancelled` or `failed` (the name
// and ffmpeg's words, "encoding failed", a deadline's sentence, or that no
// option variant was accepted) is thrown. Blocking; not on the main thread.
void encodePass(const EncodeRequest& request, const std::function<void(double)>& progress,
                const std::function<bool()>& isCancelled);

} // namespace tarnwick::Compressor
