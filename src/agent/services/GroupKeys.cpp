/*
 * Turns a file and a grouping into the name of the group's folder. groupName chooses where the
 * fact comes from: the name alone for extension and kind, groupingDate for year, month and date,
 * pixelSize for resolution and orientation, and the size buckets for file size. Both helpers ask
 * whether the content is only in the cloud before they open a file for EXIF or pixels. No facts
 * about files are kept here between calls.
 */
#include "agent/services/GroupKeys.h"

#include "agent/planner/AgentSizeBucket.h"
#include "core/files/FolderPaths.h"
#include "media/images/ExifFacts.h"
#include "media/compressor/PixelSize.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "search/visual/VisualAnalysis.h"

#include <QLocale>
#include <QSet>

#include <cmath>

namespace tarnwick::Agent {

namespace {

QString lowerExtension(const QUrl& file)
{
    // Lower-cased so that "JPG" and "jpg" are looked up alike in the extension sets.
    return pathExtension(lastPathComponent(file)).toLower();
}

// Dates read as the POSIX locale writes them, in local time.
QString formatted(const QDateTime& date, const QString& format)
{
    return QLocale::c().toString(date.toLocalTime(), format);
}

// The limits are whole bytes in decimal units, and each range starts one byte after the one before
// it ends: 999,999 bytes is "Under 1 MB", 1,000,000 is "1–10 MB". A changed limit needs its
// neighbour changed too, or sizes fall between two buckets or into both.
std::optional<QString> sizeBucket(const QUrl& file)
{
    // The en dashes are the names' own.
    static const QList<SizeBucket> buckets{
        {QStringLiteral("Under 1 MB"), std::nullopt, 999'999},
        {QStringLiteral("1–10 MB"), 1'000'000, 9'999'999},
        {QStringLiteral("10–100 MB"), 10'000'000, 99'999'999},
        {QStringLiteral("100 MB–1 GB"), 100'000'000, 999'999'999},
        {QStringLiteral("Over 1 GB"), 1'000'000'000, std::nullopt},
    };
    const std::optional<QString> bucket = SizeBucket::matching(file, buckets);
    // Translated after the match: the table is filled only once and would otherwise keep the
    // language of the first call.
    return bucket ? std::optional(localized(*bucket)) : std::nullopt;
}

} // namespace

QString groupingTitle(Grouping grouping)
{
    // There is no default case, so a compiler can warn when a new grouping has no title. The empty
    // string below is left for values outside the enumeration.
    switch (grouping) {
    case Grouping::extension: return localized(QStringLiteral("extension"));
    case Grouping::kind: return localized(QStringLiteral("type"));
    case Grouping::year: return localized(QStringLiteral("year"));
    case Grouping::month: return localized(QStringLiteral("month"));
    case Grouping::date: return localized(QStringLiteral("date"));
    case Grouping::resolution: return localized(QStringLiteral("resolution"));
    case Grouping::orientation: return localized(QStringLiteral("orientation"));
    case Grouping::fileSize: return localized(QStringLiteral("file size"));
    case Grouping::documentType: return localized(QStringLiteral("document type"));
    case Grouping::content: return localized(QStringLiteral("content"));
    }
    return {};
}

QString kindGroupTitle(FileKind kind)
{
    // Kinds with the same title end up in the same folder, as image and exr do under "Images".
    switch (kind) {
    case FileKind::folder: return localized(QStringLiteral("Folders"));
    case FileKind::image: return localized(QStringLiteral("Images"));
    case FileKind::video: return localized(QStringLiteral("Video"));
    case FileKind::audio: return localized(QStringLiteral("Audio"));
    case FileKind::psd: return localized(QStringLiteral("PSD"));
    case FileKind::ai: return localized(QStringLiteral("Design"));
    case FileKind::pdf: return localized(QStringLiteral("PDF"));
    case FileKind::text: return localized(QStringLiteral("Documents"));
    case FileKind::code: return localized(QStringLiteral("Code"));
    case FileKind::table: return localized(QStringLiteral("Tables"));
    case FileKind::slides: return localized(QStringLiteral("Presentations"));
    case FileKind::archive: return localized(QStringLiteral("Archives"));
    case FileKind::disk: return localized(QStringLiteral("Disk Images"));
    case FileKind::font: return localized(QStringLiteral("Fonts"));
    case FileKind::exr: return localized(QStringLiteral("Images"));
    case FileKind::model: return localized(QStringLiteral("3D"));
    case FileKind::app: return localized(QStringLiteral("Apps"));
    case FileKind::file: return localized(QStringLiteral("Other"));
    }
    return {};
}

QDateTime groupingDate(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders)
{
    const std::optional<FileResources::Values> values = FileResources().read(pathText(nativePath(file)));
    // The fallback is settled before any EXIF is read, because each later way out returns it.
    // Starting from the current time means a date grouping still gives a name when the file's
    // dates can't be read.
    QDateTime fallback = QDateTime::currentDateTime();
    if (values && values->creationDate)
        fallback = *values->creationDate;
    else if (values && values->contentModificationDate)
        fallback = *values->contentModificationDate;

    // The extension is tested first, so the cloud state is asked only for pictures.
    if (!VisualAnalysis::pictureExtensions().contains(lowerExtension(file)) || placeholders.isDataless(file))
        return fallback;
    const std::optional<QString> taken = ExifFacts::read(nativePath(file)).dateTimeOriginal;
    if (!taken)
        return fallback;
    // The camera's clock has no zone: the date is read as local time.
    const QDateTime date = QLocale::c().toDateTime(*taken, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    // A date that doesn't parse, such as "0000:00:00 00:00:00", is invalid and gives way to the
    // file's own date.
    return date.isValid() ? date : fallback;
}

std::optional<QSizeF> pixelSize(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders)
{
    // Comes first because both the video and the picture branch measure the file itself.
    if (placeholders.isDataless(file))
        return std::nullopt;
    const QString extension = lowerExtension(file);
    const FileKind kind = FileKind::fromExtension(extension);
    // Either test is enough to make it a video. This goes before the picture test, so an extension
    // that both sets held would be measured as a video.
    if (VisualAnalysis::videoExtensions().contains(extension) || kind == FileKind::video) {
        const std::optional<QSize> shown = Compressor::videoPixelSize(file);
        return shown ? std::optional(QSizeF(*shown)) : std::nullopt;
    }
    // A file is turned away only when neither the extension set nor its kind makes it a picture.
    if (!VisualAnalysis::pictureExtensions().contains(extension) && kind != FileKind::image && kind != FileKind::exr)
        return std::nullopt;
    const std::optional<QSize> upright = Compressor::orientedPixelSize(file);
    return upright ? std::optional(QSizeF(*upright)) : std::nullopt;
}

std::optional<QString> groupName(const QUrl& file, Grouping grouping,
                                 const CloudSync::CloudPlaceholders& placeholders)
{
    return groupName(file, lastPathComponent(file), grouping, placeholders);
}

// Only extension and kind use the name; the other groupings go by the URL. The name must therefore
// be the URL's own last component, or the answers would describe different files.
std::optional<QString> groupName(const QUrl& file, const QString& name, Grouping grouping,
                                 const CloudSync::CloudPlaceholders& placeholders)
{
    switch (grouping) {
    case Grouping::extension: {
        const QString extension = pathExtension(name);
        // Upper-cased so that "photo.jpg" and "scan.JPG" share the group "JPG".
        return extension.isEmpty() ? localized(QStringLiteral("No extension")) : extension.toUpper();
    }
    case Grouping::kind: return kindGroupTitle(FileKind::fromExtension(pathExtension(name)));
    // Month and day are padded with zeros, so the folders sort by name in time order: 5 March 2024
    // gives "2024", "2024-03" or "2024-03-05".
    case Grouping::year: return formatted(groupingDate(file, placeholders), QStringLiteral("yyyy"));
    case Grouping::month: return formatted(groupingDate(file, placeholders), QStringLiteral("yyyy-MM"));
    case Grouping::date: return formatted(groupingDate(file, placeholders), QStringLiteral("yyyy-MM-dd"));
    case Grouping::resolution: {
        const std::optional<QSizeF> size = pixelSize(file, placeholders);
        if (!size)
            return std::nullopt;
        return QStringLiteral("%1×%2").arg(qint64(size->width())).arg(qint64(size->height()));
    }
    case Grouping::orientation: {
        const std::optional<QSizeF> size = pixelSize(file, placeholders);
        if (!size)
            return std::nullopt;
        const double width = size->width(), height = size->height();
        // The sides may differ by up to 2% of the longer one. At 1000×985 the limit is 20 and the
        // difference 15, so it is square; at 1000×970 the difference of 30 makes it landscape.
        // This test must precede the comparison below, which would call 1000×985 landscape.
        if (std::max(width, height) * 0.02 >= std::abs(width - height))
            return localized(QStringLiteral("Square"));
        return width > height ? localized(QStringLiteral("Landscape")) : localized(QStringLiteral("Portrait"));
    }
    case Grouping::fileSize: return sizeBucket(file);
    case Grouping::documentType:
    case Grouping::content: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tarnwick::Agent
