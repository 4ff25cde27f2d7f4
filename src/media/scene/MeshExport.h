#pragma once

#include "media/scene/SceneGraph.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

namespace tarnwick {
class CancelFlag;
}

// Scenes written by assimp's exporters, which run in the helper program
// tarnwick-meshwriter under a time and a memory limit. Blocking; any
// thread but the main one.
namespace tarnwick::MeshExport {

inline constexpr std::chrono::seconds kTimeLimit{120};

// The scene's visible meshes placed in world space (positions and normals
// through each node's world transform), in MeshStream's form with one root
// node that holds them all; hidden subtrees and the shapes that show
// markers and cameras are left out. Normals are made where a mesh has none.
QByteArray flatStream(const SceneGraph& scene);

// Writes the scene with the exporter `exporter` ("objnomtl", "stlb",
// "plyb") into the open file `descriptor`. Throws Error with the helper's
// words when it fails or runs out of time or memory, and
// MediaConvert::ConvertError::cancelled when `cancel` is set while it writes
// (the writer is stopped).
void write(const SceneGraph& scene, const QString& exporter, int descriptor,
           std::chrono::seconds timeLimit = kTimeLimit, const std::shared_ptr<const CancelFlag>& cancel = {});

} // namespace tarnwick::MeshExport
