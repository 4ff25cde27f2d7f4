#pragma once

#include "media/scene/SceneGraph.h"

#include <QUrl>

#include <memory>

namespace tarnwick {

class CancelFlag;

// Largest model file read whole for the preview.
inline constexpr qint64 kMostModelFileBytes = qint64(2) << 30;

// Any model or scene file the preview shows, by its lower-cased extension,
// as one scene: FBX through the FBX readers and buildFBXScene, glTF and GLB
// through GLTF::loadScene, Maya ASCII through MayaAscii and MayaScene, OBJ,
// STL, PLY and DAE through MeshFileScene.
// Synchronous and slow; callers run it off the main thread. Throws
// PosixError when the file cannot be read (a folder, a pipe or a device is
// refused unread, EINVAL; a file over kMostModelFileBytes EFBIG), the
// readers' own errors (FBXError, GLTF::LoadError, SceneLoadError), and for
// a scene with no triangles, markers or cameras GLTF::LoadError::noGeometry
// (glTF) or FBXError::noGeometry (every other format). Formats no reader
// here takes on (USD, Alembic, SceneKit scenes) throw
// SceneLoadError::unreadableFormat. `cancel` stops the reader helper
// (MeshFileScene.h) and is looked at before any reading.
SceneGraph loadScene(const QUrl& url, const std::shared_ptr<const CancelFlag>& cancel = {});

} // namespace tarnwick
