/*
 * Walks a scene depth first, bakes every kept mesh into world space and lays the result out as one
 * byte stream, which then becomes the standard input of a helper process. The helper's output goes
 * straight to the caller's descriptor, so no finished file passes through this process's memory.
 * Once the run is over, its outcome is sorted into cancelled, too slow or failed, in that order.
 */
#include "media/scene/MeshExport.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/scene/MeshStream.h"
#include "platform/Error.h"
#include "platform/process/HelperProgram.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QDeadlineTimer>
#include <QMatrix3x3>

#include <vector>

namespace tarnwick::MeshExport {
namespace {

// The node is borrowed from the scene being walked, and the world transform already includes the
// node's own local one.
struct Placed {
    const SceneNode* node;
    QMatrix4x4 world;
};

// Appends one mesh in the field order MeshStream lays down. The attribute byte goes out before the
// arrays and must name exactly those that follow, as a reader works out their lengths from it.
void putPlaced(QByteArray& out, const SceneGeometry& geometry, const QMatrix4x4& world)
{
    const auto count = std::uint32_t(geometry.vertexCount());
    // Texture coordinates count only at exactly two floats a vertex: 4 vertices need 8, and with 6
    // the array and its bit are both left out.
    const bool texcoords = geometry.texcoords.size() == size_t(count) * 2;
    MeshStream::put(out, count);
    MeshStream::put(out, std::uint8_t(MeshStream::normals | (texcoords ? MeshStream::texcoords : 0)));
    for (std::uint32_t at = 0; at < count; ++at) {
        const QVector3D p = world.map(QVector3D(geometry.positions[at * 3], geometry.positions[at * 3 + 1],
                                                geometry.positions[at * 3 + 2]));
        const float xyz[3] = {p.x(), p.y(), p.z()};
        MeshStream::putArray(out, xyz, 3);
    }
    // Made normals come from the untransformed positions, so they take the same turn into world
    // space below as stored ones.
    const std::vector<float> normals = geometry.normals.size() == size_t(count) * 3
        ? geometry.normals
        : smoothNormals(geometry.positions, geometry.indices);
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // (1, 1, 0) turns to (0.5, 1, 0) and is then brought back to unit length.
    const QMatrix3x3 turn = world.normalMatrix();
    for (std::uint32_t at = 0; at < count; ++at) {
        const float* n = &normals[at * 3];
        QVector3D turned(turn(0, 0) * n[0] + turn(0, 1) * n[1] + turn(0, 2) * n[2],
                         turn(1, 0) * n[0] + turn(1, 1) * n[1] + turn(1, 2) * n[2],
                         turn(2, 0) * n[0] + turn(2, 1) * n[1] + turn(2, 2) * n[2]);
        turned.normalize();
        const float xyz[3] = {turned.x(), turned.y(), turned.z()};
        MeshStream::putArray(out, xyz, 3);
    }
    if (texcoords)
        MeshStream::putArray(out, geometry.texcoords.data(), geometry.texcoords.size());
    MeshStream::put(out, std::uint32_t(geometry.indices.size()));
    MeshStream::putArray(out, geometry.indices.data(), geometry.indices.size());
}

} // namespace

QByteArray flatStream(const SceneGraph& scene)
{
    // The mesh count precedes the meshes in the stream but is known only after the walk, so they
    // gather in a buffer of their own.
    QByteArray meshes;
    std::uint32_t meshCount = 0;
    std::vector<Placed> pending{{&scene.root, scene.root.localTransform()}};
    while (!pending.empty()) {
        const Placed placed = pending.back();
        pending.pop_back();
        const SceneNode& node = *placed.node;
        // Children are pushed further down, so skipping a node here drops its whole subtree.
        if (node.hidden || node.name == kMarkerShapeName || node.name == kCameraShapeName)
            continue;
        if (node.geometry && node.geometry->triangleCount() > 0) {
            putPlaced(meshes, *node.geometry, placed.world);
            ++meshCount;
        }
        // The last child is pushed first so that the first is popped first, which keeps the meshes
        // in the scene's order.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            pending.push_back({&*child, placed.world * child->localTransform()});
    }
    QByteArray out(MeshStream::kMagic, sizeof MeshStream::kMagic);
    MeshStream::put(out, std::uint8_t(0));
    MeshStream::put(out, meshCount);
    out += meshes;
    MeshStream::put(out, std::uint32_t(1));  // the root
    MeshStream::put(out, std::uint32_t(0));  // unnamed
    MeshStream::put(out, std::uint8_t(0));   // no matrix
    MeshStream::put(out, meshCount);
    // The root names every mesh by its index: three meshes give the count 3, then 0, 1, 2.
    for (std::uint32_t at = 0; at < meshCount; ++at)
        MeshStream::put(out, at);
    MeshStream::put(out, std::uint32_t(0));  // no children
    return out;
}

void write(const SceneGraph& scene, const QString& exporter, int descriptor, std::chrono::seconds timeLimit,
           const std::shared_ptr<const CancelFlag>& cancel)
{
    // The clock starts before the scene is flattened, so that work uses up part of the limit too.
    const QDeadlineTimer deadline(timeLimit);
    const auto isCancelled = [&cancel] { return cancel && cancel->isCancelled(); };
    ProcessRunner::Options options;
    options.input = flatStream(scene);
    options.output = ProcessRunner::Output::file(descriptor);
    options.shouldStop = [deadline, &isCancelled] { return deadline.hasExpired() || isCancelled(); };
    ProcessRunner::ResourceLimits limits;
    limits.processorSeconds = quint64(timeLimit.count());
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space at start, so in a
    // sanitizer build the helper runs without.
    limits.addressSpace = quint64(8) << 30;
#endif
    options.limits = limits;
    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(helperProgram(QStringLiteral("tarnwick-meshwriter")), {exporter}, options);
    } catch (const ProcessRunner::LaunchError& error) {
        throw Error(error.message());
    }
    // Asked before the status, since a helper stopped early may also look like one that failed.
    if (isCancelled())
        throw MediaConvert::ConvertError::cancelled();
    if (deadline.hasExpired())
        throw Error(localized(QStringLiteral("writing took too long")));
    if (result.status != 0)
        throw Error(result.errorText().isEmpty() ? localized(QStringLiteral("the writer stopped")) : result.errorText());
}

} // namespace tarnwick::MeshExport
