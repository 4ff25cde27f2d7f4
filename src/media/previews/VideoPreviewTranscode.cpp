/*
 * Names the cached MP4 preview of a video, trims the cache folder, lists the extensions that need
 * a preview and builds the errors a preparation ends with. A preview's name is a digest over the
 * source's cleaned path, size and modification time, so looking one up needs no index: the same
 * unchanged file leads to the same name. Pruning goes by modification time alone, so a preview in
 * use has to be touched to count as new.
 */
#include "media/previews/VideoPreviewTranscode.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreviewTranscode {

namespace {

// The shortest decimal that reads back as `value`, always with a fraction.
QString shortestDecimal(double value)
{
    // Fixed notation writes out each digit before the point, over 300 for the largest doubles.
    char text[400];  // room for any double in fixed notation
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    QString printed = QString::fromLatin1(text, end.ptr - text);
    // A whole number is printed without a point, so 0 becomes "0.0" and 12 becomes "12.0".
    if (!printed.contains(u'.'))
        printed += u".0"_s;
    return printed;
}

} // namespace

const QSet<QString>& unplayableExtensions()
{
    // Built on the first call and shared afterwards; a lookup is case-sensitive, so "MKV" is not
    // found.
    static const QSet<QString> extensions{
        QStringLiteral("webm"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("flv"),
        QStringLiteral("f4v"), QStringLiteral("wmv"), QStringLiteral("asf"), QStringLiteral("ogv"),
        QStringLiteral("ogm"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("m2v"),
        QStringLiteral("vob"), QStringLiteral("ts"), QStringLiteral("mts"), QStringLiteral("m2ts"),
        QStringLiteral("rm"), QStringLiteral("rmvb"), QStringLiteral("divx"), QStringLiteral("mxf"),
    };
    return extensions;
}

PrepareError PrepareError::failed(const QString& text)
{
    return PrepareError(Kind::failed, text);
}

PrepareError PrepareError::cancelled()
{
    return PrepareError(Kind::cancelled, localized(u"Cancelled."_s));
}

QString cacheDirectory()
{
    return AppFolders::caches() + u"/VideoPreviews"_s;
}

QUrl cacheURL(const QUrl& source, const QString& folder)
{
    // Cleaned first, so "/a/./b.mkv" and "/a/b.mkv" share one preview.
    const QString path = QDir::cleanPath(localPath(source));
    qint64 size = 0;
    double time = 0;
    struct stat status {};
    if (::stat(nativePath(path).constData(), &status) == 0) {
        size = status.st_size;
        time = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
    }
    const QString key = path + u'|' + QString::number(size) + u'|' + shortestDecimal(time);
    // 12 bytes give the 24 hexadecimal digits of the name.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).first(12);
    return fileURL(folder + u'/' + QString::fromLatin1(digest.toHex()) + u".mp4"_s);
}

void prune(const QString& folder, int keep)
{
    QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Newest first; entries of equal time keep the order of the listing.
    std::ranges::stable_sort(entries, [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    // With 8 entries and `keep` 6, those at 6 and 7 go; a negative `keep` counts as 0 and empties
    // the list.
    for (qsizetype index = std::max(keep, 0); index < entries.size(); ++index) {
        // isDir() follows links, so a link to a folder is told apart here and removed as a link,
        // leaving its target alone.
        const QFileInfo& entry = entries[index];
        // A folder is only taken away when empty: nothing in it is known to be ours.
        if (entry.isDir() && !entry.isSymLink())
            QDir().rmdir(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace tarnwick::VideoPreviewTranscode
