#pragma once

#include "media/formats/MayaAscii.h"
#include "media/scene/SceneGraph.h"

#include <QQuaternion>

#include <optional>
#include <utility>
#include <vector>

// A read Maya ASCII scene as a scene: under one node named "maya", every
// transform and joint in the file's hierarchy with its transform, each
// drawable mesh as a geometry node under its transform, and small shapes on
// visible locators and on cameras. Hidden and shared branches are left out.
// Synchronous; any thread.
namespace tarnwick::MayaScene {

// Throws FBXError::noGeometry when nothing can be drawn.
SceneGraph build(const MayaAscii& scene);

// Euler angles in degrees combined in one of Maya's six rotate orders
// (0 xyz … 5 zyx, clamped), the first axis of the order turned first.
QQuaternion orientation(const MayaAscii::Vector& rotate, std::int64_t order);

// The triangles of a mesh node: its vertices with their tweaks (x, y, z a
// vertex), its faces' edge walks fanned around their first corner; a face
// with a corner beyond the vertices is dropped. None without a triangle.
std::optional<std::pair<std::vector<float>, std::vector<std::uint32_t>>> meshArrays(const MayaAscii::Node& mesh);

} // namespace tarnwick::MayaScene
