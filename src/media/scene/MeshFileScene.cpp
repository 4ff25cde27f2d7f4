#include "media/scene/MeshFileScene.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/scene/MeshStream.h"
#include "media/scene/SceneLoadError.h"
#include "platform/process/HelperProgram.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QDeadlineTimer>

#include <csignal>
#include <cstring>

namespace tarnwick::MeshFileScene {

namespace {

// The helper's output is read whole; a scene beyond this is refused.
constexpr qsizetype kMostOutputBytes = qsizetype(1) << 30;

// A cursor over the helper's output that refuses to read past its end.
class Stream {
public:
    Stream(QByteArrayView bytes, const QString& extension) : bytes_(bytes), extension_(extension) {}

    template <typename T>
    T number()
    {
        T value;
        std::memcpy(&value, take(sizeof(T)), sizeof(T));
        return value;
    }

    // `count` values of T, checked against the bytes left before anything
    // is made for them.
    template <typename T>
    std::vector<T> values(std::uint64_t count)
    {
        if (count > std::uint64_t(bytes_.size() - at_) / sizeof(T))
            damaged();
        std::vector<T> read(count);
        // An empty vector's data() may be null, which memcpy must not get.
        if (count > 0)
            std::memcpy(read.data(), take(count * sizeof(T)), count * sizeof(T));
        return read;
    }

    QByteArrayView bytes(std::uint64_t count) { return {take(count), qsizetype(count)}; }
    bool atEnd() const { return at_ == bytes_.size(); }
    qsizetype left() const { return bytes_.size() - at_; }

    [[noreturn]] void damaged() const
    {
        throw SceneLoadError::unreadableFile(extension_, localized(QStringLiteral("the reader's answer is damaged")));
    }

private:
    const char* take(std::uint64_t count)
    {
        if (count > std::uint64_t(bytes_.size() - at_))
            damaged();
        const char* start = bytes_.data() + at_;
        at_ += qsizetype(count);
        return start;
    }

