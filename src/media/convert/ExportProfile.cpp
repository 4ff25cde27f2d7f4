#include "media/convert/ExportProfile.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

// Data and subtitle streams are left out: an MP4 cannot hold most
// subtitle formats, and ffmpeg would refuse the whole file for one.
const QStringList kPictureAndSound{u"-map"_s, u"0:v:0?"_s, u"-map"_s, u"0:a:0?"_s, u"-sn"_s, u"-dn"_s};

const QStringList kAac{u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"256k"_s};
const QStringList kPcm{u"-c:a"_s, u"pcm_s16le"_s};

} // namespace

QStringList encoderArguments(ExportProfile profile)
{
    switch (profile) {
    case ExportProfile::h264:
        // 4:2:0 is the one layout every player decodes.
        return kPictureAndSound + QStringList{u"-c:v"_s, u"libx264"_s, u"-crf"_s, u"18"_s, u"-pix_fmt"_s, u"yuv420p"_s}
            + kAac;
    case ExportProfile::hevc:
        // The hvc1 tag is the one the players of phones and tablets accept;
        // x265 keeps its banner off standard error, which is the failure text.
        return kPictureAndSound
            + QStringList{u"-c:v"_s, u"libx265"_s, u"-crf"_s, u"22"_s, u"-pix_fmt"_s, u"yuv420p"_s,
                          u"-x265-params"_s, u"log-level=error"_s, u"-tag:v"_s, u"hvc1"_s}
            + kAac;
    case ExportProfile::proRes422:
        return kPictureAndSound
            + QStringList{u"-c:v"_s, u"prores_ks"_s, u"-profile:v"_s, u"2"_s, u"-pix_fmt"_s, u"yuv422p10le"_s} + kPcm;
    case ExportProfile::proRes4444:
        return kPictureAndSound
            + QStringList{u"-c:v"_s, u"prores_ks"_s, u"-profile:v"_s, u"4"_s, u"-pix_fmt"_s, u"yuva444p10le"_s} + kPcm;
    case ExportProfile::aacAudio:
        return QStringList{u"-map"_s, u"0:a:0"_s, u"-vn"_s, u"-sn"_s, u"-dn"_s} + kAac;
    case ExportProfile::passthrough:
        return {u"-map"_s, u"0"_s, u"-c"_s, u"copy"_s};
    }
    Q_UNREACHABLE();
}

QStringList containerArguments(ExportFileType fileType)
{
    const auto muxer = [fileType] {
        switch (fileType) {
        case ExportFileType::mp4: return u"mp4"_s;
        case ExportFileType::mov: return u"mov"_s;
        case ExportFileType::m4v:
        case ExportFileType::m4a: return u"ipod"_s;
        }
        Q_UNREACHABLE();
    };
    return {u"-movflags"_s, u"+faststart"_s, u"-f"_s, muxer()};
}

std::optional<qint64> bitsPerSecond(ExportProfile profile)
{
    // The picture's rates are those of a 1080p film at these settings.
    constexpr qint64 aac = 256'000;
    constexpr qint64 pcm = 48'000 * 16 * 2;
    switch (profile) {
    case ExportProfile::h264: return 8'000'000 + aac;
    case ExportProfile::hevc: return 4'000'000 + aac;
    case ExportProfile::proRes422: return 147'000'000 + pcm;
    case ExportProfile::proRes4444: return 330'000'000 + pcm;
    case ExportProfile::aacAudio: return aac;
    case ExportProfile::passthrough: return std::nullopt;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick::MediaConvert
