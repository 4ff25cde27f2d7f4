/*
 * Names the formats a conversion can write and decides by extension whether a file counts as a 3-D
 * model or scene. The test on a URL reduces it to a lower-cased extension and hands that to the
 * test on extensions, so both answer from one set.
 */
#include "media/models/ModelConvert.h"

#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <QSet>

namespace tarnwick {

QString ModelConvert::Format::title() const
{
    switch (value_) {
    case usdz: return QStringLiteral("USDZ");
    case usdc: return QStringLiteral("USDC");
    case usda: return QStringLiteral("USDA");
    case obj: return QStringLiteral("OBJ");
    case stl: return QStringLiteral("STL");
    case ply: return QStringLiteral("PLY");
    case abc: return QStringLiteral("Alembic");
    }
    return {};
}

QString ModelConvert::Format::note() const
{
    switch (value_) {
    case usdz: return localized(QStringLiteral("AR viewers, scene composers"));
    case usdc: return localized(QStringLiteral("USD, binary"));
    case usda: return localized(QStringLiteral("USD, readable text"));
    case obj: return localized(QStringLiteral("Opens everywhere"));
    case stl: return localized(QStringLiteral("3D print"));
    case ply: return localized(QStringLiteral("Scans and point clouds"));
    case abc: return localized(QStringLiteral("Houdini, Maya, Blender"));
    }
    return {};
}

bool isModelFile(const QUrl& url)
{
    return isModelExtension(pathExtension(url.fileName()).toLower());
}

bool isModelExtension(const QString& lowerExtension)
{
    // Built on the first call and only read afterwards. It is wider than Format: fbx, dae and glb
    // pass the test although no conversion writes them.
    static const QSet<QString> extensions{
        "fbx", "ma", "obj", "stl", "ply", "abc", "usd", "usda", "usdc", "usdz", "dae", "scn", "gltf", "glb",
    };
    return extensions.contains(lowerExtension);
}

} // namespace tarnwick
