/*
 * Sorts items into colour classes by file extension. Both entry points answer folders first,
 * without looking at the name; a URL is cut down to its last path component and handed to the name
 * version. That one looks the extension up in a single table, which is not changed once built, so
 * lookups need no lock.
 */
#include "core/files/SizeCategory.h"

#include "platform/files/NativePath.h"
#include "platform/files/PathExtension.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <vector>
#include <utility>

namespace tarnwick {
namespace {

// Built once, on first use, and shared by every thread.
const QHash<QString, SizeCategory>& categories()
{
    static const QHash<QString, SizeCategory> byExtension = [] {
        // Keys have to be lower case and without a dot, since the lookup text is lower case; a key
        // with a capital would never match.
        const std::pair<SizeCategory, std::vector<const char*>> sets[] = {
            {SizeCategory::image,
             {"jpg", "jpeg", "png", "gif", "heic", "heif", "tif", "tiff", "bmp", "webp", "psd", "psb",
              "ai", "eps", "svg", "raw", "cr2", "cr3", "nef", "arw", "dng", "exr", "tga", "ico", "indd",
              "sketch", "fig"}},
            {SizeCategory::video,
             {"mp4", "mov", "m4v", "avi", "mkv", "webm", "mpg", "mpeg", "mxf", "wmv", "flv", "r3d",
              "braw", "prproj"}},
            {SizeCategory::audio,
             {"mp3", "wav", "aif", "aiff", "m4a", "flac", "aac", "ogg", "wma", "caf", "opus"}},
            {SizeCategory::document,
             {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "key", "pages", "numbers", "txt",
              "rtf", "md", "csv", "odt", "ods", "epub", "json", "xml", "html"}},
            {SizeCategory::archive,
             {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "dmg", "iso", "pkg", "sit"}},
        };
        QHash<QString, SizeCategory> made{{QStringLiteral("app"), SizeCategory::app}};
        // insert replaces an existing key, so an extension listed in two sets would take the later
        // set's category.
        for (const auto& [category, extensions] : sets) {
            for (const char* extension : extensions)
                made.insert(QString::fromLatin1(extension), category);
        }
        return made;
    }();
    return byExtension;
}

} // namespace

SizeCategory sizeCategory(const QUrl& url, bool isFolder)
{
    if (isFolder)
        return SizeCategory::folder;
    const QString path = localPath(url);
    // The view points into `path`, which therefore has to stay a named local. Without a "/",
    // lastIndexOf gives -1 and mid(0) keeps the whole text.
    return sizeCategoryOfName(QStringView(path).mid(path.lastIndexOf(u'/') + 1), false);
}

SizeCategory sizeCategoryOfName(QStringView name, bool isFolder)
{
    if (isFolder)
        return SizeCategory::folder;
    const QStringView extension = pathExtensionView(name);
    // Most extensions are lower case already: looked up in place, with no copy.
    if (std::ranges::none_of(extension, [](QChar c) { return c.isUpper(); }))
        return categories().value(QString::fromRawData(extension.data(), extension.size()), SizeCategory::other);
    // "JPG" holds capitals, so it is copied as "jpg" and found as an image.
    return categories().value(extension.toString().toLower(), SizeCategory::other);
}

} // namespace tarnwick
