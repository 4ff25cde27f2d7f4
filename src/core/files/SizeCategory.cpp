#include "core/files/SizeCategory.h"

#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

#include <QSet>
#include <QString>

#include <array>
#include <utility>

namespace tarnwick {
namespace {

using Extensions = QSet<QString>;

// Built once, on first use, and shared by every thread.
const std::array<std::pair<SizeCategory, Extensions>, 5>& extensionSets()
{
    static const std::array<std::pair<SizeCategory, Extensions>, 5> sets{{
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
    }};
    return sets;
}

} // namespace

SizeCategory sizeCategory(const QUrl& url, bool isFolder)
{
    if (isFolder)
        return SizeCategory::folder;
    const QString path = localPath(url);
    const QString ext = pathExtension(QStringView(path).mid(path.lastIndexOf(u'/') + 1)).toLower();
    if (ext == u"app")
        return SizeCategory::app;
    for (const auto& [category, extensions] : extensionSets()) {
        if (extensions.contains(ext))
            return category;
    }
    return SizeCategory::other;
}

} // namespace tarnwick
