/*
 * Turns a parsed Maya ASCII scene into a scene graph under one node named "maya". Transforms and
 * joints first become groups held in a flat vector and linked by index; loops of parents are cut
 * and hidden branches left out before anything is nested. Meshes, locators and cameras are then
 * matched to the groups that remain, and the groups are moved into their parents from the deepest
 * up. Pointers to nodes are taken after the last move, because moving a node would leave them
 * stale. Meshes are converted in blocks side by side, with the results kept in file order.
 */
#include "media/scene/MayaSceneBuilder.h"

#include "media/formats/FBXError.h"
#include "platform/system/FreshMemory.h"
#include "platform/threads/SideBySide.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnwick::MayaScene {

namespace {

// "group|arm|hand" and "hand" name the same transform.
QString key(const QString& name)
{
    // Empty pieces are skipped, so a leading bar changes nothing; a name with no piece at all is
    // returned as it is.
    const QStringList pieces = name.split(u'|', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? name : pieces.last();
}

bool isTransform(const MayaAscii::Node& node)
{
    return node.type == QLatin1String("transform") || node.type == QLatin1String("joint");
}

// It also stands for "no such group", so an index has to be compared with it before it is used on
// the groups.
constexpr size_t kMaya = SIZE_MAX;  // the "maya" node among the hosts

// One transform's node until the tree is put together.
struct Group {
    SceneNode node;
    bool hidden = false;
    // An index into the groups, not a pointer, as their vector still grows while it is filled.
    size_t parent = kMaya;
    std::uint64_t attached = 0;  // when it was last put under its parent
    // Kept apart until the number of live children is known, since those take the first places in
    // the node.
    std::vector<SceneNode> shapes;
    // Set when the walk down from the tops reaches the group; one that is hidden, or lies below a
    // hidden one, stays false.
    bool alive = false;
};

} // namespace

// Builds one quaternion for each axis and multiplies them in the given order. The right-hand
// factor turns first, so order 0, z * y * x, turns about X, then Y, then Z.
QQuaternion orientation(const MayaAscii::Vector& rotate, std::int64_t order)
{
    constexpr float kPi = 3.1415925f;
    const auto about = [&](int axis) {
        // A quaternion holds half the angle: 90 degrees gives a half of about 0.785 radians, and
        // so a cosine and a sine of about 0.707 each.
        const float half = float(rotate[size_t(axis)]) * kPi / 180.0f / 2;
        QVector3D vector;
        vector[axis] = std::sin(half);
        return QQuaternion(std::cos(half), vector);
    };
    const QQuaternion x = about(0), y = about(1), z = about(2);
    // An order out of range takes the nearest valid one: -1 counts as 0, and 9 as 5.
    switch (std::clamp<std::int64_t>(order, 0, 5)) {
    case 0:
        return z * y * x;
    case 1:
        return x * z * y;
    case 2:
        return y * x * z;
    case 3:
        return y * z * x;
    case 4:
        return z * x * y;
    default:
        return x * y * z;
    }
}

// Returns the positions, three floats a vertex, and the triangles, three indices each, or none
// when no triangle comes out. Vertices and edges are flat arrays of three numbers an item, so
// fewer than 9 vertex numbers or 3 edge numbers cannot make a face.
std::optional<std::pair<std::vector<float>, std::vector<std::uint32_t>>> meshArrays(const MayaAscii::Node& mesh)
{
    if (mesh.vertices.size() < 9 || mesh.edges.size() < 3 || mesh.faces.empty())
        return std::nullopt;
    // A mesh holds millions of vertices, edges and faces; each step below
    // runs over blocks of them side by side, in memory faulted in side by
    // side first.
    constexpr size_t kBlock = 1 << 16;
    // Each position narrowed once, a tweak added in double precision first.
    const size_t count = mesh.vertices.size() / 3;
    std::vector<float> positions;
    // The room is reserved and faulted in before the resize, because the resize writes zeros
    // through all of it on one thread.
    positions.reserve(3 * count);
    faultInRoom(positions);
    positions.resize(3 * count);
    // Numbers left over after the last whole vertex are dropped: 10 numbers make 3 vertices, and 9
    // are copied.
    inBlocksSideBySide(positions.size(), kBlock, [&](size_t first, size_t last) {
        std::copy(mesh.vertices.begin() + std::ptrdiff_t(first), mesh.vertices.begin() + std::ptrdiff_t(last),
                  positions.begin() + std::ptrdiff_t(first));
    });
    // The sum starts from the double in the mesh, not from the float already copied, and replaces
    // that float. A tweak for a vertex that does not exist is passed over.
    for (const auto& [index, offset] : mesh.tweaks) {
        if (index < 0 || std::uint64_t(index) >= count)
            continue;
        for (size_t axis = 0; axis < 3; ++axis)
            positions[3 * size_t(index) + axis] = float(mesh.vertices[3 * size_t(index) + axis] + offset[axis]);
    }
    // Each edge's two ends, 8 bytes an edge instead of 24, so the faces'
    // scattered walks over them stay in the cache; an end that names no
    // position is kNone.
    constexpr std::uint32_t kNone = UINT32_MAX;
    const std::uint64_t edgeCount = mesh.edges.size() / 3;
    // Capped so that no real position can have the index kNone.
    const std::uint64_t positionCount = std::min<std::uint64_t>(count, kNone);
    UnfilledVector<std::uint32_t> ends(2 * edgeCount);
    inMemoryStretches(ends.data(), 0, ends.size(), [&](size_t first, size_t last) {
        for (size_t end = first; end < last; ++end) {
            // Even places hold an edge's first end, odd ones its second; the third number of an
            // edge is not read. For example, end 5 is the second end of edge 2, found at 3 * 2 + 1
            // = 7.
            const std::int64_t vertex = mesh.edges[3 * (end / 2) + end % 2];
            ends[end] = vertex >= 0 && std::uint64_t(vertex) < positionCount ? std::uint32_t(vertex) : kNone;
        }
    });
    // The triangles of each block of faces, in order, written from where a
    // block's faces would put them if every face were kept whole (n − 2
    // triangles a face of n entries); where a block kept less, the blocks
    // after it are moved up.
    const size_t faceCount = mesh.faces.size();
    // Rounded up, so a last block that is not full counts too: 100,000 faces make 2 blocks of at
    // most 65,536.
    const size_t blockCount = (faceCount + kBlock - 1) / kBlock;
    std::vector<size_t> starts(blockCount + 1, 0);
    inBlocksSideBySide(faceCount, kBlock, [&](size_t firstFace, size_t lastFace) {
        // Counted in indices, three a triangle: a face of 4 entries needs 6. Taking away at most
        // the face's own size keeps a face of 0 or 1 entries at 0 instead of wrapping around.
        size_t most = 0;
        for (size_t index = firstFace; index < lastFace; ++index)
            most += 3 * (mesh.faces[index].size() - std::min<size_t>(2, mesh.faces[index].size()));
        // Stored one slot further on, so that the running sum below turns sizes into starts. Each
        // block writes a slot of its own, so the threads need no lock.
        starts[firstFace / kBlock + 1] = most;
    });
    // Sizes of 12, 6 and 9 become starts of 0, 12 and 18, with the total of 27 last.
    for (size_t block = 0; block < blockCount; ++block)
        starts[block + 1] += starts[block];
    std::vector<std::uint32_t> triangles;
    triangles.reserve(starts.back());
    faultInRoom(triangles);
    triangles.resize(starts.back());
    std::vector<size_t> kept(blockCount, 0);
    inBlocksSideBySide(faceCount, kBlock, [&](size_t firstFace, size_t lastFace) {
        // Each block writes from its own start. A face never yields more than was counted for it,
        // so a block cannot run into the next one's room.
        std::uint32_t* const first = triangles.data() + starts[firstFace / kBlock];
        std::uint32_t* at = first;
        std::vector<std::uint32_t> corners;
        for (size_t index = firstFace; index < lastFace; ++index) {
            corners.clear();
            bool within = true;
            for (const std::int64_t entry : mesh.faces[index]) {
                // A negative entry walks its edge backwards, and its complement is the edge's
                // index: -1 is edge 0 and -3 is edge 2. The corner is the end where the walk
                // begins, so the second one for a reversed edge.
                const std::int64_t edge = entry >= 0 ? entry : ~entry;
                // An entry that names no edge is left out and the face goes on with its other
                // corners, whereas an edge end without a position drops the whole face.
                if (std::uint64_t(edge) >= edgeCount)
                    continue;
                const std::uint32_t corner = ends[size_t(edge) * 2 + (entry >= 0 ? 0 : 1)];
                within = within && corner != kNone;
                corners.push_back(corner);
            }
            if (corners.size() < 3 || !within)
                continue;
            // A fan around the first corner: corners 5, 6, 7, 8 give 5 6 7 and 5 7 8. This takes n
            // - 2 triangles, the number room was made for.
            for (size_t k = 1; k + 1 < corners.size(); ++k) {
                *at++ = corners[0];
                *at++ = corners[k];
                *at++ = corners[k + 1];
            }
        }
        kept[firstFace / kBlock] = size_t(at - first);
    });
    // Closes the gaps left by dropped faces. With starts of 0, 12 and 18 and 9, 6 and 9 indices
    // kept, the second block moves to 9, the third to 15, and 24 remain. Blocks move towards the
    // front in ascending order, so none is overwritten before its turn; source and target may
    // overlap, hence memmove.
    size_t written = 0;
    for (size_t block = 0; block < blockCount; ++block) {
        if (written != starts[block])
            std::memmove(triangles.data() + written, triangles.data() + starts[block], kept[block] * sizeof(std::uint32_t));
        written += kept[block];
    }
    triangles.resize(written);
    if (triangles.empty())
        return std::nullopt;
    return std::pair{std::move(positions), std::move(triangles)};
}

SceneGraph build(const MayaAscii& scene)
{
    std::vector<Group> groups;
    std::vector<size_t> groupOf(scene.nodes.size(), kMaya);
    // Maps the last piece of a name to its group. A group that loses its entry to a later one
    // stays in the vector, so indices already given out remain valid.
    QHash<QString, size_t> registry;
    for (size_t index = 0; index < scene.nodes.size(); ++index) {
        const MayaAscii::Node& node = scene.nodes[index];
        if (!isTransform(node))
            continue;
        Group group;
        group.node.name = node.name;
        group.node.translation = QVector3D(float(node.translate[0]), float(node.translate[1]), float(node.translate[2]));
        group.node.rotation = orientation(node.rotate, node.rotateOrder);
        group.node.scale = QVector3D(float(node.scale[0]), float(node.scale[1]), float(node.scale[2]));
        group.hidden = !node.visible || node.shared;
        // A later transform of the same last name takes the earlier's place.
        registry.insert(key(node.name), groups.size());
        groupOf[index] = groups.size();
        groups.push_back(std::move(group));
    }
    // Gives the group a name stands for, or kMaya when there is no such transform.
    const auto registered = [&](const QString& name) {
        const auto found = registry.constFind(key(name));
        return found == registry.constEnd() ? kMaya : *found;
    };

    // Parenting, the last placement of a node winning as it moves the node.
    std::uint64_t placements = 0;
    for (const MayaAscii::Node& node : scene.nodes) {
        if (!isTransform(node))
            continue;
        // Found for every transform here, as the loop above registered them all. Transforms with
        // the same last name share one group, so the parent of the last of them counts.
        const size_t self = registered(node.name);
        const size_t parent = node.parent ? registered(*node.parent) : kMaya;
        // A transform that names itself as parent, or a parent that is not known, goes to the top.
        groups[self].parent = parent == self ? kMaya : parent;
        groups[self].attached = ++placements;
    }
    // A placement that closes a loop of parents is undone, the last one of
    // each loop, so the tree stays a tree.
    std::vector<int> state(groups.size(), 0);  // 0 unseen, 1 on the walk, 2 done
    // Follows the parents up from each group until the top or a group already seen. State 1 there
    // means this same walk came round to it, so a loop is found; state 2 means an earlier walk has
    // dealt with the rest of the way.
    for (size_t start = 0; start < groups.size(); ++start) {
        std::vector<size_t> walk;
        size_t at = start;
        while (at != kMaya && state[at] == 0) {
            state[at] = 1;
            walk.push_back(at);
            at = groups[at].parent;
        }
        if (at != kMaya && state[at] == 1) {
            // Goes once round the loop for the latest placement. If a lies under b, b under c, and
            // c was put under a last, c is cut loose and becomes a top with b and a still below
            // it.
            size_t latest = at;
            for (size_t member = groups[at].parent; member != at; member = groups[member].parent)
                latest = groups[member].attached > groups[latest].attached ? member : latest;
            groups[latest].parent = kMaya;
        }
        // Marked done before the next walk, which would otherwise take these groups for its own
        // and see a loop where there is none.
        for (const size_t member : walk)
            state[member] = 2;
    }
    // Only registered nodes enter the scene; a hidden one takes its branch out.
    std::vector<bool> isRegistered(groups.size(), false);
    // Iterating a QHash gives its values, here the group indices.
    for (const size_t index : registry)
        isRegistered[index] = true;
    std::vector<std::vector<size_t>> childrenOf(groups.size());
    std::vector<size_t> tops;
    for (size_t index = 0; index < groups.size(); ++index) {
        if (!isRegistered[index])
            continue;
        (groups[index].parent == kMaya ? tops : childrenOf[groups[index].parent]).push_back(index);
    }
    // Siblings follow the order in which they were last placed, not the order in which they were
    // created.
    const auto byPlacement = [&](size_t first, size_t second) { return groups[first].attached < groups[second].attached; };
    std::sort(tops.begin(), tops.end(), byPlacement);
    std::vector<size_t> order;  // parents before children
    for (const size_t top : tops) {
        // A stack instead of recursion, so a deep hierarchy cannot exhaust the call stack.
        // Children are pushed in reverse, so the first is taken first; those of a hidden group are
        // not pushed at all, which leaves out everything below it.
        std::vector<size_t> pending{top};
        while (!pending.empty()) {
            const size_t next = pending.back();
            pending.pop_back();
            if (groups[next].hidden)
                continue;
            groups[next].alive = true;
            order.push_back(next);
            std::vector<size_t>& children = childrenOf[next];
            // Sorted in place, because the places handed out further down follow this same order.
            std::sort(children.begin(), children.end(), byPlacement);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }

    // Shapes on their hosts.
    SceneNode maya;
    maya.name = QStringLiteral("maya");
    std::vector<SceneNode> mayaShapes;
    std::vector<size_t> locators, cameras;
    for (const MayaAscii::Node& node : scene.nodes) {
        // A shape with no parent, or with one that is not a known transform, belongs to the "maya"
        // node; one whose transform is not in the scene is skipped.
        size_t host = kMaya;
        if (node.parent && registered(*node.parent) != kMaya) {
            host = registered(*node.parent);
            if (!groups[host].alive)
                continue;
        }
        if (node.type == QLatin1String("mesh")) {
            // The node that holds the mesh data may be another than this one; without it there is
            // nothing to draw.
            const MayaAscii::Node* source = scene.geometrySource(node);
            if (!source)
                continue;
            auto arrays = meshArrays(*source);
            if (!arrays)
                continue;
            SceneNode shape;
            shape.geometry = meshGeometry(std::move(arrays->first), std::move(arrays->second));
            (host == kMaya ? mayaShapes : groups[host].shapes).push_back(std::move(shape));
        } else if (node.type == QLatin1String("locator") && node.visible) {
            // The host may be kMaya here: a locator without a transform sits on the "maya" node,
            // while a camera without one is left out.
            locators.push_back(host);
        } else if (node.type == QLatin1String("camera") && !node.shared && host != kMaya) {
            cameras.push_back(host);
        }
    }

    // Put together children first, each group's transforms before its shapes.
    std::vector<size_t> place(groups.size(), 0);
    // Gives each live child its place and leaves an empty node there to be filled later. With two
    // live children and one shape, the children get places 0 and 1 and the shape comes at 2.
    for (size_t index = 0; index < groups.size(); ++index) {
        if (!groups[index].alive)
            continue;
        size_t count = 0;
        for (const size_t child : childrenOf[index]) {
            if (groups[child].alive)
                place[child] = count++;
        }
        groups[index].node.children.resize(count);
        for (SceneNode& shape : groups[index].shapes)
            groups[index].node.children.push_back(std::move(shape));
    }
    // The same numbering for the tops, whose places are in the "maya" node.
    size_t topCount = 0;
    for (const size_t top : tops) {
        if (groups[top].alive)
            place[top] = topCount++;
    }
    maya.children.resize(topCount);
    for (SceneNode& shape : mayaShapes)
        maya.children.push_back(std::move(shape));
    // Backwards, children come before their parents, so a group's subtree is complete when it
    // moves. The other way round, a child would be written into a parent whose node had already
    // been moved away.
    for (auto index = order.rbegin(); index != order.rend(); ++index) {
        Group& group = groups[*index];
        SceneNode& into = group.parent == kMaya ? maya.children[place[*index]]
                                                : groups[group.parent].node.children[place[*index]];
        into = std::move(group.node);
    }
    SceneGraph built;
    built.root.children.push_back(std::move(maya));
    SceneNode& top = built.root.children.back();
    std::vector<SceneNode*> where(groups.size(), nullptr);
    // Forwards this time, since a child's address is found through its parent's. From here on no
    // list of children may grow until the pointers are handed over, or they would dangle.
    for (const size_t index : order) {
        const Group& group = groups[index];
        where[index] = group.parent == kMaya ? &top.children[place[index]]
                                             : &where[group.parent]->children[place[index]];
    }
    // Turns hosts into nodes; kMaya has no entry in `where` and stands for the top node itself.
    const auto pointers = [&](const std::vector<size_t>& hosts) {
        std::vector<SceneNode*> nodes;
        for (const size_t host : hosts)
            nodes.push_back(host == kMaya ? &top : where[host]);
        return nodes;
    };
    addMarkerAndCameraShapes(built, pointers(locators), pointers(cameras), {0, 0, -1});

    // Groups alone are not enough: without a triangle, a locator or a camera there is nothing to
    // see, and the caller gets an error instead of an empty scene.
    const SceneCounts counts = sceneCounts(built);
    if (counts.triangles == 0 && counts.locators == 0 && counts.cameras == 0)
        throw FBXError::noGeometry();
    return built;
}

} // namespace tarnwick::MayaScene
