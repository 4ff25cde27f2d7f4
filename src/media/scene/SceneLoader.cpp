/*
 * Picks a reader by the file's extension and returns the finished scene or throws. Apart from
 * glTF, which gets the URL itself, formats are read through one helper that opens the file, checks
 * its size and yields a view of its bytes. The view does not own them, so each branch keeps the
 * file and the fallback buffer alive until its reader is done. Scenes from glTF and the mesh
 * reader are then checked for something to draw.
 */
#include "media/scene/SceneLoader.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/formats/FBXError.h"
#include "media/formats/FBXReader.h"
#include "media/formats/GLTFDocument.h"
#include "media/formats/GLTFLoadError.h"
#include "media/formats/GLTFScene.h"
#include "media/formats/MayaAscii.h"
#include "media/scene/FBXSceneBuilder.h"
#include "media/scene/MayaSceneBuilder.h"
#include "media/scene/MeshFileScene.h"
#include "media/scene/SceneLoadError.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <cerrno>

namespace tarnwick {

namespace {

[[noreturn]] void fail(int code)
{
    throw PosixError(code, errorReason(code));
}

// Reads the whole regular file into `content` (mapped where possible),
// alive as long as `file` and `copy`.
QByteArrayView wholeFile(const QUrl& url, QFile& file, QByteArray& copy)
{
    switch (openRegularFile(file, nativePath(url))) {
    case ContentOpen::opened:
        break;
    case ContentOpen::notRegular:
        fail(EINVAL);
    case ContentOpen::failed:
        // Read straight after the failed open, before another call can overwrite it.
        fail(errno);
    }
    // Checked before any content is mapped or copied. A file of exactly 2147483648 bytes still
    // passes.
    if (file.size() > kMostModelFileBytes)
        fail(EFBIG);
    const std::optional<QByteArrayView> content = mappedContent(file, copy);
    if (!content)
        fail(EIO);
    return *content;
}

// Vertices without triangles do not count as drawable, while a single marker or camera shape is
// enough.
bool drawsNothing(const SceneGraph& scene)
{
    const SceneCounts counts = sceneCounts(scene);
    return counts.triangles == 0 && counts.locators == 0 && counts.cameras == 0;
}

} // namespace

SceneGraph loadScene(const QUrl& url, const std::shared_ptr<const CancelFlag>& cancel)
{
    if (cancel && cancel->isCancelled())
        throw MediaConvert::ConvertError::cancelled();
    const QString extension = pathExtension(url.fileName()).toLower();
    if (GLTF::extensions().contains(extension)) {
        SceneGraph scene = GLTF::loadScene(url);
        if (drawsNothing(scene))
            throw GLTF::LoadError::noGeometry();
        return scene;
    }
    if (extension == QLatin1String("fbx")) {
        // Declared outside the call because the parser reads through a view that depends on both.
        QFile file;
        QByteArray copy;
        // buildFBXScene refuses a scene with nothing to draw itself.
        return buildFBXScene(FBXReader::parse(wholeFile(url, file, copy)));
    }
    if (extension == QLatin1String("ma")) {
        QFile file;
        QByteArray copy;
        const QByteArrayView content = wholeFile(url, file, copy);
        const QByteArray path = nativePath(url);
        const qsizetype slash = path.lastIndexOf('/');
        // The folder part of the path goes to the reader with the content. "/models/a.ma" gives
        // "/models"; for "/a.ma" the slash is at 0 and the part before it empty, so "/" is used.
        const QUrl folder = fileURL(slash <= 0 ? QByteArray("/") : path.left(slash));
        return MayaScene::build(MayaAscii::read(content, folder));
    }
    // Asked before the file is opened, so an unsupported extension is reported as such even when
    // the file cannot be read.
    if (!MeshFileScene::reads(extension))
        throw SceneLoadError::unreadableFormat(extension);
    QFile file;
    QByteArray copy;
    SceneGraph scene = MeshFileScene::read(wholeFile(url, file, copy), extension, MeshFileScene::kTimeLimit, cancel);
    if (drawsNothing(scene))
        throw FBXError::noGeometry();
    return scene;
}

} // namespace tarnwick
