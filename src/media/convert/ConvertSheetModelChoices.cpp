// The convert sheet's targets: the choices of each group, the default pick
// and the memory of the last target.
#include "media/convert/ConvertSheetModel.h"

#include "media/convert/AudioTargets.h"
#include "media/images/ImageConvert.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The id kept in the target memory for the one-PDF switch, which choices() does not list.
// rememberTarget writes it and recallTarget compares against it, so both must use the same text.
const QString kCombinedPDF = u"combined-pdf"_s;

// Sets `field` and tells of it when the value changes.
template <typename T>
bool assign(T& field, const T& value)
{
    // An equal value gives false, which keeps the setters below from emitting changed for nothing.
    // A double such as the DPI is compared exactly.
    if (field == value)
        return false;
    field = value;
    return true;
}

// The one format every file already has, when each has one and all agree.
template <typename Format, typename Yield>
std::optional<Format> sharedFormat(const QList<QUrl>& files, Yield yield)
{
    if (files.isEmpty())
        return std::nullopt;
    const std::optional<Format> first = yield(files.first());
    // A first file of unknown format settles it: no format is shared, and so the caller leaves no
    // target out.
    if (!first)
        return std::nullopt;
    for (const QUrl& file : files) {
        // A later file without a format also differs from the first. For a.srt and b.srt the
        // result is srt; for a.srt and b.vtt it is none, so both targets stay on offer.
        if (yield(file) != first)
            return std::nullopt;
    }
    return first;
}

// Lower-cased so that A.SRT and b.srt count as the same format when files are compared.
QString lowerExtension(const QUrl& file) { return pathExtension(file.fileName()).toLower(); }

// The line under each picture format's name.
QString imageSubtitle(ImageFormat format)
{
    // These texts are the untranslated keys; choices() passes them through localized().
    switch (format) {
    case ImageFormat::jpeg: return u"Smaller files"_s;
    case ImageFormat::png: return u"Lossless"_s;
    case ImageFormat::webp: return u"For the web"_s;
    case ImageFormat::tiff: return u"For print"_s;
    case ImageFormat::psd: return u"For Photoshop"_s;
    case ImageFormat::heic: return u"Apple devices"_s;
    case ImageFormat::avif: return u"Smallest for the web"_s;
    case ImageFormat::bmp: return u"Uncompressed"_s;
    case ImageFormat::ico: return u"Icons"_s;
    case ImageFormat::eps: return u"Raster for print"_s;
    case ImageFormat::gif: return u"One frame"_s;
    case ImageFormat::tga: return u"Games, video"_s;
    case ImageFormat::jp2: return u"Archives, cinema"_s;
    case ImageFormat::icns: return u"macOS icons"_s;
    case ImageFormat::exr: return u"Compositing, 3D"_s;
    }
    return {};
}

// Gives the title and then the line under it. choices() localizes only the second, so the first is
// shown as written here.
std::pair<QString, QString> fontTexts(FontConvert::Format format)
{
    switch (format) {
    case FontConvert::Format::desktop: return {u"TTF / OTF"_s, u"For apps"_s};
    case FontConvert::Format::woff2: return {u"WOFF2"_s, u"For the web"_s};
    case FontConvert::Format::woff: return {u"WOFF"_s, u"Older browsers"_s};
    }
    return {};
}

std::pair<QString, QString> subtitleTexts(SubtitleConvert::Format format)
{
    switch (format) {
    case SubtitleConvert::Format::srt: return {u"SRT"_s, u"Plays everywhere"_s};
    case SubtitleConvert::Format::vtt: return {u"WebVTT"_s, u"For the web and HTML5"_s};
    case SubtitleConvert::Format::ass: return {u"ASS"_s, u"For Aegisub and VLC"_s};
    case SubtitleConvert::Format::sbv: return {u"SBV"_s, u"For YouTube"_s};
    case SubtitleConvert::Format::lrc: return {u"LRC"_s, u"Song lyrics"_s};
    case SubtitleConvert::Format::ttml: return {u"TTML"_s, u"For broadcast and Netflix"_s};
    case SubtitleConvert::Format::sami: return {u"SAMI"_s, u"For Windows players"_s};
    }
    return {};
}

// Relies on the exact heading that group() returns. If that heading changes, this text must change
// with it, or silent videos would be offered sound targets again.
bool isSoundOnly(MediaConvert::VideoFormat format)
{
    return format.group() == u"Sound only"_s;
}

} // namespace

void ConvertSheetModel::pickImageFormat(ImageFormat format)
{
    const bool changedFormat = assign(imageFormat_, format);
    // The single | makes both assignments run. With || a changed format would skip the second one:
    // going from PNG to JPEG with the one-PDF switch on would leave the switch on. Both writes
    // share one changed signal.
    if (changedFormat | assign(imageToPDF_, false))
        Q_EMIT changed();
}

