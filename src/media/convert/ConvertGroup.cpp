/*
 * Sorts files into the convert tool's groups and words each group's title and count. Sorting goes
 * by the lower-cased extension, with the file itself passed along to the tests that take it. The
 * tests run in a fixed order and the first match wins, so moving one can change the group of a
 * file that two of them accept.
 */
#include "media/convert/ConvertGroup.h"

#include "core/recordings/MediaVideoCheck.h"
#include "fonts/library/FontLibrary.h"
#include "media/audio/AudioExtensions.h"
#include "media/documents/DocumentConvert.h"
#include "media/images/PictureFiles.h"
#include "media/models/ModelConvert.h"
#include "media/subtitles/SubtitleConvert.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString ConvertGroup::title() const
{
    switch (value_) {
    case images: return localized(u"Images"_s);
    case video: return localized(u"Video"_s);
    case audio: return localized(u"Audio"_s);
    case documents: return localized(u"Documents"_s);
    case fonts: return localized(u"Fonts"_s);
    case subtitles: return localized(u"Subtitles"_s);
    case models: return u"3D"_s;
    }
    // Reached only by a value outside the enum; with no default case, the compiler can warn when a
    // new group is missing above.
    return {};
}

QString ConvertGroup::countText(qint64 count) const
{
    switch (value_) {
    case images: return countPhrase(count, u"image"_s);
    case video: return countPhrase(count, u"video"_s);
    // The same word is passed twice so that the plural takes no "s": "3 audio".
    case audio: return countPhrase(count, u"audio"_s, u"audio"_s);
    case documents: return countPhrase(count, u"document"_s);
    case fonts: return countPhrase(count, u"font"_s);
    case subtitles: return countPhrase(count, u"subtitle"_s);
    case models: return countPhrase(count, u"3d"_s, u"3d"_s);
    }
    return {};
}

std::optional<ConvertGroup> ConvertGroup::of(const QUrl& file)
{
    // Lower-cased here because the other overload compares the extension as given: "JPG" must
    // arrive as "jpg".
    return of(file, pathExtension(file.fileName()).toLower());
}

std::optional<ConvertGroup> ConvertGroup::of(const QUrl& file, const QString& extension)
{
    // The name is read once for all seven tests: a big selection is sorted
    // while the tool opens.
    if (isPictureExtension(extension))
        return images;
    // A ".ts" file turned down here still goes through the later tests.
    if (MediaConvert::isVideo(file, extension))
        return video;
    if (MediaConvert::audioExtensions().contains(extension))
        return audio;
    if (DocumentConvert::kind(file, extension))
        return documents;
    if (FontLibrary::fontExtensions().contains(extension))
        return fonts;
    if (SubtitleConvert::isSubtitle(file, extension))
        return subtitles;
    if (isModelExtension(extension))
        return models;
    return std::nullopt;
}

} // namespace tarnwick
