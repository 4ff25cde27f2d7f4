/*
 * Turns a scene into a cached model by running the application its extension calls for. convert()
 * answers from the cache if it can; otherwise it takes a turn for the entry, looks again, takes
 * the application's turn and runs it into a staging folder. The result is placed as the entry once
 * loads() accepts it, and each other ending becomes an Outcome. The helpers for names, turns and
 * output text also serve the frame render, so a change to them reaches both.
 */
#include "media/scene/SceneConverter.h"

#include "media/scene/RunTurn.h"
#include "media/scene/SceneCache.h"
#include "media/scene/SceneLoader.h"
#include "media/scene/SceneRunner.h"
#include "media/scene/SceneScripts.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QFileInfo>

#include <exception>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

// Whether the model the application left is one the preview can show: a
// run the time limit cut, or one that wrote half a file and stopped,
// leaves a file that must not become the entry.
bool loads(const QString& model)
{
    // The loaded scene is thrown away; what counts is whether loading throws.
    try {
        loadScene(fileURL(model));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The cached model, kept fresh; none when there is none.
std::optional<Outcome> cached(const QUrl& model)
{
    const QFileInfo file(localPath(model));
    if (!file.isFile())
        return std::nullopt;
    // The folder is touched, not the model file, because pruning goes by the folder's dates.
    touchEntry(file.path());
    return Outcome::model(model);
}

} // namespace

QString displayName(Tool tool)
{
    return tool == Tool::blender ? u"Blender"_s : u"Cinema 4D"_s;
}

QString modelFileName(Tool tool)
{
    return tool == Tool::blender ? u"scene.glb"_s : u"scene.obj"_s;
}

QString toolTurn(Tool tool)
{
    return tool == Tool::blender ? u"program:blender"_s : u"program:c4dpy"_s;
}

std::optional<Tool> tool(const QUrl& scene)
{
    const QString extension = pathExtension(QFileInfo(localPath(scene)).fileName()).toLower();
    if (extension == u"blend")
        return Tool::blender;
    if (extension == u"c4d")
        return Tool::cinema4D;
    return std::nullopt;
}

std::optional<QUrl> appURL(Tool tool, const QStringList& folders)
{
    return MediaConvert::toolURL(tool == Tool::blender ? u"blender"_s : u"c4dpy"_s, folders);
}

QUrl cacheURL(const QUrl& scene, Tool tool)
{
    // convert() stages its output under the same modelFileName(), so once the folder is placed the
    // model lies exactly at this address.
    return fileURL(cacheRoot() + u'/' + cacheKey(scene) + u'/' + modelFileName(tool));
}

QString outputTail(const QString& output)
{
    // A CR LF is one character, not a line feed: only a line feed on its
    // own ends a piece.
    QStringList pieces;
    qsizetype start = 0;
    // Runs one step past the end so that a last piece without a line feed is closed too.
    // "a\nb\n\nc\nd" gives a, b, c, d, and the answer is "b c d".
    for (qsizetype at = 0; at <= output.size(); ++at) {
        if (at < output.size() && (output[at] != u'\n' || (at > 0 && output[at - 1] == u'\r')))
            continue;
        if (at > start)
            pieces.append(output.sliced(start, at - start));
        start = at + 1;
    }
    if (pieces.size() > 3)
        pieces = pieces.sliced(pieces.size() - 3);
    return pieces.join(u' ');
}

Outcome convert(const QUrl& scene, double timeout, const Request& request)
{
    const std::optional<Tool> kind = tool(scene);
    if (!kind)
        return Outcome::failed(localized(u"Unsupported scene"_s));
    const QString name = displayName(*kind);
    const QUrl model = cacheURL(scene, *kind);
    if (std::optional<Outcome> hit = cached(model))
        return *hit;
    const std::optional<QUrl> program = appURL(*kind, request.toolFolders);
    if (!program)
        return Outcome::noApp(*kind);

    // A second request of the same version waits here for the first and
    // then finds its model.
    const QString key = cacheKey(scene);
    // The entry's turn comes before the application's, as in renderFrame(); taking them the other
    // way round in one place could leave two runs waiting for each other.
    const std::optional<RunTurn> entryTurn = RunTurn::take(u"scene:"_s + key, request.cancel);
    if (!entryTurn)
        return Outcome::failed(localized(u"%1 was stopped"_s).arg(name));
    // Looked up again because another run may have placed the model during the wait.
    if (std::optional<Outcome> hit = cached(model))
        return *hit;
    pruneCache(kCacheAge);
    const std::optional<RunTurn> programTurn = RunTurn::take(toolTurn(*kind), request.cancel);
    if (!programTurn)
        return Outcome::failed(localized(u"%1 was stopped"_s).arg(name));

    // Declared after the turns and so destroyed before them: an unplaced folder is cleared away
    // while both turns are still held.
    Staging staging(key);
    if (staging.path().isEmpty())
        return Outcome::failed(errorReason(staging.error()));
    const QString target = staging.file(modelFileName(*kind));
    // Absolute, so a scene whose name starts with "-" is never an option.
    const QString source = QFileInfo(localPath(scene)).absoluteFilePath();
    QStringList arguments;
    std::optional<QString> marker;
    if (*kind == Tool::blender) {
        // Blender handles its arguments in order, so the scene must stand before the script that
        // exports it. What follows "--" Blender leaves alone, for the script to read.
        arguments = {u"-b"_s, u"--factory-startup"_s, u"--disable-autoexec"_s, source,
                     u"--python-expr"_s, blenderExportScript(), u"--"_s, target};
    } else {
        const QString script = staging.file(u"export_obj.py"_s);
        replaceWholeFile(nativePath(script), cinema4DExportScript().toUtf8());
        arguments = {script, source, target};
        marker = u"Enter the license method"_s;
    }
    const RunResult result =
        run(*program, arguments, timeout, marker,
            {.addressSpace = *kind == Tool::blender ? kBlenderAddressSpace : kCinema4DAddressSpace,
             .cancel = request.cancel});
    if (result.stoppedOnMarker)
        return Outcome::needsLicense();
    if (result.cancelled)
        return Outcome::failed(localized(u"%1 was stopped"_s).arg(name));
    // Checked ahead of the time limit, so a run that was cut after writing a model that loads
    // still counts as a success. A cancelled run has already returned and places nothing.
    if (QFileInfo(target).isFile() && loads(target)) {
        ::unlink(nativePath(staging.file(u"export_obj.py"_s)).constData());
        // Placing moves the whole folder, which is why the export script is deleted first;
        // otherwise it would become part of the entry.
        if (const int error = staging.place())
            return Outcome::failed(errorReason(error));
        return Outcome::model(model);
    }
    if (result.timedOut)
        return Outcome::failed(localized(u"%1 took too long"_s).arg(name));
    const QString tail = outputTail(result.output);
    if (!tail.isEmpty())
        return Outcome::failed(tail);
    return Outcome::failed(localized(u"%1 exported nothing"_s).arg(name));
}

} // namespace tarnwick::SceneConverter
