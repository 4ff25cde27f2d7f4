#pragma once

#include "media/scene/SceneGraph.h"

#include <QByteArray>

namespace tarnwick {

// The scene as a USD layer in its text form: one Xform per node under the
// default prim "Root", keeping the tree, each node's transform (a matrix
// op), its visibility and its mesh (points, triangle counts and indices,
// vertex normals, first texture coordinates as "st"). Names become USD
// identifiers, unique among their siblings. The shapes the readers add to
// show markers and cameras are left out: they are no part of the model.
// Walks with its own stack, so a deep tree cannot exhaust the thread's.
// Any thread.
QByteArray usdaText(const SceneGraph& scene);

} // namespace tarnwick
