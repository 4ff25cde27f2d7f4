/*
 * Tells subtitle files from others, by extension where that is enough and by a short look at the
 * content where it is not. The cheap tests come first, so most names are settled without opening a
 * file.
 */
#include "media/subtitles/SubtitleConvert.h"

#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"

#include <QFile>
#include <QSet>

namespace tarnwick::SubtitleConvert {

QString Format::fileExtension() const
{
    return value_ == sami ? QStringLiteral("smi") : rawValue();
}

bool isSubtitle(const QUrl& url, const PlaceholderTest& isPlaceholder)
{
    return isSubtitle(url, pathExtension(url.fileName()).toLower(), isPlaceholder);
}

bool isSubtitle(const QUrl& url, const QString& lowerExtension, const PlaceholderTest& isPlaceholder)
{
    static const QSet<QString> extensions{
        "srt", "vtt", "webvtt", "ass", "ssa", "sbv", "lrc", "ttml", "dfxp", "xml", "smi", "sami", "sub",
    };
    if (!extensions.contains(lowerExtension))
        return false;
    if (lowerExtension != u"xml" && lowerExtension != u"sub")
        return true;
    // Qualified because the parameter of the same name hides the function.
    if (tarnwick::isPlaceholder(isPlaceholder, url))
        return false;
    QFile file;
    if (!openForReading(file, nativePath(url)))
        return false;
    // The cut at 512 bytes may split a character; that spoils only the last one decoded, and the
    // marks sought are plain ASCII.
    const QString head = QString::fromUtf8(file.read(512));
    if (lowerExtension == u"xml")
        return head.contains(u"<tt");
    // The second number may be missing: both "{0}{25}" and "{10}{}" match, also after leading
    // white space.
    static const IcuRegex microDVD(QStringLiteral("^\\s*\\{\\d+\\}\\{\\d*\\}"));
    const std::optional<IcuRegex::Match> match = microDVD.firstMatch(head);
    return match && match->start == 0;
}

} // namespace tarnwick::SubtitleConvert
