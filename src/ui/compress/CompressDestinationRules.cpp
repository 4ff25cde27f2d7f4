/*
 * Turns the sheet's settings into the texts and pill positions of the destination card. The
 * functions only read the sheet and store nothing, so each call reflects its current state.
 * Whether a lossless picture becomes a JPEG is decided by the same conditions in outputExtension()
 * and transparencyLine(); change them together, or the two lines contradict each other.
 */
#include "ui/compress/CompressDestinationRules.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "ui/kit/PrettyPath.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarnwick::CompressSheet {
namespace {

// Sets the segment order for both directions of the index mapping. destinationTitles() repeats
// that order by hand, so the two must be edited together. Destination::custom is left out because
// it has no segment.
constexpr Destination kPill[] = {Destination::sameFolder, Destination::otherPane, Destination::replace};

QString extensionOf(const QUrl& file)
{
    return pathExtension(lastPathComponent(file));
}

} // namespace

QStringList destinationTitles()
{
    return {u"Same folder"_s, u"Other pane"_s, u"Replace"_s};
}

int destinationIndex(Destination destination)
{
    for (int index = 0; index < int(std::size(kPill)); ++index)
        if (kPill[index] == destination)
            return index;
    return -1;
}

// Clamps instead of failing: -1 gives sameFolder and 7 gives replace. It does not undo
// destinationIndex() for custom, whose -1 would come back as sameFolder.
Destination destinationAt(int index)
{
    return kPill[std::clamp(index, 0, int(std::size(kPill)) - 1)];
}

// Judges by the name alone, in either case: "A.PNG" counts, and the file is not opened.
bool isLosslessPicture(const QUrl& file)
{
    const QString extension = extensionOf(file).toLower();
    return extension == u"png"_s || extension == u"tif"_s || extension == u"tiff"_s || extension == u"bmp"_s;
}

bool compressesPictures(const CompressSheetModel& sheet)
{
    // A locked resolution leaves only quality to reduce, so it counts as compression whatever the
    // image method says.
    return sheet.lockResolution() || sheet.imageMethod() == Compressor::ImageMethod::compression;
}

QString outputExtension(const CompressSheetModel& sheet, const QUrl& file)
{
    if (sheet.group() == Group::images && compressesPictures(sheet) && sheet.allowJPEG() && isLosslessPicture(file))
        return u"jpg"_s;
    if (sheet.group() == Group::video)
        return u"mp4"_s;
    // Keeps the file's own spelling, so "HEIC" stays in capitals.
    return extensionOf(file);
}

QString outputNameLine(const CompressSheetModel& sheet)
{
    const QList<QUrl> files = sheet.files();
    if (files.isEmpty())
        return {};
    const QUrl& first = files.first();
    // For a.png and two more pictures, with compression and JPEG allowed, this gives "a
    // (compressed).jpg and 2 more", or "a.jpg and 2 more" when replacing.
    QString line = nameWithoutExtension(first) +
                   (sheet.destination() == Destination::replace ? u"."_s : u" (compressed)."_s) +
                   outputExtension(sheet, first);
    if (files.size() >= 2)
        line += u" and "_s + QString::number(files.size() - 1) + u" more"_s;
    return line;
}

std::optional<QString> transparencyLine(const CompressSheetModel& sheet)
{
    if (sheet.group() != Group::images || !compressesPictures(sheet) || !sheet.allowJPEG())
        return std::nullopt;
    // The first lossless picture decides the line: a.jpg, b.tif, c.png name TIFF, and PNG goes
    // unmentioned.
    for (const QUrl& file : sheet.files()) {
        if (!isLosslessPicture(file))
            continue;
        const QString extension = extensionOf(file).toLower();
        const QString format = extension == u"png"_s ? u"PNG"_s : extension == u"bmp"_s ? u"BMP"_s : u"TIFF"_s;
        return u"JPEG if opaque · "_s + format + u" if transparent"_s;
    }
    return std::nullopt;
}

QString destinationLabel(const CompressSheetModel& sheet, const QString& home)
{
    switch (sheet.destination()) {
    case Destination::sameFolder: {
        const QList<QUrl> files = sheet.files();
        if (files.isEmpty())
            return u" /"_s;
        // The first file stands for the whole group: /data/Pics/a.png gives "Pics /", wherever the
        // others lie.
        return lastPathComponent(fileURL(parentPath(files.first()))) + u" /"_s;
    }
    case Destination::otherPane: {
        const TabModel* other = sheet.otherTab();
        // Without another tab, or without a plain folder in it, the label stays empty.
        const std::optional<QUrl> folder = other ? other->plainFolderURL() : std::nullopt;
        return folder ? lastPathComponent(*folder) + u" /"_s : QString();
    }
    case Destination::replace: return u"Replaces the original — it goes to the Trash"_s;
    case Destination::custom:
        if (!sheet.customFolder())
            return {};
        return prettyPath(localPath(*sheet.customFolder()), home) + u" /"_s;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick::CompressSheet
