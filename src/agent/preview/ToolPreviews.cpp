#include "agent/preview/ToolPreviews.h"

#include "agent/preview/ArchivePreview.h"
#include "agent/preview/ChecksumPreview.h"
#include "agent/preview/DiskImagePreview.h"
#include "agent/preview/ExtractPreview.h"
#include "agent/preview/FontPreview.h"
#include "agent/preview/RelatedPreview.h"

namespace tarnwick::Agent {
namespace {

// What a tool that acts in place hands on: its targets, known now.
HandedOn handOnTargets(const ToolStage& stage)
{
    return {stage.preview.targets, false};
}

} // namespace

QCoro::Task<HandedOn> previewTool(ToolStage& stage)
{
    // The branches, by the preview that owns them. A tool's preview is a
    // function of its own file, `QCoro::Task<HandedOn> previewX(ToolStage&)`,
    // that its case returns; until it is written, the case falls through to
    // handing on the step's targets.
    switch (stage.step.tool) {
    case Tool::createFolders:                                   // new folders
    case Tool::select: case Tool::show: case Tool::ask:         // what is selected or asked
    case Tool::open: case Tool::openTool:                       // what opens
    case Tool::compare:                                         // what differs
    case Tool::move: case Tool::copy:                           // where files go
    case Tool::trash:                                           // what goes to the Trash
    case Tool::rename: case Tool::share: case Tool::copyLink:   // renames, shares, links
    case Tool::upscale: case Tool::resize: case Tool::convert:  // media
    case Tool::compress: case Tool::storyboard: case Tool::splitVideo:
    case Tool::bestParts: case Tool::downloadVideo:
    case Tool::preflight: case Tool::brandCheck:                // checks
    case Tool::organize:                                        // groups
    case Tool::tag: case Tool::untag: case Tool::autoTag:       // tags and descriptions
    case Tool::describe: case Tool::comment:
    case Tool::setField:
        co_return handOnTargets(stage);
    case Tool::related: {                                       // what belongs together
        auto related = previewRelated(stage);
        co_return co_await related;
    }
    case Tool::activateFont: case Tool::deactivateFont: {       // which fonts
        auto fonts = previewFonts(stage);
        co_return co_await fonts;
    }
    case Tool::extract: {                                       // what unpacks where
        auto extract = previewExtract(stage);
        co_return co_await extract;
    }
    case Tool::archive: {                                       // what is packed or summed
        auto archive = previewArchive(stage);
        co_return co_await archive;
    }
    case Tool::diskImage: {
        auto image = previewDiskImage(stage);
        co_return co_await image;
    }
    case Tool::checksum: {
        auto checksum = previewChecksum(stage);
        co_return co_await checksum;
    }
    }
    co_return handOnTargets(stage);
}

} // namespace tarnwick::Agent
