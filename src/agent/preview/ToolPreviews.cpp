#include "agent/preview/ToolPreviews.h"

#include "agent/preview/ArchivePreview.h"
#include "agent/preview/AskPreview.h"
#include "agent/preview/AutoTagPreview.h"
#include "agent/preview/CheckPreviews.h"
#include "agent/preview/ChecksumPreview.h"
#include "agent/preview/CommentPreview.h"
#include "agent/preview/ComparePreview.h"
#include "agent/preview/CopyLinkPreview.h"
#include "agent/preview/CompressPreview.h"
#include "agent/preview/ConvertPreview.h"
#include "agent/preview/CreateFoldersPreview.h"
#include "agent/preview/DescribePreview.h"
#include "agent/preview/DiskImagePreview.h"
#include "agent/preview/DownloadVideoPreview.h"
#include "agent/preview/ExtractPreview.h"
#include "agent/preview/FontPreview.h"
#include "agent/preview/MoveCopyPreview.h"
#include "agent/preview/OpenPreview.h"
#include "agent/preview/OpenToolPreview.h"
#include "agent/preview/OrganizePreview.h"
#include "agent/preview/RelatedPreview.h"
#include "agent/preview/RenamePreview.h"
#include "agent/preview/ResizePreview.h"
#include "agent/preview/SelectionPreview.h"
#include "agent/preview/SetFieldPreview.h"
#include "agent/preview/SharePreview.h"
#include "agent/preview/TagPreview.h"
#include "agent/preview/TrashPreview.h"
#include "agent/preview/UpscalePreview.h"
#include "agent/preview/VideoPreviews.h"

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
    case Tool::createFolders: { auto task = previewCreateFolders(stage); co_return co_await task; } // new folders
    case Tool::select: case Tool::show: { auto task = previewSelection(stage); co_return co_await task; } // what is selected
    case Tool::ask: { auto task = previewAsk(stage); co_return co_await task; } // what is asked
    case Tool::open: { auto task = previewOpen(stage); co_return co_await task; } // what opens
    case Tool::openTool: { auto task = previewOpenTool(stage); co_return co_await task; }
    case Tool::compare: { auto task = previewCompare(stage); co_return co_await task; } // what differs
    case Tool::move: case Tool::copy: { auto task = previewMoveOrCopy(stage); co_return co_await task; } // where files go
    case Tool::trash: { auto task = previewTrash(stage); co_return co_await task; } // what goes to the Trash
    case Tool::tag: case Tool::untag: {
        auto tag = previewTag(stage);
        co_return co_await tag;
    }
    case Tool::autoTag: {
        auto autoTag = previewAutoTag(stage);
        co_return co_await autoTag;
    }
    case Tool::describe: {
        auto describe = previewDescribe(stage);
        co_return co_await describe;
    }
    case Tool::comment: {
        auto comment = previewComment(stage);
        co_return co_await comment;
    }
    case Tool::setField: {
        auto setField = previewSetField(stage);
        co_return co_await setField;
    }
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
    case Tool::organize: {                                      // groups
        auto organize = previewOrganize(stage);
        co_return co_await organize;
    }
    case Tool::share: {                                         // what is sent or linked
        auto share = previewShare(stage);
        co_return co_await share;
    }
    case Tool::copyLink: {
        auto links = previewCopyLink(stage);
        co_return co_await links;
    }
    case Tool::storyboard: {                                    // what videos make
        auto storyboard = previewStoryboard(stage);
        co_return co_await storyboard;
    }
    case Tool::splitVideo: {
        auto split = previewSplitVideo(stage);
        co_return co_await split;
    }
    case Tool::bestParts: {
        auto parts = previewBestParts(stage);
        co_return co_await parts;
    }
    case Tool::downloadVideo: {
        auto download = previewDownloadVideo(stage);
        co_return co_await download;
    }
    case Tool::preflight: {                                     // checks
        auto preflight = previewPreflight(stage);
        co_return co_await preflight;
    }
    case Tool::brandCheck: {
        auto check = previewBrandCheck(stage);
        co_return co_await check;
    }
    case Tool::rename: {                                        // new names
        auto rename = previewRename(stage);
        co_return co_await rename;
    }
    case Tool::upscale: {                                       // larger and resized copies
        auto upscale = previewUpscale(stage);
        co_return co_await upscale;
    }
    case Tool::resize: {
        auto resize = previewResize(stage);
        co_return co_await resize;
    }
    case Tool::convert: {                                       // converted and lighter copies
        auto convert = previewConvert(stage);
        co_return co_await convert;
    }
    case Tool::compress: {
        auto compress = previewCompress(stage);
        co_return co_await compress;
    }
    }
    co_return handOnTargets(stage);
}

} // namespace tarnwick::Agent