void ConvertSheetModel::setImageToPDF(bool on)
{
    if (!assign(imageToPDF_, on))
        return;
    Q_EMIT changed();
    // While the switch was on no picture choice counted as selected. Now the stored format counts
    // again, but it may not be on offer: if every file is a PNG and the stored format is PNG, the
    // default pick moves to JPEG.
    if (!on)
        pickDefaultChoice();
}

void ConvertSheetModel::setImageOptions(const ImageConvertOptions& options)
{
    // Only these two fields decide whether something changed. A further option that differs alone
    // would be neither stored nor announced until it is compared here too.
    if (imageOptions_.quality == options.quality && imageOptions_.trashOriginals == options.trashOriginals)
        return;
    imageOptions_ = options;
    Q_EMIT changed();
}

void ConvertSheetModel::setVideoFormat(MediaConvert::VideoFormat format)
{
    if (assign(videoFormat_, format))
        Q_EMIT changed();
}

void ConvertSheetModel::setGif(const MediaConvert::GIFOptions& gif)
{
    if (assign(gif_, gif))
        Q_EMIT changed();
}

void ConvertSheetModel::setAudioFormat(MediaConvert::AudioFormat format)
{
    if (assign(audioFormat_, format))
        Q_EMIT changed();
}

void ConvertSheetModel::setAudioOptions(const MediaConvert::AudioOptions& options)
{
    // As with the picture options, only the fields compared here can cause a write, so a new audio
    // option has to join this test.
    if (audioOptions_.bitrate == options.bitrate && audioOptions_.depth == options.depth)
        return;
    audioOptions_ = options;
    Q_EMIT changed();
}

void ConvertSheetModel::setDocumentFormat(DocumentConvert::Format format)
{
    if (assign(documentFormat_, format))
        Q_EMIT changed();
}

void ConvertSheetModel::setDocumentDPI(double dpi)
{
    if (assign(documentDPI_, dpi))
        Q_EMIT changed();
}

void ConvertSheetModel::setSubtitleFormat(SubtitleConvert::Format format)
{
    if (assign(subtitleFormat_, format))
        Q_EMIT changed();
}

void ConvertSheetModel::setModelFormat(ModelConvert::Format format)
{
    if (assign(modelFormat_, format))
        Q_EMIT changed();
}

void ConvertSheetModel::setOwnVideo(const QHash<QUrl, MediaConvert::VideoFormat>& own)
{
    if (!assign(ownVideo_, own))
        return;
    Q_EMIT changed();
    // A format found to be shared by every video drops out of the choices, and it may be the one
    // now picked; this call lets a new default be picked in that case.
    choicesMayHaveChanged();
}

void ConvertSheetModel::setSilentVideos(const QSet<QUrl>& silent)
{
    if (!assign(silentVideos_, silent))
        return;
    Q_EMIT changed();
    // Once every video is known to be silent the sound-only targets disappear, possibly with the
    // current pick among them.
    choicesMayHaveChanged();
}

bool ConvertSheetModel::allVideosSilent() const
{
    const QList<QUrl> videos = groups_.value(Group::video);
    // The empty test is needed because all_of is true for an empty list. A video not yet examined
    // is missing from the set and so counts as having sound.
    return !videos.isEmpty()
        && std::all_of(videos.begin(), videos.end(), [this](const QUrl& file) { return silentVideos_.contains(file); });
}

