#include "media/models/ModelConvert.h"

#include "platform/files/FileResources.h"

#include <QSet>

namespace tarnwick {

bool isModelFile(const QUrl& url)
{
    static const QSet<QString> extensions{
        "fbx", "ma", "obj", "stl", "ply", "abc", "usd", "usda", "usdc", "usdz", "dae", "scn", "gltf", "glb",
    };
    return extensions.contains(pathExtension(url.fileName()).toLower());
}

} // namespace tarnwick