    QByteArrayView bytes_;
    QString extension_;
    qsizetype at_ = 0;
};

std::shared_ptr<const SceneGeometry> geometry(Stream& stream)
{
    auto made = std::make_shared<SceneGeometry>();
    const auto vertices = stream.number<std::uint32_t>();
    const auto attributes = stream.number<std::uint8_t>();
    made->positions = stream.values<float>(std::uint64_t(vertices) * 3);
    if (attributes & MeshStream::normals)
        made->normals = stream.values<float>(std::uint64_t(vertices) * 3);
    if (attributes & MeshStream::texcoords)
        made->texcoords = stream.values<float>(std::uint64_t(vertices) * 2);
    if (attributes & MeshStream::colours)
        made->colours = stream.values<float>(std::uint64_t(vertices) * 4);
    made->indices = stream.values<std::uint32_t>(stream.number<std::uint32_t>());
    if (made->indices.size() % 3)
        stream.damaged();
    for (const std::uint32_t index : made->indices) {
        if (index >= vertices)
            stream.damaged();
    }
    made->material = plainMeshMaterial();
    return made;
}

} // namespace

bool reads(const QString& extension)
{
    return extension == QLatin1String("obj") || extension == QLatin1String("stl") || extension == QLatin1String("ply")
        || extension == QLatin1String("dae");
}

SceneGraph sceneOfStream(QByteArrayView bytes, const QString& extension)
{
    Stream stream(bytes, extension);
    if (stream.bytes(sizeof MeshStream::kMagic) != QByteArrayView(MeshStream::kMagic, sizeof MeshStream::kMagic))
        stream.damaged();
    const bool zUp = stream.number<std::uint8_t>() != 0;
    const auto meshCount = stream.number<std::uint32_t>();
    std::vector<std::shared_ptr<const SceneGeometry>> meshes;
    for (std::uint32_t at = 0; at < meshCount; ++at)
        meshes.push_back(geometry(stream));

    SceneGraph scene;
    const auto nodeCount = stream.number<std::uint32_t>();
    // Each node takes at least 13 bytes, so no more can follow.
    constexpr qsizetype kSmallestNode = 13;
    if (nodeCount == 0 || nodeCount > stream.left() / kSmallestNode)
        stream.damaged();
    // Each node is read into the place its parent made for it; a parent's
    // places are all made before any is handed out, so none moves.
    std::vector<SceneNode*> places{&scene.root.children.emplace_back()};
    for (std::uint32_t at = 0; at < nodeCount; ++at) {
        if (places.empty())
            stream.damaged();
        SceneNode* node = places.back();
        places.pop_back();
        node->name = QString::fromUtf8(stream.bytes(stream.number<std::uint32_t>()));
        if (stream.number<std::uint8_t>())
            node->matrix = QMatrix4x4(stream.values<float>(16).data());
        const std::vector<std::uint32_t> own = stream.values<std::uint32_t>(stream.number<std::uint32_t>());
        const auto children = stream.number<std::uint32_t>();
        for (const std::uint32_t mesh : own) {
            if (mesh >= meshes.size())
                stream.damaged();
        }
        // The first mesh is the node's own, any further one a child of it.
        const size_t extra = own.empty() ? 0 : own.size() - 1;
        if (children > nodeCount)
            stream.damaged();
        node->children.resize(extra + children);
        if (!own.empty())
            node->geometry = meshes[own[0]];
        for (size_t mesh = 1; mesh < own.size(); ++mesh)
            node->children[mesh - 1].geometry = meshes[own[mesh]];
        for (size_t child = extra + children; child-- > extra;)
            places.push_back(&node->children[child]);
    }
    if (!places.empty() || !stream.atEnd())
        stream.damaged();
    if (zUp)
        applyZUp(scene);
    return scene;
}

SceneGraph read(QByteArrayView content, const QString& extension, std::chrono::seconds timeLimit,
                const std::shared_ptr<const CancelFlag>& cancel)
{
    const QDeadlineTimer deadline(timeLimit);
    const auto isCancelled = [&cancel] { return cancel && cancel->isCancelled(); };
    ProcessRunner::Options options;
    // The mapped content goes to the pipe as it is, without a copy.
    options.input = QByteArray::fromRawData(content.data(), content.size());
    options.outputLimit = kMostOutputBytes;
    options.shouldStop = [deadline, &isCancelled] { return deadline.hasExpired() || isCancelled(); };
    ProcessRunner::ResourceLimits limits;
    limits.processorSeconds = quint64(timeLimit.count());
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space at start, so in a
    // sanitizer build, whose helper has it too, the helper runs without.
    limits.addressSpace = quint64(4) << 30;
#endif
    options.limits = limits;
    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(helperProgram(QStringLiteral("tarnwick-meshreader")), {extension}, options);
    } catch (const ProcessRunner::LaunchError& error) {
        throw SceneLoadError::unreadableFile(extension, error.message());
    }
    if (isCancelled())
        throw MediaConvert::ConvertError::cancelled();
    // The processor-time limit is the same time limit: the kernel counts a
    // busy reader's time by ticks, so it may end it a little before the
    // clock's deadline passes.
    if (deadline.hasExpired() || result.status == SIGXCPU)
        throw SceneLoadError::unreadableFile(extension, localized(QStringLiteral("reading took too long")));
    // Status 1 is the reader's own refusal, with its words; anything else
    // is a crash or one of the limits.
    if (result.status == 1 && !result.errorText().isEmpty())
        throw SceneLoadError::unreadableFile(extension, result.errorText());
    if (result.status != 0)
        throw SceneLoadError::unreadableFile(extension, localized(QStringLiteral("the reader stopped")));
    return sceneOfStream(result.stdout, extension);
}

} // namespace tarnwick::MeshFileScene