// Builds the list from the current fields at each call. An entry is selected when its format
// equals the group's stored one; since that format may be left out, the list can come back with
// nothing selected, which pickDefaultChoice then settles. Calling a choice's pick goes through the
// matching setter, so changed is emitted as for a direct edit.
QList<ConvertChoice> ConvertSheetModel::choices()
{
    const QList<QUrl> files = items();
    QList<ConvertChoice> made;
    // The picks write into the model, which outlives its choices.
    ConvertSheetModel* self = this;
    switch (group_) {
    case Group::images: {
        // These four come first in this order, which makes JPEG the usual default pick, and the
        // other writable formats follow without repeats.
        QList<ImageFormat> candidates{ImageFormat::jpeg, ImageFormat::png, ImageFormat::webp, ImageFormat::tiff};
        for (const ImageFormat format : ImageConvert::writableFormats()) {
            if (!candidates.contains(format))
                candidates.append(format);
        }
        const auto own = sharedFormat<ImageFormat>(files, [](const QUrl& file) { return ImageFormat::fromURL(file); });
        for (const ImageFormat format : candidates) {
            // An empty own equals no format, so files of mixed formats keep the whole list.
            if (format == own)
                continue;
            // With the one-PDF switch on no picture format is marked, though imageFormat_ keeps
            // its value. Picking one goes through pickImageFormat, which turns the switch off.
            made.append({format.rawValue(), format.displayName(), localized(imageSubtitle(format)), std::nullopt,
                         format == imageFormat_ && !imageToPDF_, [self, format] { self->pickImageFormat(format); }});
        }
        break;
    }
    case Group::video: {
        const auto own = sharedFormat<MediaConvert::VideoFormat>(
            files, [this](const QUrl& file) -> std::optional<MediaConvert::VideoFormat> {
                // The format comes from what setOwnVideo was given, not from the file name. Until
                // each video has an entry, nothing is left out as already converted.
                const auto found = ownVideo_.constFind(file);
                return found == ownVideo_.constEnd() ? std::nullopt : std::optional(*found);
            });
        const bool silent = allVideosSilent();
        for (const MediaConvert::VideoFormat format : MediaConvert::VideoFormat::allCases) {
            // MP3 stays hidden until the encoder search has answered yes, as canEncodeMP3_ starts
            // out false.
            if (format == own || (format == MediaConvert::VideoFormat::mp3 && !canEncodeMP3_)
                || (silent && isSoundOnly(format)))
                continue;
            made.append({format.rawValue(), format.title(), format.note(), format.group(), format == videoFormat_,
                         [self, format] { self->setVideoFormat(format); }});
        }
        break;
    }
    case Group::audio:
        for (const MediaConvert::AudioFormat format : MediaConvert::audioTargets(files, canEncodeMP3_)) {
            // When the raw value has no second part to serve as the subtitle, the line says
            // whether the format is compressed or lossless.
            const auto [title, rest] = splitTitle(format.rawValue().toUpper());
            const QString subtitle =
                rest.value_or(format.isLossy() ? localized(u"Compressed"_s) : localized(u"Lossless"_s));
            made.append({format.rawValue(), title, subtitle, std::nullopt, format == audioFormat_,
                         [self, format] { self->setAudioFormat(format); }});
        }
        break;
    case Group::documents:
        for (const DocumentConvert::Format format : commonDocumentFormats()) {
            const auto [title, subtitle] = splitTitle(format.title());
            made.append({format.rawValue(), title, subtitle, std::nullopt, format == documentFormat_,
                         [self, format] { self->setDocumentFormat(format); }});
        }
        break;
    case Group::fonts: {
        // TTF and OTF both count as desktop, so a group of a.ttf and b.otf is offered WOFF2 and
        // WOFF but not desktop.
        const auto own = sharedFormat<FontConvert::Format>(files, &ConvertSheetModel::ownFontFormat);
        for (const FontConvert::Format format : FontConvert::Format::allCases) {
            if (format == own)
                continue;
            const auto [title, subtitle] = fontTexts(format);
            made.append({format.rawValue(), title, localized(subtitle), std::nullopt, format == fontFormat_,
                         [self, format] { self->setFontFormat(format); }});
        }
        break;
    }
    case Group::subtitles: {
        const auto own = sharedFormat<QString>(files, [](const QUrl& file) -> std::optional<QString> {
            const QString extension = lowerExtension(file);
            // Both spellings become smi before the comparison with fileExtension(), so a.sami and
            // b.smi agree on one format.
            return extension == u"sami"_s ? u"smi"_s : extension;
        });
        for (const SubtitleConvert::Format format : SubtitleConvert::Format::allCases) {
            if (own == format.fileExtension())
                continue;
            const auto [title, subtitle] = subtitleTexts(format);
            made.append({format.rawValue(), title, localized(subtitle), std::nullopt, format == subtitleFormat_,
                         [self, format] { self->setSubtitleFormat(format); }});
        }
        break;
    }
    case Group::models: {
        const auto own = sharedFormat<QString>(
            files, [](const QUrl& file) -> std::optional<QString> { return lowerExtension(file); });
        for (const ModelConvert::Format format : ModelConvert::Format::allCases) {
            // Here the raw value itself is compared with the lower-cased extension, so a format's
            // raw value has to match the extension of its files to be left out.
            if (own == format.rawValue())
                continue;
            made.append({format.rawValue(), format.title(), format.note(), std::nullopt, format == modelFormat_,
                         [self, format] { self->setModelFormat(format); }});
        }
        break;
    }
    }
    return made;
}

void ConvertSheetModel::pickDefaultChoice()
{
    // With the switch on, having no selected choice is the intended state. Without this return the
    // first format would be picked, and pickImageFormat would turn the switch off again.
    if (group_ == Group::images && imageToPDF_)
        return;
    const QList<ConvertChoice> offered = choices();
    if (offered.isEmpty()
        || std::any_of(offered.begin(), offered.end(), [](const ConvertChoice& choice) { return choice.selected; }))
        return;
    // The pick runs the group's setter, so the new default is stored and announced like a user's
    // choice.
    offered.first().pick();
}

