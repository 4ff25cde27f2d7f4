#pragma once

#include "media/convert/MediaTools.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// Scenes no reader here understands (Blender, Cinema 4D), turned into a
// model the preview loads by the application that made them, run headless
// with an export script of our own: Blender writes glTF ("scene.glb"), the
// Cinema 4D interpreter OBJ ("scene.obj"). Each version of a scene is
// converted once into the scene-preview cache (SceneCache.h); a converted
// model becomes an entry only when it loads. Runs of one entry go one at a
// time, and so do runs of one application, each under its memory limit.
// Blocking and slow; any thread but the main one.
namespace tarnwick::SceneConverter {

enum class Tool { blender, cinema4D };

// "Blender", "Cinema 4D": the name in messages.
QString displayName(Tool tool);
// "scene.glb", "scene.obj".
QString modelFileName(Tool tool);

struct Outcome {
    enum class Kind { model, noApp, failed, needsLicense };

    Kind kind = Kind::failed;
    // `model`: the converted model file in the cache.
    QUrl url{};
    // `noApp`: the application the scene needs.
    Tool tool = Tool::blender;
    // `failed`: the complete sentence for the user.
    QString message{};

    static Outcome model(const QUrl& url) { return {.kind = Kind::model, .url = url}; }
    static Outcome noApp(Tool tool) { return {.kind = Kind::noApp, .tool = tool}; }
    static Outcome failed(const QString& message) { return {.kind = Kind::failed, .message = message}; }
    static Outcome needsLicense() { return {.kind = Kind::needsLicense}; }

    bool operator==(const Outcome&) const = default;
};

// What a conversion or frame render may take besides its time limit.
struct Request {
    // Set by whoever may stop the work (while it waits for its turn too);
    // none when nobody can.
    std::shared_ptr<const CancelFlag> cancel{};
    // Where the applications are looked for.
    QStringList toolFolders = MediaConvert::toolFolders();
};

// The address space one application run may take.
inline constexpr quint64 kBlenderAddressSpace = quint64(16) << 30;
inline constexpr quint64 kCinema4DAddressSpace = quint64(16) << 30;

// The scene's tool by its extension in any case: "blend", "c4d"; none for
// any other.
std::optional<Tool> tool(const QUrl& scene);

// The program to run: "blender" or "c4dpy" where toolURL finds it in
// `folders`; none when it is not installed.
std::optional<QUrl> appURL(Tool tool, const QStringList& folders = MediaConvert::toolFolders());

// The model file of the scene's version in the cache: the root, the key,
// the model file name. Makes nothing.
QUrl cacheURL(const QUrl& scene, Tool tool);

// The scene as a model in the cache. A cached model is answered (and kept
// fresh) without looking for the application; otherwise the application
// runs for at most `timeout` seconds. `failed` carries "Unsupported scene",
// "<application> took too long", the last three lines the application
// wrote, "<application> exported nothing" or "<application> was stopped".
Outcome convert(const QUrl& scene, double timeout, const Request& request = {});

// Names of the turns (RunTurn.h) that keep one copy of an application
// running at a time; the frame render shares Blender's.
QString toolTurn(Tool tool);

// The last three non-empty pieces of `output` split at line feeds (a CR LF
// is one character and splits nothing), joined by one space: the words of
// a failure.
QString outputTail(const QString& output);

} // namespace tarnwick::SceneConverter
