/*
 * Routes a step to the function that previews its tool and returns what that function hands on.
 * The chosen function gets the same stage by reference and writes its findings into the stage's
 * preview, while its HandedOn comes back unchanged. No branch falls through to the next, since
 * each ends in co_return.
 */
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
    // The second value says whether the files are still to be settled by a check; previewTag, for
    // one, passes true in that case. Here it is false because the targets stand.
    return {stage.preview.targets, false};
}

} // namespace

// The stage must outlive the returned task: it is passed on by reference, and both this coroutine
// and the preview it awaits may use it after a suspension.
QCoro::Task<HandedOn> previewTool(ToolStage& stage)
{
    // One branch per tool: a function of its own file,
    // `QCoro::Task<HandedOn> previewX(ToolStage&)`. A value outside the
    // enumeration hands on the step's targets.
    switch (stage.step.tool) {
    // The braces give each branch its own `task`; without them the next case label would jump past
    // an initialised variable, which C++ rejects. The task is a named local in this coroutine's
    // frame and so lives until the awaited preview is done.
    case Tool::createFolders: { auto task = previewCreateFolders(stage); co_return co_await task; } // new folders
    case Tool::select: case Tool::show: { auto task = previewSelection(stage); co_return co_await task; } // what is selected
    case Tool::ask: { auto task = previewAsk(stage); co_return co_await task; } // what is asked
    case Tool::open: { auto task = previewOpen(stage); co_return co_await task; } // what opens
    case Tool::openTool: { auto task = previewOpenTool(stage); co_return co_await task; }
    case Tool::compare: { auto task = previewCompare(stage); co_return co_await task; } // what differs
    case Tool::move: case Tool::copy: { auto task = previewMoveOrCopy(stage); co_return co_await task; } // where files go
    case Tool::trash: { auto task = previewTrash(stage); co_return co_await task; } // what goes to the Trash
    // One function serves both tools; it reads the step's tool to word the summary as adding or
    // removing the tag.
    case Tool::tag: case Tool::untag: { auto task = previewTag(stage); co_return co_await task; }
    case Tool::autoTag: { auto task = previewAutoTag(stage); co_return co_await task; }
    case Tool::describe: { auto task = previewDescribe(stage); co_return co_await task; }
    case Tool::comment: { auto task = previewComment(stage); co_return co_await task; }
    case Tool::setField: { auto task = previewSetField(stage); co_return co_await task; }
    case Tool::related: { auto task = previewRelated(stage); co_return co_await task; } // what belongs together
    // Both font tools go to one function, as move and copy do above; the tool in the stage's step
    // is what tells them apart.
    case Tool::activateFont: case Tool::deactivateFont: { auto task = previewFonts(stage); co_return co_await task; } // which fonts
    case Tool::extract: { auto task = previewExtract(stage); co_return co_await task; } // what unpacks where
    case Tool::archive: { auto task = previewArchive(stage); co_return co_await task; } // what is packed or summed
    case Tool::diskImage: { auto task = previewDiskImage(stage); co_return co_await task; }
    case Tool::checksum: { auto task = previewChecksum(stage); co_return co_await task; }
    case Tool::organize: { auto task = previewOrganize(stage); co_return co_await task; } // groups
    // previewShare awaits nothing itself; being a coroutine gives it the same shape as the other
    // branches.
    case Tool::share: { auto task = previewShare(stage); co_return co_await task; } // what is sent or linked
    case Tool::copyLink: { auto task = previewCopyLink(stage); co_return co_await task; }
    case Tool::storyboard: { auto task = previewStoryboard(stage); co_return co_await task; } // what videos make
    case Tool::splitVideo: { auto task = previewSplitVideo(stage); co_return co_await task; }
    case Tool::bestParts: { auto task = previewBestParts(stage); co_return co_await task; }
    case Tool::downloadVideo: { auto task = previewDownloadVideo(stage); co_return co_await task; }
    case Tool::preflight: { auto task = previewPreflight(stage); co_return co_await task; } // checks
    case Tool::brandCheck: { auto task = previewBrandCheck(stage); co_return co_await task; }
    case Tool::rename: { auto task = previewRename(stage); co_return co_await task; } // new names
    case Tool::upscale: { auto task = previewUpscale(stage); co_return co_await task; } // larger and resized copies
    case Tool::resize: { auto task = previewResize(stage); co_return co_await task; }
    case Tool::convert: { auto task = previewConvert(stage); co_return co_await task; } // converted and lighter copies
    case Tool::compress: { auto task = previewCompress(stage); co_return co_await task; }
    }
    // Reached when no case fits. Having this after the switch, in place of a default label, lets a
    // compiler that checks switches over enumerations point out a tool without a branch.
    co_return handOnTargets(stage);
}

} // namespace tarnwick::Agent
