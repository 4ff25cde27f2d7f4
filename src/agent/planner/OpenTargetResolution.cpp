/*
 * Works out what a tool would open for a step, and the wording that goes with it, judging folders
 * by the simulated state. Folders are first dropped from the targets; then the chosen tool takes
 * the files it can use and gets a note, or a problem when they do not fit. The size map goes its
 * own way and looks for a folder instead. Tools that take neither files nor a folder get an empty
 * result without a problem.
 */
#include "agent/planner/OpenTarget.h"

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/preview/Destinations.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "core/listing/ImageSequence.h"
#include "media/images/PictureFiles.h"
#include "platform/files/FileResources.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString quoted(const QUrl& url)
{
    return u"“"_s + displayName(url) + u"”"_s;
}

bool isFrame(const QUrl& url)
{
    // Lower-casing makes "A.EXR" and "a.exr" give the same answer.
    return ImageSequence::playableExtensions().contains(pathExtension(url.fileName()).toLower());
}

QList<QUrl> pictures(const QList<QUrl>& files)
{
    QList<QUrl> kept;
    std::copy_if(files.begin(), files.end(), std::back_inserter(kept), isPicture);
    return kept;
}

OpenTarget::Resolution sizeMapOf(const Step& step, const Context& context, const Simulation& simulation)
{
    QList<QUrl> selectedFolders;
    std::copy_if(context.selection.begin(), context.selection.end(), std::back_inserter(selectedFolders),
                 [&](const QUrl& url) { return simulation.isFolder(url); });

    // With two or more folders selected none of them is preferred, and the open folder is taken.
    // Selected files do not count, so one folder picked together with three files is still used.
    std::optional<QUrl> candidate;
    if (!step.inside.isEmpty())
        candidate = destination(context, step, simulation);
    else if (selectedFolders.size() == 1)
        candidate = selectedFolders.front();
    else
        candidate = simulation.here;

    OpenTarget::Resolution result;
    if (candidate && simulation.isFolder(*candidate)) {
        result.folder = candidate;
        result.note = u" of "_s + quoted(*candidate);
    } else if (!step.inside.isEmpty()) {
        // A named folder that is not found ends here. Falling back to the selection or the open
        // folder would map a place the user did not ask for.
        result.problem = u"There's no folder “"_s + step.inside + u"” here."_s;
    } else {
        result.problem = u"Open a folder first."_s;
    }
    return result;
}

} // namespace

OpenTarget::Resolution OpenTarget::resolve(const QList<QUrl>& targets, const Step& step, const Context& context,
                                           const Simulation& simulation) const
{
    QList<QUrl> files;
    std::copy_if(targets.begin(), targets.end(), std::back_inserter(files),
                 [&](const QUrl& url) { return !simulation.isFolder(url); });

    OpenTarget::Resolution result;
    switch (value_) {
    case sizeMap:
        return sizeMapOf(step, context, simulation);
    case visualDiff:
    case compareFiles:
        // The files are handed over even when their number is wrong, so a filled `urls` does not
        // mean the step can run; `problem` decides that.
        result.urls = files;
        if (files.size() == 2)
            result.note = u": "_s + quoted(files[0]) + u" and "_s + quoted(files[1]);
        else if (files.size() > 2)
            result.problem = u"It compares two files — "_s + QString::number(files.size()) + u" are picked."_s;
        else
            result.problem = u"Select the two files to compare."_s;
        return result;
    case editImage: {
        // Pictures are sifted out before counting, so a text file and one photo open the photo
        // without a warning.
        const QList<QUrl> found = pictures(files);
        if (found.isEmpty()) {
            result.problem = u"Select a picture to edit."_s;
            return result;
        }
        result.urls = {found.front()};
        result.note = forPhrase(result.urls);
        if (found.size() > 1)
            result.warning = u"Opens the first one — the editor takes one picture."_s;
        return result;
    }
    case hex:
        if (files.isEmpty()) {
            result.problem = u"Select a file."_s;
            return result;
        }
        result.urls = {files.front()};
        result.note = u" for "_s + quoted(files.front());
        if (files.size() > 1)
            result.warning = u"Opens the first one."_s;
        return result;
    case playSequence: {
        // The first frame in target order is the one opened, and further frames bring no warning.
        const auto frame = std::find_if(files.begin(), files.end(), isFrame);
        if (frame == files.end()) {
            result.problem = u"Select a frame of an EXR or DPX sequence."_s;
            return result;
        }
        result.urls = {*frame};
        result.note = u" from "_s + quoted(*frame);
        return result;
    }
    case slideshow:
        result.urls = pictures(files);
        if (result.urls.isEmpty())
            result.problem = u"There are no pictures to show."_s;
        else
            result.note = u" of "_s + counted(result.urls.size(), u"picture"_s);
        return result;
    case syncFolder:
    case journal:
    case fontManager:
    case callNotes:
    case screenshot:
    case recordScreen:
        return result;
    }
    Q_UNREACHABLE();
}

QString OpenTarget::forPhrase(const QList<QUrl>& urls)
{
    // An empty list also takes the counted wording below.
    if (urls.size() == 1)
        return u" for "_s + quoted(urls.front());
    return u" for "_s + counted(urls.size(), u"file"_s);
}

} // namespace tarnwick::Agent
