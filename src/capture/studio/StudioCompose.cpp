/*
 * Builds everything needed to play one edit from a project and a style. The same edit map goes
 * into both the composition and the instruction, so the tracks and the drawn frames follow one
 * time line.
 */
#include "capture/studio/StudioCompose.h"

#include "capture/studio/StudioTextBox.h"

namespace tarnwick::StudioRender {

Composed compose(const Project& project, const StudioStyle& style)
{
    auto scene = std::make_shared<const Scene>(style, project.track, project.captions, project.source.size,
                                               project.source.duration, studioFont());
    const EditMap map(project.source.duration, style.trimStart, style.trimEnd, style.cuts, style.speeds);
    // Reads the canvas from the scene, so it has to come before the scene is moved into the
    // instruction.
    StudioComposition composition = StudioComposition::make(project.source, project.camera, map, scene->canvas(),
                                                            style, project.track ? project.track->audioTracks
                                                                                 : std::nullopt);
    // Without a camera track the instruction gets an empty segment list.
    StudioInstruction instruction{std::move(scene), map, project.url, project.camera,
                                  composition.camera.value_or(QList<StudioComposition::Segment>())};
    return {std::move(composition), std::move(instruction)};
}

} // namespace tarnwick::StudioRender
