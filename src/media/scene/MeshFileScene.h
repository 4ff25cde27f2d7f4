#pragma once

#include "media/scene/SceneGraph.h"

#include <QByteArrayView>
#include <QString>

// OBJ, STL, PLY and COLLADA models read with assimp into a scene: the
// file's nodes with their transforms, triangle meshes with their normals
// (smooth ones made where the file has none, keeping edges sharper than
// about 53°), first texture coordinates and vertex colours, in the plain
// material of mesh readers. The content is read from memory and the reader
// opens no other file (an OBJ's material library among them). A Z-up file
// is regrouped under the "z-up" node. Synchronous; any thread.
namespace tarnwick::MeshFileScene {

// Whether `extension` (lower case) is one of the formats read here.
bool reads(const QString& extension);

// The scene of a file's content in the format of `extension`. Throws
// SceneLoadError when the reader fails.
SceneGraph read(QByteArrayView content, const QString& extension);

} // namespace tarnwick::MeshFileScene
