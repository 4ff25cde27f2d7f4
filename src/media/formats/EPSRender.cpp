#include "media/formats/EPSRender.h"

#include "media/convert/MediaTools.h"
#include "media/scene/RunTurn.h"
#include "media/scene/SceneCache.h"
#include "media/scene/SceneRunner.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::EPSPreview {
namespace {

// Every PNG ends with this empty IEND chunk; one a stopped run cut does
// not, though the decoder may still make a picture of its first rows.
const QByteArray kPNGEnd = QByteArray::fromHex("0000000049454e44ae426082");

std::optional<QImage> wholePNG(const QString& path)
{
    const WholeFile file = readWholeFile(nativePath(path), qint64(1) << 30);
    if (file.error != 0 || !file.content.endsWith(kPNGEnd))
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(file.content, "png"))
        return std::nullopt;
    return image;
}

std::optional<QImage> cachedPage(const QString& path)
{
    QImageReader reader(path, "png");
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QUrl> ghostscriptURL(const QStringList& folders)
{
    return MediaConvert::toolURL(u"gs"_s, folders);
}

int renderResolution(const std::optional<QSizeF>& size, double targetPixels)
{
    const double larger = size ? std::max(size->width(), size->height()) : 0;
    if (!(larger > 0))
        return 150;
    const double resolution = targetPixels * 72 / larger;
    if (resolution < 36)
        return 36;
    return int(std::round(std::min(resolution, 600.0)));
}

QUrl renderURL(const QUrl& source)
{
    return fileURL(SceneConverter::cacheRoot() + u"/eps-"_s + SceneConverter::cacheKey(source) + u".png"_s);
}

std::optional<QImage> render(const QUrl& source, const std::optional<QSizeF>& size, const RenderRequest& request)
{
    const std::optional<QUrl> program = ghostscriptURL(request.toolFolders);
    if (!program)
        return std::nullopt;
    const QUrl page = renderURL(source);
    if (std::optional<QImage> hit = cachedPage(localPath(page)))
        return hit;
    // Two requests of one version share one run: the second waits for the
    // first and then loads what it made.
    const QString entry = QFileInfo(localPath(page)).fileName();
    const std::optional<RunTurn> entryTurn = RunTurn::take(u"scene:"_s + entry, request.cancel);
    if (!entryTurn)
        return std::nullopt;
    if (std::optional<QImage> hit = cachedPage(localPath(page)))
        return hit;
    const std::optional<RunTurn> programTurn = RunTurn::take(u"program:gs"_s, request.cancel);
    if (!programTurn)
        return std::nullopt;

    SceneConverter::Staging staging(entry);
    if (staging.path().isEmpty())
        return std::nullopt;
    const QString target = staging.file(u"page.png"_s);
    const QStringList arguments{
        u"-dSAFER"_s,
        u"-dBATCH"_s,
        u"-dNOPAUSE"_s,
        u"-dQUIET"_s,
        u"-dEPSCrop"_s,
        u"-sDEVICE=pngalpha"_s,
        u"-dTextAlphaBits=4"_s,
        u"-dGraphicsAlphaBits=4"_s,
        u"-r"_s + QString::number(renderResolution(size, kTargetPixels)),
        u"-o"_s,
        MediaConvert::patternPath(target),
        // Absolute, so a name starting with "-" is never an option.
        QFileInfo(localPath(source)).absoluteFilePath(),
    };
    // Safe mode still lets a page read and write anything in the temporary
    // folder it is given (other programs' files in /tmp among them): its
    // temporary folder is the run's own staging folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, staging.path());
    environment.insert(u"TEMP"_s, staging.path());
    const SceneConverter::RunResult result = SceneConverter::run(
        *program, arguments, request.timeout, std::nullopt,
        {.addressSpace = kGhostscriptAddressSpace, .cancel = request.cancel, .environment = environment});
    if (result.timedOut || result.cancelled)
        return std::nullopt;
    std::optional<QImage> image = wholePNG(target);
    // A page that cannot be cached is still shown; the next request renders
    // it again.
    if (image)
        staging.placeFile(u"page.png"_s);
    return image;
}

} // namespace tarnwick::EPSPreview
