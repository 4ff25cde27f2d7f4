/*
 * Answers fixed questions about a conversion target by switching on its one stored enum value:
 * what to show for it, what its files are called and how it is made. kind() picks the way of
 * making it; for the Movie kind, exportPreset() and fileType() then give the codec and the
 * container. The texts for people come from title(), group(), badge(), note() and detail(), and
 * some of these build on others: badge() on kind() and ext(), detail() on note(). Nothing is
 * cached or changed, so the calls can come in any order.
 */
#include "media/convert/MediaConvert.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

QString VideoFormat::title() const
{
    switch (value_) {
    case mp4H264: return u"MP4 H.264"_s;
    case mp4HEVC: return u"MP4 HEVC"_s;
    case movH264: return u"MOV H.264"_s;
    case movProRes422: return u"ProRes 422"_s;
    case movHEVC: return u"MOV HEVC"_s;
    case movProRes4444: return u"ProRes 4444"_s;
    case m4v: return u"M4V"_s;
    case gif: return u"GIF"_s;
    case audioOnly: return localized(u"AAC audio"_s);
    case wav: return localized(u"WAV audio"_s);
    case aiff: return localized(u"AIFF audio"_s);
    case mp3: return localized(u"MP3 audio"_s);
    case pngFrames: return localized(u"PNG frames"_s);
    case jpegFrames: return localized(u"JPEG frames"_s);
    case tiffFrames: return localized(u"TIFF frames"_s);
    case exrFrames: return localized(u"EXR frames"_s);
    case tgaFrames: return localized(u"TGA frames"_s);
    case jp2Frames: return localized(u"JPEG 2000 frames"_s);
    case subtitles: return localized(u"Subtitles SRT"_s);
    }
    // Every enumerator returns above, and with no default the compiler can warn when a new one
    // lacks a case. Getting here takes a value_ outside the enum, which is undefined behaviour.
    Q_UNREACHABLE();
}

// Grouping follows what the user gets, not kind(): audioOnly is a Movie there but sits under
// "Sound only" here.
QString VideoFormat::group() const
{
    switch (value_) {
    case mp4H264: case mp4HEVC: case movH264: case movProRes422: case movHEVC: case movProRes4444: case m4v:
    case gif: return u"Video"_s;
    case audioOnly: case wav: case aiff: case mp3: return u"Sound only"_s;
    case pngFrames: case jpegFrames: case tiffFrames: case exrFrames: case tgaFrames: case jp2Frames:
        return u"Frames"_s;
    case subtitles: return u"Text"_s;
    }
    Q_UNREACHABLE();
}

QString VideoFormat::ext() const
{
    switch (value_) {
    case mp4H264: case mp4HEVC: return u"mp4"_s;
    // Four targets share "mov", so an extension can't be turned back into its target.
    case movH264: case movProRes422: case movHEVC: case movProRes4444: return u"mov"_s;
    case m4v: return u"m4v"_s;
    case gif: return u"gif"_s;
    case audioOnly: return u"m4a"_s;
    case wav: return u"wav"_s;
    case aiff: return u"aiff"_s;
    case mp3: return u"mp3"_s;
    case pngFrames: return u"png"_s;
    case jpegFrames: return u"jpg"_s;
    case tiffFrames: return u"tif"_s;
    case exrFrames: return u"exr"_s;
    case tgaFrames: return u"tga"_s;
    case jp2Frames: return u"jp2"_s;
    case subtitles: return u"srt"_s;
    }
    Q_UNREACHABLE();
}

QString VideoFormat::badge() const
{
    if (std::holds_alternative<Frames>(kind()))
        return ext().toUpper();
    switch (value_) {
    case mp4H264: case mp4HEVC: return u"MP4"_s;
    // The extension would give "M4A"; the badge names the codec instead.
    case audioOnly: return u"AAC"_s;
    default: return ext().toUpper();
    }
}

VideoFormat::Kind VideoFormat::kind() const
{
    switch (value_) {
    case mp4H264: case mp4HEVC: case movH264: case movProRes422: case movHEVC: case movProRes4444: case m4v:
    // Sound alone, yet made as a movie: exportPreset() gives aacAudio and fileType() m4a. The
    // other three sound targets carry an AudioFormat instead.
    case audioOnly: return Movie{};
    case gif: return Gif{};
    case wav: return Audio{AudioFormat::wav};
    case aiff: return Audio{AudioFormat::aiff};
    case mp3: return Audio{AudioFormat::mp3};
    // The second string repeats what ext() returns for the same target, so change both together.
    case pngFrames: return Frames{u"public.png"_s, u"png"_s};
    case jpegFrames: return Frames{u"public.jpeg"_s, u"jpg"_s};
    case tiffFrames: return Frames{u"public.tiff"_s, u"tif"_s};
    case exrFrames: return Frames{u"com.ilm.openexr-image"_s, u"exr"_s};
    case tgaFrames: return Frames{u"com.truevision.tga-image"_s, u"tga"_s};
    case jp2Frames: return Frames{u"public.jpeg-2000"_s, u"jp2"_s};
    case subtitles: return Subtitles{};
    }
    Q_UNREACHABLE();
}

ExportProfile VideoFormat::exportPreset() const
{
    switch (value_) {
    case mp4H264: case movH264: case m4v: return ExportProfile::h264;
    case mp4HEVC: case movHEVC: return ExportProfile::hevc;
    case movProRes422: return ExportProfile::proRes422;
    case movProRes4444: return ExportProfile::proRes4444;
    case audioOnly: return ExportProfile::aacAudio;
    // A new movie target without a case above lands here silently and gets passthrough.
    default: return ExportProfile::passthrough;
    }
}

ExportFileType VideoFormat::fileType() const
{
    switch (value_) {
    case mp4H264: case mp4HEVC: return ExportFileType::mp4;
    case m4v: return ExportFileType::m4v;
    case audioOnly: return ExportFileType::m4a;
    // Serves the four MOV movies and also every target that isn't a movie, so check kind() before
    // relying on it.
    default: return ExportFileType::mov;
    }
}

std::optional<QString> VideoFormat::note() const
{
    switch (value_) {
    case mp4HEVC: case movHEVC: return u"Half the size of H.264, 2016+ devices"_s;
    case movProRes422: case movProRes4444: return u"Large files; edit-friendly"_s;
    case gif: return u"256 colours, no sound — keep it short"_s;
    case exrFrames: return u"For compositing"_s;
    case tgaFrames: return u"For older VFX tools"_s;
    case subtitles: return u"The subtitle tracks of the file"_s;
    default: return std::nullopt;
    }
}

std::optional<QString> VideoFormat::detail() const
{
    switch (value_) {
    case mp4H264: case movH264: case m4v: return std::nullopt;
    // These five all have a text in note(); dropping one there would empty its description here
    // too.
    case mp4HEVC: case movHEVC: case movProRes422: case movProRes4444: case gif: return note();
    case audioOnly: case wav: case aiff: case mp3: return u"Sound only — the picture is dropped"_s;
    case pngFrames: case jpegFrames: case tiffFrames: case jp2Frames: return u"A folder with one image per frame"_s;
    case exrFrames: return u"A folder with one image per frame — for compositing"_s;
    case tgaFrames: return u"A folder with one image per frame — for older VFX tools"_s;
    case subtitles: return u"Subtitle tracks as SRT — burned-in subtitles can't be taken out"_s;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick::MediaConvert
