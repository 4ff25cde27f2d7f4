#pragma once

#include "media/formats/FBXNode.h"
#include "media/scene/SceneGraph.h"

#include <vector>

namespace tarnwick {

// The scene of an FBX file's top-level nodes, under one node named "fbx"
// (turned −90° about X when the file's up axis is Z): every "Model" with its
// transform and mesh, each "Geometry" on the first model it is linked to (a
// second one as a child node), models under the first parent they are
// linked to, and small shapes on nulls, markers and cameras that have no
// geometry. A link that would put a model under itself or one of its own
// descendants is ignored, so the graph stays a tree. Throws
// FBXError::noGeometry when nothing can be drawn, and FBXError::tooLarge
// for a mesh beyond FBXScene::kMostTriangles.
SceneGraph buildFBXScene(const std::vector<FBXNode>& topLevel);

} // namespace tarnwick
