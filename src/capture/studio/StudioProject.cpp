/*
 * Gathers a project's parts in dependency order: the pointer track loads before the camera clip,
 * because findCamera needs the camera offset held in that track.
 */
#include "capture/studio/StudioProject.h"

#include "capture/studio/StudioTranscript.h"

namespace tarnwick::StudioRender {

Project Project::open(const QUrl& url, const QUrl& trackFolder)
{
    Project project;
    project.url = url;
    project.track = CursorTrack::load(url, trackFolder);
    project.source = Source::load(url);
    project.camera = findCamera(url, project.track, trackFolder);
    project.captions = StudioTranscript::load(url, trackFolder);
    return project;
}

} // namespace tarnwick::StudioRender
