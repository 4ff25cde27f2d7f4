/*
 * Writes a scene graph as USD text by a depth-first walk over an explicit stack of steps. Opening
 * a node writes its header, visibility, transform and mesh, then queues its closing brace beneath
 * its children, so the brace comes out after the whole subtree. Names are settled while the
 * children are queued, from a set that belongs to the one parent. The helpers only append to the
 * shared output buffer, so the order of calls is the order in the file.
 */
#include "media/scene/UsdaText.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

constexpr int kMostIndentLevels = 12;

// Asked before a child is queued, so a match drops its whole subtree too. The root is not asked.
bool isShownShape(const SceneNode& node)
{
    return node.name == kMarkerShapeName || node.name == kCameraShapeName;
}

// A USD identifier made of the name: letters, digits and "_", not starting
// with a digit; `fallback` for a name with nothing left. Numbered on
// ("_2", "_3" …) while a sibling holds it.
QByteArray primName(const QString& name, const QByteArray& fallback, QSet<QByteArray>& taken)
{
    QByteArray made;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Tested per UTF-16 unit against ASCII only, so each other unit turns into one "_": "Été"
        // becomes "_t_".
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        made.append(plain ? char(u) : '_');
    }
    // A name left with underscores alone tells nothing, so "日本", now "__", takes the fallback. The
    // fallback must not be empty, since the first character is read next.
    if (made.isEmpty() || made.count('_') == made.size())
        made = fallback;
    if (made[0] >= '0' && made[0] <= '9')
        made.prepend('_');
    QByteArray unique = made;
    // The result is checked against names already numbered: siblings "Arm", "Arm", "Arm_2" become
    // "Arm", "Arm_2", "Arm_2_2".
    for (int number = 2; taken.contains(unique); ++number)
        unique = made + '_' + QByteArray::number(number);
    taken.insert(unique);
    return unique;
}

// Nine significant digits are enough for a float to be read back exactly. QByteArray::number
// ignores the locale, so the decimal sign is always a point.
void putNumber(QByteArray& out, double value) { out += QByteArray::number(value, 'g', 9); }

// Values that do not fill a last tuple are left out: seven floats at width 3 give two tuples. No
// values give "[]".
void putTuples(QByteArray& out, const std::vector<float>& values, int width)
{
    out += '[';
    for (size_t at = 0; at + width <= values.size(); at += width) {
        if (at)
            out += ", ";
        out += '(';
        for (int part = 0; part < width; ++part) {
            if (part)
                out += ", ";
            putNumber(out, values[at + part]);
        }
        out += ')';
    }
    out += ']';
}

void putMesh(QByteArray& out, const QByteArray& indent, const QByteArray& name, const SceneGeometry& geometry)
{
    const QByteArray inner = indent + "    ";
    out += indent + "def Mesh \"" + name + "\"\n" + indent + "{\n";
    out += inner + "int[] faceVertexCounts = [";
    for (qint64 triangle = 0; triangle < geometry.triangleCount(); ++triangle)
        out += triangle ? ", 3" : "3";
    out += "]\n" + inner + "int[] faceVertexIndices = [";
    for (size_t at = 0; at < geometry.indices.size(); ++at) {
        if (at)
            out += ", ";
        out += QByteArray::number(geometry.indices[at]);
    }
    out += "]\n" + inner + "normal3f[] normals = ";
    // Normals are computed from the triangles when the geometry has none. They are written one per
    // point, as the "vertex" interpolation requires.
    putTuples(out, geometry.normals.empty() ? smoothNormals(geometry.positions, geometry.indices) : geometry.normals, 3);
    out += " (\n" + inner + "    interpolation = \"vertex\"\n" + inner + ")\n";
    out += inner + "point3f[] points = ";
    putTuples(out, geometry.positions, 3);
    out += '\n';
    if (!geometry.texcoords.empty()) {
        out += inner + "texCoord2f[] primvars:st = ";
        putTuples(out, geometry.texcoords, 2);
        out += " (\n" + inner + "    interpolation = \"vertex\"\n" + inner + ")\n";
    }
    // Without this USD assumes Catmull-Clark subdivision, and a viewer would round the triangles
    // off.
    out += inner + "uniform token subdivisionScheme = \"none\"\n";
    out += indent + "}\n";
}

void putTransform(QByteArray& out, const QByteArray& indent, const QMatrix4x4& transform)
{
    // USD multiplies row vectors, so its rows are Qt's columns.
    out += indent + "matrix4d xformOp:transform = ( ";
    // Qt keeps the translation in its fourth column, so a move by (1, 2, 3) comes out as the last
    // tuple, (1, 2, 3, 1).
    for (int column = 0; column < 4; ++column) {
        out += column ? ", (" : "(";
        for (int row = 0; row < 4; ++row) {
            if (row)
                out += ", ";
            putNumber(out, transform(row, column));
        }
        out += ')';
    }
    // USD applies only the ops listed in this order; the matrix alone would have no effect.
    out += " )\n" + indent + "uniform token[] xformOpOrder = [\"xformOp:transform\"]\n";
}

// One step of the walk: open a node's prim, or close one.
struct Step {
    // Borrowed from the scene, which must stay alive and unchanged during the walk.
    const SceneNode* node;  // none: close
    QByteArray name;
    int depth;
};

} // namespace

QByteArray usdaText(const SceneGraph& scene)
{
    QByteArray out = "#usda 1.0\n(\n    defaultPrim = \"Root\"\n    metersPerUnit = 1\n    upAxis = \"Y\"\n)\n\n";
    // The root takes this fixed name, whatever its node is called, to match defaultPrim in the
    // header.
    std::vector<Step> steps{{&scene.root, "Root", 0}};
    while (!steps.empty()) {
        // Taken out of the stack before the pop, because the pushes below may move the vector's
        // storage.
        const Step step = std::move(steps.back());
        steps.pop_back();
        // Spaces mean nothing to a reader; past a few levels they would only
        // make a deep chain's file grow with the square of its depth.
        const QByteArray indent(4 * std::min(step.depth, kMostIndentLevels), ' ');
        if (!step.node) {
            out += indent + "}\n";
            continue;
        }
        const SceneNode& node = *step.node;
        out += indent + "def Xform \"" + step.name + "\"\n" + indent + "{\n";
        const QByteArray inner = indent + "    ";
        if (node.hidden)
            out += inner + "token visibility = \"invisible\"\n";
        const QMatrix4x4 transform = node.localTransform();
        if (!transform.isIdentity())
            putTransform(out, inner, transform);
        // The mesh shares this set with the child nodes and claims its name first, so a child
        // called "Mesh" becomes "Mesh_2".
        QSet<QByteArray> taken;
        if (node.geometry && node.geometry->triangleCount() > 0)
            putMesh(out, inner, primName({}, "Mesh", taken), *node.geometry);
        // For children A and B the stack ends as close, B, A: A is popped first with all its
        // descendants, then B, then this brace.
        steps.push_back({nullptr, {}, step.depth});
        // Pushed in reverse, so they are written in order; named in order.
        std::vector<Step> children;
        for (const SceneNode& child : node.children) {
            if (!isShownShape(child))
                children.push_back({&child, primName(child.name, "Node", taken), step.depth + 1});
        }
        steps.insert(steps.end(), std::make_move_iterator(children.rbegin()), std::make_move_iterator(children.rend()));
    }
    return out;
}

} // namespace tarnwick