void ConvertSheetModel::recallTarget()
{
    // A group without files is not marked as recalled, so a later call can still recall its target
    // once files are there.
    if (recalled_.contains(group_) || items().isEmpty())
        return;
    // Marked before the lookup, so a group with nothing remembered is not asked again, and a
    // listener to the changed signals sent below that calls back in stops at the check above.
    recalled_.insert(group_);
    const ConvertMemory::Recalled memory = ConvertMemory::recall(group_.rawValue(), items(), defaults_);
    if (!memory.target)
        return;
    // The options are applied even if the remembered target turns out not to be on offer.
    applyRemembered(memory.settings);
    if (group_ == Group::images && *memory.target == kCombinedPDF) {
        // The picture format is settled while the switch is still off, because pickDefaultChoice
        // does nothing once it is on.
        pickDefaultChoice();
        setImageToPDF(true);
        return;
    }
    // A remembered target that is no longer offered, such as MP3 without an encoder, matches
    // nothing here and the current pick stays.
    for (const ConvertChoice& choice : choices()) {
        if (choice.id == *memory.target) {
            choice.pick();
            return;
        }
    }
}

void ConvertSheetModel::rememberTarget()
{
    std::optional<QString> target;
    if (group_ == Group::images && imageToPDF_) {
        target = kCombinedPDF;
    } else {
        // The target is taken from the selected choice rather than from the stored field, so a
        // format that is not on offer is never remembered. If all fonts are WOFF2 and fontFormat_
        // is still woff2, nothing is selected and nothing stored.
        for (const ConvertChoice& choice : choices()) {
            if (choice.selected) {
                target = choice.id;
                break;
            }
        }
    }
    if (!target)
        return;
    ConvertMemory::remember(*target, group_.rawValue(), rememberedSettings(), filesToConvert(), defaults_);
}

// Fills in only the options that the chosen target uses and leaves the rest empty, which
// applyRemembered takes as keeping the current value.
ConvertMemory::Settings ConvertSheetModel::rememberedSettings() const
{
    ConvertMemory::Settings settings;
    switch (group_) {
    case Group::images:
        if (imageFormat_.hasQuality() && !imageToPDF_)
            settings.quality = imageOptions_.quality;
        break;
    case Group::video:
        // With GIF at 12 frames and scale 0.5, gifFPS becomes 12 and gifScale 0.5; for any other
        // video target both stay empty.
        if (videoFormat_ == MediaConvert::VideoFormat::gif) {
            settings.gifFPS = gif_.fps;
            settings.gifScale = gif_.scale;
        }
        break;
    case Group::audio:
        // Lossy sound stores a bitrate and lossless sound a depth, never both.
        if (audioFormat_.isLossy())
            settings.bitrate = audioOptions_.bitrate;
        else
            settings.depth = int(audioOptions_.depth);
        break;
    case Group::documents:
        // The resolution is kept only when the document target is a picture format.
        if (documentFormat_.imageFormat())
            settings.dpi = documentDPI_;
        break;
    case Group::fonts:
    case Group::subtitles:
    case Group::models:
        break;
    }
    return settings;
}

void ConvertSheetModel::applyRemembered(const ConvertMemory::Settings& settings)
{
    switch (group_) {
    case Group::images:
        // Only the quality is remembered; trashOriginals is carried over from the current options
        // so that recalling does not reset it.
        if (settings.quality)
            setImageOptions({*settings.quality, imageOptions_.trashOriginals});
        break;
    case Group::video: {
        // Starting from a copy keeps whichever value was not remembered, and the single setGif
        // call emits changed at most once for both.
        MediaConvert::GIFOptions gif = gif_;
        if (settings.gifFPS)
            gif.fps = *settings.gifFPS;
        if (settings.gifScale)
            gif.scale = *settings.gifScale;
        setGif(gif);
        break;
    }
    case Group::audio: {
        MediaConvert::AudioOptions options = audioOptions_;
        if (settings.bitrate)
            options.bitrate = *settings.bitrate;
        // Only these three numbers are turned into an AudioDepth. An empty depth or another
        // number, such as 32, leaves the current depth in place.
        if (settings.depth == 0 || settings.depth == 16 || settings.depth == 24)
            options.depth = MediaConvert::AudioDepth(*settings.depth);
        setAudioOptions(options);
        break;
    }
    case Group::documents:
        if (settings.dpi)
            setDocumentDPI(*settings.dpi);
        break;
    case Group::fonts:
    case Group::subtitles:
    case Group::models:
        break;
    }
}

} // namespace tarnwick
