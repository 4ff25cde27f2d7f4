/*
 * Gathers the facts of one still picture into a Measurements record of kind image. The file's
 * name, extension and size are filled in first, so they survive when the probe finds no picture it
 * can read. Otherwise the probe's values are copied into an ImageInfo, with defaults for some that
 * are absent, and the container and encoder of the file record are taken from the same probe.
 */
#include "checks/preflight/PreflightMeasure.h"

#include "media/info/ImageProbe.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {

QString formatName(const QString& typeIdentifier)
{
    QString name = typeIdentifier;
    // The name is shortened in place, so a later prefix can match what an earlier removal
    // uncovered: "public.com.adobe.x" becomes X.
    for (const QLatin1StringView prefix : {"public."_L1, "com.adobe."_L1, "com.microsoft."_L1, "org.webmproject."_L1}) {
        if (name.startsWith(prefix))
            name.remove(0, prefix.size());
    }
    return name.toUpper();
}

Measurements measure(const QUrl& url)
{
    Measurements measured(Kind::image);
    measured.file.name = url.fileName();
    measured.file.ext = pathExtension(measured.file.name).toLower();
    if (const std::optional<EntryStatus> status = targetStatus(nativePath(url)))
        measured.file.sizeBytes = status->size;

    const std::optional<ImageProbe> probe = ImageProbe::read(localPath(url));
    if (!probe) {
        measured.file.readable = false;
        return measured;
    }
    ImageInfo image;
    image.format = formatName(probe->typeIdentifier);
    image.width = probe->picture.pixelWidth;
    image.height = probe->picture.pixelHeight;
    image.dpi = probe->dpi;
    image.depth = probe->picture.bitDepth.value_or(8);
    // The probe writes "—" where the file tells no model.
    image.colourModel = probe->picture.colorModel == u"\u2014"_s ? u"unknown"_s : probe->picture.colorModel;
    image.profileName = probe->picture.profile;
    image.hasAlpha = probe->picture.hasAlpha;
    image.orientation = probe->orientation.value_or(1);
    QStringList camera;
    // Absent parts are not appended, so a make without a model leaves no stray space.
    for (const std::optional<QString>& part : {probe->make, probe->model}) {
        if (part)
            camera.append(*part);
    }
    if (const QString joined = camera.join(u' '); !joined.isEmpty())
        image.camera = joined;
    image.dateTaken = probe->dateTimeOriginal;
    image.hasGPS = probe->hasGPS;
    image.frames = probe->frames;

    // Copied before the move below, which leaves `image` without a dependable value.
    measured.file.container = image.format;
    measured.file.encoder = probe->software;
    measured.image = std::move(image);
    return measured;
}

} // namespace tarnwick::Preflight
