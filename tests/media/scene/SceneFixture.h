#pragma once

#include "support/FakeSceneApps.h"
#include "media/formats/GLTFFixture.h"
#include "media/scene/SceneCache.h"
#include "media/scene/SceneConverter.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

// Scenes described for the fake applications, a temporary home whose
// cache holds the scene-preview cache, and the fakes in its tool folder.
namespace tarnwick::test {

// One triangle as GLB bytes: a model that loads.
inline QByteArray triangleGLB()
{
    GLTF::test::Model model;
    model.mesh(model.triangle());
    model.append(QStringLiteral("nodes"), QJsonObject{{"mesh", 0}});
    model.append(QStringLiteral("scenes"), QJsonObject{{"nodes", QJsonArray{0}}});
    model.json[QStringLiteral("scene")] = 0;
    return model.glb();
}

class SceneAppsTest : public TempHomeTest {
protected:
    FakeSceneApps apps{AppFolders::toolsPath()};
    QString model = temp.file(QStringLiteral("fixtures/model.glb"), triangleGLB());

    QString picture() const
    {
        const QString path = temp / QStringLiteral("fixtures/picture.jpg");
        if (!QFile::exists(path)) {
            QImage image(64, 36, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            image.save(path, "jpeg");
        }
        return path;
    }

    // A scene file described for the fakes, with the model and picture
    // they hand over; `start` (a Blender file's bytes) comes before the
    // description.
    QUrl scene(const QString& name, QJsonObject description = {}, const QByteArray& start = {}) const
    {
        if (!description.contains(QStringLiteral("model")))
            description[QStringLiteral("model")] = model;
        description[QStringLiteral("picture")] = picture();
        const QByteArray text = QJsonDocument(description).toJson(QJsonDocument::Compact);
        return fileURL(
            temp.file(QStringLiteral("scenes/") + name, start.isEmpty() ? text : start + "\n#scene\n" + text));
    }

    SceneConverter::Request request() const { return {.toolFolders = {apps.folder()}}; }
    SceneConverter::Request withoutApps() const { return {.toolFolders = {temp.folder(QStringLiteral("empty"))}}; }

    // The names in the cache's root.
    static QStringList cached()
    {
        return QDir(SceneConverter::cacheRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                           QDir::Name);
    }

public:
    // Sets the access and modification dates of `path`, in seconds before now.
    static void age(const QString& path, double accessed, double modified)
    {
        const auto before = [](double seconds) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            return timespec{now.tv_sec - time_t(seconds), now.tv_nsec};
        };
        const timespec times[2] = {before(accessed), before(modified)};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    static double modifiedAgo(const QString& path)
    {
        struct stat status {};
        ::stat(nativePath(path).constData(), &status);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return double(now.tv_sec - status.st_mtim.tv_sec);
    }
};

inline constexpr double kDays = 86'400;

// Debian's Blender, for the tests that run it for real: the folder that
// holds it (never the tool folder the stand-ins are in); none when it is
// missing.
inline std::optional<QString> realBlenderFolder()
{
    const std::optional<QUrl> found =
        MediaConvert::toolURL(QStringLiteral("blender"), {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")});
    return found ? std::optional(QFileInfo(localPath(*found)).path()) : std::nullopt;
}

// A small scene made by the real Blender at `path`: a cube of twelve
// triangles lit from above by a sun and, when asked, the camera "Shot Cam"
// (50 mm, 36 mm sensor) looking down at it at 64 × 48 pixels. False (with a test failure) when
// Blender fails.
inline bool makeBlenderScene(const QString& blenderFolder, const QString& path, bool camera)
{
    const QString script = QStringLiteral(
        "import bpy, sys\n"
        "bpy.ops.wm.read_factory_settings(use_empty=True)\n"
        "bpy.ops.mesh.primitive_cube_add(size=2)\n"
        "scene = bpy.context.scene\n"
        "bpy.ops.object.light_add(type='SUN', location=(4, -4, 8))\n"
        "scene.render.resolution_x = 64\n"
        "scene.render.resolution_y = 48\n"
        "scene.render.resolution_percentage = 100\n"
        "if sys.argv[-1] == 'camera':\n"
        "    data = bpy.data.cameras.new('Shot Cam')\n"
        "    data.lens = 50\n"
        "    data.sensor_width = 36\n"
        "    shot = bpy.data.objects.new('Shot Cam', data)\n"
        "    scene.collection.objects.link(shot)\n"
        "    shot.location = (6, -6, 4)\n"
        "    shot.rotation_euler = (1.1, 0, 0.785)\n"
        "    scene.camera = shot\n"
        "bpy.ops.wm.save_as_mainfile(filepath=sys.argv[-2])\n");
    QProcess blender;
    blender.setProcessChannelMode(QProcess::MergedChannels);
    blender.start(blenderFolder + QStringLiteral("/blender"),
                  {QStringLiteral("-b"), QStringLiteral("--factory-startup"), QStringLiteral("--python-expr"), script,
                   QStringLiteral("--"), path, camera ? QStringLiteral("camera") : QStringLiteral("none")});
    if (!blender.waitForFinished(180'000) || blender.exitCode() != 0 || !QFileInfo(path).isFile()) {
        ADD_FAILURE() << "Blender could not make " << path.toStdString() << ": "
                      << blender.readAll().toStdString();
        return false;
    }
    return true;
}

} // namespace tarnwick::test
