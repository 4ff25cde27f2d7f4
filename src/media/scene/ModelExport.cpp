/*
 * Loads a model into a scene and writes it under a free name in the target folder. USDA and USDZ
 * are made in memory and written here, while the other writable formats go through the mesh
 * helper. Writing failures travel as error numbers up to convert, which retries a name clash and
 * turns the rest into the user's message.
 */
#include "media/scene/ModelExport.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaOutput.h"
#include "media/scene/MeshExport.h"
#include "media/scene/ModelConvertFailure.h"
#include "media/scene/SceneLoader.h"
#include "media/scene/UsdaText.h"
#include "media/scene/UsdzPackage.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <cerrno>
#include <limits>

#include <unistd.h>

namespace tarnwick::ModelConvert {
namespace {

// A name taken between the free-name check and the link is tried again with
// the next free one this many times.
constexpr int kNameAttempts = 4;

// Answers 0 or an error number. A write may take only part of the bytes, so each round goes on
// from where the last one ended.
int writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t wrote = ::write(descriptor, bytes.constData() + at, size_t(bytes.size() - at));
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO stands in for it and the loop cannot spin.
        if (wrote <= 0)
            return wrote < 0 ? errno : EIO;
        at += wrote;
    }
    return 0;
}

// Empty for formats the helper does not write; fill handles USDA and USDZ before asking, and
// convert has refused USDC and Alembic by then.
QString exporterOf(Format format)
{
    switch (format) {
    case Format::obj: return QStringLiteral("objnomtl");
    case Format::stl: return QStringLiteral("stlb");
    case Format::ply: return QStringLiteral("plyb");
    default: return {};
    }
}

// Writes the scene's file into `descriptor`; an error number on failure.
int fill(const SceneGraph& scene, Format format, int descriptor, const std::shared_ptr<const CancelFlag>& cancel)
{
    if (format == Format::usda)
        return writeAll(descriptor, usdaText(scene));
    if (format == Format::usdz) {
        const QByteArray layer = usdaText(scene);
        if (layer.size() > qsizetype(std::numeric_limits<std::uint32_t>::max()) - 1024)
            return EFBIG;  // past what a zip without its 64-bit fields holds
        // A plain ASCII member name, whatever bytes the source's name holds.
        return writeAll(descriptor, usdzPackage("scene.usda", layer));
    }
    try {
        MeshExport::write(scene, exporterOf(format), descriptor, MeshExport::kTimeLimit, cancel);
        return 0;
    } catch (const Error&) {
        // The helper's own words end here. EIO is not EEXIST, so convert does not try again under
        // another name.
        return EIO;
    }
}

} // namespace

bool canExport(Format format)
{
    return format != Format::usdc && format != Format::abc;
}

QUrl convert(const QUrl& source, Format format, const QUrl& folder, const std::shared_ptr<const CancelFlag>& cancel)
{
    const QString sourceName = lastPathComponent(source);
    const QString baseName = nameWithoutExtension(source);
    QUrl output = MediaConvert::outputURL(baseName, format.rawValue(), folder);
    // Loaded once, outside the loop: a retry writes the same scene again without reading the
    // source anew.
    const SceneGraph scene = loadScene(source, cancel);
    if (!canExport(format))
        throw Failure::cantWrite(sourceName, format.title());
    const auto isCancelled = [&cancel] { return cancel && cancel->isCancelled(); };
    for (int attempt = 1;; ++attempt) {
        if (isCancelled())
            throw MediaConvert::ConvertError::cancelled();
        const int failure = createFileWith(nativePath(output),
                                           [&](int descriptor) { return fill(scene, format, descriptor, cancel); });
        if (failure == 0)
            return output;
        // A stopped writer's file was never given its name.
        if (isCancelled())
            throw MediaConvert::ConvertError::cancelled();
        // Only a name clash is worth another round, and a clash on the fourth attempt is reported
        // like any other failure.
        if (failure != EEXIST || attempt == kNameAttempts)
            throw Failure::cantWrite(sourceName, format.title());
        output = MediaConvert::outputURL(baseName, format.rawValue(), folder);
    }
}

} // namespace tarnwick::ModelConvert
