#pragma once

#include "media/formats/FBXNode.h"

#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the scene builder asks of an FBX tree: nodes by name, property
// tables, the up axis, object links, a model's local transform and a
// geometry's mesh. None of them fails on what the tree lacks: they give a
// default or nothing instead.
namespace tarnwick::FBXScene {

using Vector = std::array<double, 3>;

// A model's transform as its property table states it; Euler angles in degrees.
struct LocalTransform {
    Vector translation{0, 0, 0};
    Vector rotation{0, 0, 0};
    Vector preRotation{0, 0, 0};
    Vector scaling{1, 1, 1};
};

// One entry of a property table: the name and its numbers, in file order.
struct Property {
    QString name;
    std::vector<double> numbers;

    bool operator==(const Property&) const = default;
};

// An object-to-object link.
struct Link {
    QString child;
    QString parent;

    bool operator==(const Link&) const = default;
};

// Triangles over positions: three indices a triangle, each below the
// position count.
struct Mesh {
    std::vector<QVector3D> positions;
    std::vector<std::uint32_t> triangles;
};

// A mesh of more triangles than this is refused rather than built.
inline constexpr std::uint64_t kMostTriangles = 50'000'000;

// The first of `nodes` named exactly `name`; null when there is none.
const FBXNode* node(const QString& name, const std::vector<FBXNode>& nodes);

// The entries of a node's "Properties70" (or, in older files,
// "Properties60") child, given the node's children: every "P" or "Property"
// whose first property is a text, with the integers and numbers after it.
std::vector<Property> properties(const std::vector<FBXNode>& children);

// "UpAxis" of the file's "GlobalSettings"; 1 when the file does not say, or
// says it with a number that is no integer of 64 bits.
std::int64_t upAxis(const std::vector<FBXNode>& topLevel);

// The "OO" links of the file's "Connections", in file order; ids are
// integers in decimal or texts as written, and a link with ids of another
// kind is left out.
std::vector<Link> connections(const std::vector<FBXNode>& topLevel);

// "Lcl Translation", "Lcl Rotation", "PreRotation" and "Lcl Scaling" of a
// model, given its children: the last three numbers of the last entry of
// each name that has three; the defaults otherwise.
LocalTransform localTransform(const std::vector<FBXNode>& children);

// The unit quaternion of Euler angles in degrees that turns a point about
// X first, then Y, then Z, in single precision.
QQuaternion rotation(const Vector& degrees);

// A property list's numbers: the one array it holds, or else every integer
// and number property in order.
std::vector<double> doubles(const std::vector<FBXValue>& props);

// An integer no position list reaches.
inline constexpr std::int64_t kNoIndex = INT64_MAX;

// The same as integers, numbers truncated toward zero; a number that is not
// finite or lies beyond 64 bits gives kNoIndex.
std::vector<std::int64_t> ints(const std::vector<FBXValue>& props);

// The triangles of a geometry (or of an older file's model), given its
// children: "Vertices" as x, y, z and "PolygonVertexIndex", where a negative
// index (its complement) closes a polygon, fanned around its first vertex.
// A polygon with an index beyond the positions is dropped whole. None when
// no triangle is made; throws FBXError::tooLarge when more than
// `mostTriangles` would be.
std::optional<Mesh> mesh(const std::vector<FBXNode>& children, std::uint64_t mostTriangles = kMostTriangles);

} // namespace tarnwick::FBXScene
