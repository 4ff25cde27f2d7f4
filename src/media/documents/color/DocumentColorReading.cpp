/*
 * Gathers colour figures from files by two routes. For a PDF, perPage runs the helper, turns its
 * JSON answer into one value per page, and analyze sums these. For other documents,
 * analyzePictures takes the heads of the first pictures, from a package's folder or through the
 * zip reader, and count adds the model found in each. No result stands for a failed read; a
 * package is the exception and then gives zero counts.
 */
#include "media/documents/color/DocumentColor.h"

#include "core/files/FolderPaths.h"
#include "media/documents/PackageMembers.h"
#include "media/images/PictureColorModel.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/thumbnails/DecodingHelper.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Pages a document's colours are read from.
constexpr int kPageLimit = 40;
// Pictures of a document whose colour model is counted.
constexpr int kPictureLimit = 10;
// The head of a picture that tells its colour model, past the metadata
// segments a JPEG may carry before its frame header.
constexpr qint64 kPictureHead = 4ll << 20;

// An absent model equals none of the names, so such a picture is counted nowhere, though it still
// takes up one of the ten places.
void count(DocumentColor& census, const std::optional<QString>& model)
{
    if (model == u"CMYK")
        ++census.cmyk;
    else if (model == u"RGB")
        ++census.rgb;
    else if (model == u"Gray")
        ++census.gray;
}

// A package's folder "Data": its pictures by name, in code-point order.
DocumentColor packagePictures(const QByteArray& package)
{
    static const QSet<QString> extensions{u"jpg"_s, u"jpeg"_s, u"png"_s, u"tif"_s, u"tiff"_s, u"heic"_s, u"gif"_s};
    DocumentColor census;
    QStringList names;
    // A package without this folder gives no names, and so an empty census.
    for (const QString& name : QDir(pathText(package + "/Data")).entryList(QDir::Files | QDir::Hidden)) {
        if (extensions.contains(pathExtension(name).toLower()))
            names.append(name);
    }
    // Sorted before the cut, so which ten are taken doesn't depend on the order the folder lists
    // them in.
    std::sort(names.begin(), names.end());
    // The cut comes before the files are opened: one that won't open is not replaced by the
    // eleventh.
    for (const QString& name : names.mid(0, kPictureLimit)) {
        QFile file;
        if (openRegularFile(file, package + "/Data/" + nativePath(name)) != ContentOpen::opened)
            continue;
        count(census, PictureColorModel::of(file.read(kPictureHead)));
    }
    return census;
}

bool isZipPicture(const QByteArray& member)
{
    static const QSet<QString> extensions{u"jpg"_s, u"jpeg"_s, u"png"_s, u"tif"_s, u"tiff"_s, u"gif"_s};
    if (!member.startsWith("ppt/media/") && !member.startsWith("word/media/"))
        return false;
    // The dot is looked for after the last slash, so one in a folder name doesn't count:
    // "ppt/media/a.png/x" has no extension.
    const QByteArray last = member.mid(member.lastIndexOf('/') + 1);
    const qsizetype dot = last.lastIndexOf('.');
    return dot >= 0 && extensions.contains(QString::fromUtf8(last.mid(dot + 1)).toLower());
}

} // namespace

std::optional<QList<DocumentColor>> DocumentColor::perPage(const QUrl& pdf, int limit)
{
    // A limit below 1 is raised to 1. By the usual convention "--" ends the options, so what
    // follows is taken as a path.
    const std::optional<QByteArray> answer =
        DecodingHelper::run(u"tarnwick-pdfcolors"_s, {QString::number(std::max(limit, 1)), u"--"_s, localPath(pdf)});
    if (!answer)
        return std::nullopt;
    // Malformed JSON gives an empty object, whose "pages" is undefined, so the array check catches
    // it together with an answer that lacks the member.
    const QJsonValue pages = QJsonDocument::fromJson(*answer).object().value(u"pages");
    if (!pages.isArray())
        return std::nullopt;
    QList<DocumentColor> colors;
    for (const QJsonValue& page : pages.toArray())
        colors.append(fromJson(page.toObject()));
    return colors;
}

std::optional<DocumentColor> DocumentColor::analyze(const QUrl& pdf)
{
    const std::optional<QList<DocumentColor>> pages = perPage(pdf, kPageLimit);
    if (!pages)
        return std::nullopt;
    // Added in page order, which puts each spot name at the place of its first page.
    DocumentColor sum;
    for (const DocumentColor& page : *pages)
        sum.add(page);
    return sum;
}

std::optional<DocumentColor> DocumentColor::analyzePictures(const QUrl& document)
{
    const QString extension = pathExtension(lastPathComponent(document)).toLower();
    const QByteArray path = nativePath(document);
    if (extension == u"key" || extension == u"pages" || extension == u"numbers")
        return packagePictures(path);
    DocumentColor census;
    int examined = 0;
    // Only a picture's head is wanted: a longer member is cut there.
    const PackageMembers::Limits limits{.memberBytes = kPictureHead, .totalBytes = 64ll << 20, .members = 2000,
                                        .cutLongMembers = true};
    // Ten heads of 4 MiB make 40 MiB, below the total limit of 64 MiB. The callback gives true for
    // nine pictures and false at the tenth, when `examined` reaches kPictureLimit.
    const bool isZip = PackageMembers::read(
        path, isZipPicture,
        [&](const QByteArray&, const QByteArray& head) {
            count(census, PictureColorModel::of(head));
            return ++examined < kPictureLimit;
        },
        limits);
    if (!isZip)
        return std::nullopt;
    return census;
}

} // namespace tarnwick
