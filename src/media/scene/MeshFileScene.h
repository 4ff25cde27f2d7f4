#pragma once

#include "media/scene/SceneGraph.h"

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <memory>

namespace tarnwick {
class CancelFlag;
}

// OBJ, STL, PLY and COLLADA models read with assimp into a scene: the
// file's nodes with their transforms, triangle meshes with their normals
// (smooth ones made where the file has none, keeping edges sharper than
// about 53°), first texture coordinates and vertex colours, in the plain
// material of mesh readers. The reading runs in the helper program
// tarnwick-meshreader under a time and a memory limit, fed the content on
// its standard input, and opens no other file (an OBJ's material library
// among them). A Z-up COLLADA file is regrouped under the "z-up" node.
// Blocking; any thread but the main one.
namespace tarnwick::MeshFileScene {

inline constexpr std::chrono::seconds kTimeLimit{30};

// Whether `extension` (lower case) is one of the formats read here.
bool reads(const QString& extension);

// The scene of a file's content in the format of `extension`. Throws
// SceneLoadError when the reader fails, runs out of `timeLimit` or memory,
// or hands back what is no scene, and MediaConvert::ConvertError::cancelled
// when `cancel` is set while it reads (the reader is stopped).
SceneGraph read(QByteArrayView content, const QString& extension, std::chrono::seconds timeLimit = kTimeLimit,
                const std::shared_ptr<const CancelFlag>& cancel = {});

// The scene of the helper's output. Throws SceneLoadError for output that
// breaks off or whose counts or indices lie.
SceneGraph sceneOfStream(QByteArrayView stream, const QString& extension);

} // namespace tarnwick::MeshFileScene
