/*
 * Resolves a step's destination folder against the simulated state, refusing a missing place or a
 * file before it writes the result to the preview.
 */
#include "agent/preview/StepDestination.h"

#include "agent/preview/Destinations.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

std::optional<QUrl> stepDestination(ToolStage& stage)
{
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    const std::optional<QUrl> into = destination(stage.context, stage.step, simulation);
    if (!into) {
        preview.problem = noDestinationMessage(stage.step);
        return std::nullopt;
    }
    if (simulation.isFile(*into)) {
        preview.problem = localized(u"“%1” is a file, not a folder."_s).arg(itemName(*into));
        return std::nullopt;
    }
    preview.destination = into;
    preview.createsDestination = !simulation.isFolder(*into);
    // Recorded after the isFolder() test, which has to see the state as it was before this step;
    // later steps then find the folder in the simulation.
    if (preview.createsDestination)
        simulation.noteCreated(withDirectoryFlag(*into, true));
    return into;
}

} // namespace tarnwick::Agent
