/*
 * Makes the short line of facts for a source file. `describe` lets ConvertGroup sort the file and
 * hands it to the one reader for its group. Most readers return no line when the file yields
 * nothing usable, while sound and video always get at least a length. Only the video path fills in
 * `ownVideo` and `silent`; the rest go through `lineOnly`, which leaves both at their defaults.
 */
#include "media/convert/SourceDetails.h"

#include "fonts/library/FontFacts.h"
#include "media/convert/AudioTargets.h"
#include "media/convert/ConvertGroup.h"
#include "media/convert/MediaProbe.h"
#include "media/images/ImageFormat.h"
#include "media/info/CodecNames.h"
#include "media/info/MediaInfoReaders.h"
#include "media/info/MediaTimeTexts.h"
#include "media/scene/SceneLoader.h"
#include "media/subtitles/SubtitleReaders.h"
#include "media/subtitles/SubtitleText.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace tarnwick::SourceDetails {
namespace {

const QString kSeparator = u" · "_s;
// Lengths are written at this one rate, whatever the frame rate of the file, so sounds and videos
// read alike.
constexpr double kTimecodeRate = 25;

QString extensionOf(const QUrl& file)
{
    return pathExtension(file.fileName()).toLower();
}

Found lineOnly(std::optional<QString> line)
{
    Found found;
    found.line = std::move(line);
    return found;
}

// stat follows links, so a link to a regular file passes and the size is its target's. A failing
// stat counts as not fitting.
bool regularAtMost(const QUrl& file, qint64 limit)
{
    struct stat status {};
    return ::stat(nativePath(file).constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= limit;
}

std::optional<QString> pictureLine(const QUrl& file)
{
    const std::optional<ImageInfo> info = MediaInfoReaders::readImageInfo(localPath(file));
    if (!info || info->pixelWidth <= 0 || info->pixelHeight <= 0)
        return std::nullopt;
    QString line = u"%1 × %2"_s.arg(info->pixelWidth).arg(info->pixelHeight);
    if (info->dpi && *info->dpi > 0)
        line += kSeparator + localized(u"%1 dpi"_s).arg(*info->dpi);
    // A bare dash stands for no colour model here and is left out like an empty text, so the line
    // does not end in " · —".
    if (!info->colorModel.isEmpty() && info->colorModel != u"—"_s)
        line += kSeparator + info->colorModel;
    const QString extension = extensionOf(file);
    if (extension == u"tif"_s || extension == u"tiff"_s) {
        // The page directory is read, no page decoded; readImageInfo has
        // found a regular file.
        QFile device(localPath(file));
        // The count is 0 when the file does not open, and a single page adds nothing to the line.
        const int pages = device.open(QIODevice::ReadOnly) ? QImageReader(&device, "tiff").imageCount() : 0;
        if (pages > 1)
            line += kSeparator + localized(u"%1 pages, each becomes a file"_s).arg(pages);
    }
    return line;
}

// Only a PDF has its pages counted; another document gets no line, and neither does a PDF whose
// page count is unknown.
std::optional<QString> documentLine(const QUrl& file)
{
    if (extensionOf(file) != u"pdf"_s)
        return std::nullopt;
    const DocInfo info = MediaInfoReaders::readDocInfo(localPath(file));
    if (!info.pages)
        return std::nullopt;
    return countPhrase(*info.pages, u"page"_s);
}

std::optional<QString> fontLine(const QUrl& file)
{
    const WholeFile read = readWholeFile(nativePath(file), kMostWholeBytes);
    if (read.error != 0)
        return std::nullopt;
    // The content need not be a font, whatever the extension says; without facts there is no line.
    const std::optional<FontFacts> facts = fontFacts(read.content);
    if (!facts)
        return std::nullopt;
    return facts->fullName + kSeparator + localized(u"%1 glyphs"_s).arg(facts->glyphs);
}

// How many cues and when the last one ends: "12 lines · 1:05".
std::optional<QString> subtitleLine(const QUrl& file)
{
    const WholeFile read = readWholeFile(nativePath(file), kMostWholeBytes);
    if (read.error != 0)
        return std::nullopt;
    const std::optional<QString> text = SubtitleConvert::decodeText(read.content);
    if (!text)
        return std::nullopt;
    // The extension picks how the text is parsed, so a subtitle file under the wrong one may yield
    // no cues and then no line.
    const QList<SubtitleConvert::Cue> cues = SubtitleConvert::cues(*text, extensionOf(file));
    if (cues.isEmpty())
        return std::nullopt;
    // The readers keep every time within a hundred hours either side of zero.
    const long seconds = std::max(0L, std::lround(cues.last().end));
    // An end of 64.6 was rounded to 65 and reads "1:05"; one before zero was raised to 0 and reads
    // "0:00". From 3600 on the hours come first, so 3725 reads "1:02:05".
    const QString length = seconds < 3600
                               ? QString::asprintf("%ld:%02ld", seconds / 60, seconds % 60)
                               : QString::asprintf("%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return countPhrase(cues.size(), u"line"_s) + kSeparator + length;
}

std::optional<QString> modelLine(const QUrl& file)
{
    // The size is checked up front because loadScene is given no limit of its own.
    if (!regularAtMost(file, kMostWholeBytes))
        return std::nullopt;
    // Loading reports a bad model by throwing; here that only means no line, so one broken file
    // does not disturb the caller.
    try {
        const SceneCounts counts = sceneCounts(loadScene(file));
        return countPhrase(counts.objects, u"object"_s) + kSeparator
             + localized(u"%1 triangles"_s).arg(counts.triangles);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString channelWord(int channels)
{
    if (channels == 1)
        return localized(u"mono"_s);
    if (channels == 2)
        return localized(u"stereo"_s);
    // Six channels read "6 ch", and an unknown count reads "0 ch".
    return localized(u"%1 ch"_s).arg(channels);
}

// The probe has already put the longest stream's length in place of an unknown total, so the
// fallback to `stream` matters mainly when the total is infinite or not a number. No stream gives
// 0.
double lengthOf(const MediaProbe::Media& media, const MediaProbe::Stream* stream)
{
    if (media.duration > 0 && std::isfinite(media.duration))
        return media.duration;
    return stream ? stream->duration : 0;
}

// Sound at 44100 Hz with two channels starts "44100 Hz · stereo", then come length and codec.
// Without a sound stream or a sample rate only the length is left, so the line is never empty for
// want of a track.
QString soundLine(const MediaProbe::Media& media)
{
    const MediaProbe::Stream* sound = media.first(MediaProbe::Stream::Type::audio);
    const QString length = MediaTimeTexts::timecode(lengthOf(media, sound), kTimecodeRate);
    if (!sound || sound->sampleRate <= 0)
        return length;
    return localized(u"%1 Hz"_s).arg(sound->sampleRate) + kSeparator + channelWord(sound->channels) + kSeparator
         + length + kSeparator + CodecNames::audio(CodecNames::audioFormatID(sound->codec));
}

Found mediaFound(const QUrl& file)
{
    // A file the probe cannot read still gets a line, a timecode of zero, unlike the other groups.
    const std::optional<MediaProbe::Media> media = MediaProbe::probe(nativePath(file));
    if (!media)
        return lineOnly(MediaTimeTexts::timecode(0, kTimecodeRate));
    const MediaProbe::Stream* picture = media->first(MediaProbe::Stream::Type::video);
    // No video stream means a sound line, even when ConvertGroup put the file under video. Covers
    // do not count as video, so a song with one lands here too.
    if (!picture)
        return lineOnly(soundLine(*media));
    Found found;
    QString line = u"%1 × %2"_s.arg(std::abs(picture->size.width())).arg(std::abs(picture->size.height())) + kSeparator
                 + localized(u"%1 fps"_s).arg(MediaTimeTexts::frameRate(picture->fps)) + kSeparator
                 + MediaTimeTexts::timecode(lengthOf(*media, picture), kTimecodeRate);
    // The code stored in the container comes before the one derived from the codec's name, since
    // one codec can be stored under several codes.
    const std::optional<QByteArray> code = picture->fourCC ? picture->fourCC : CodecNames::videoFourCC(picture->codec);
    // With neither code the codec's short name is shown instead, and videoFormat has to decide
    // from the extension and an empty code. With no name either, both the codec and `ownVideo` are
    // left out.
    if (code || !picture->codec.isEmpty()) {
        line += kSeparator + CodecNames::video(code.value_or(picture->codec));
        found.ownVideo = MediaConvert::videoFormat(extensionOf(file), code);
    }
    if (!media->hasAudio()) {
        // The no-break space keeps the two words together when the line wraps.
        line += kSeparator + localized(u"no\u00A0sound"_s);
        found.silent = true;
    }
    found.line = line;
    return found;
}

} // namespace

Found describe(const QUrl& file)
{
    const std::optional<ConvertGroup> group = ConvertGroup::of(file);
    if (!group)
        return {};
    // There is no default case, so a compiler that checks switches can point out a group added
    // later; the empty result below covers values outside the enumeration.
    switch (*group) {
    case ConvertGroup::images: return lineOnly(pictureLine(file));
    case ConvertGroup::video:
    case ConvertGroup::audio: return mediaFound(file);
    case ConvertGroup::documents: return lineOnly(documentLine(file));
    case ConvertGroup::fonts: return lineOnly(fontLine(file));
    case ConvertGroup::subtitles: return lineOnly(subtitleLine(file));
    case ConvertGroup::models: return lineOnly(modelLine(file));
    }
    return {};
}

} // namespace tarnwick::SourceDetails
