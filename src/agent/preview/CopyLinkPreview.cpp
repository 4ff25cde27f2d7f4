/*
 * Works out the link for each target and words the title, question and notes around them. The
 * first form supplies the usual mount point finder to the second, which awaits the Lucid links,
 * builds the lines on the work pool and then fills in the preview. The problem is settled before
 * the summary, because the summary's wording depends on it.
 */
#include "agent/preview/CopyLinkPreview.h"

#include "agent/services/LinkTexts.h"
#include "agent/services/ToolLinkServices.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewCopyLink(ToolStage& stage)
{
    auto preview = previewCopyLink(stage, LinkServices().lucidMountPoint);
    co_return co_await preview;
}

QCoro::Task<HandedOn> previewCopyLink(ToolStage& stage, LucidMountPoint lucidMountPoint)
{
    const Step& step = stage.step;
    Preview& preview = stage.preview;
    const Tools& tools = stage.context.tools;

    QHash<QUrl, QString> lucidLinks;
    if (tools.lucidLinks) {
        auto asked = tools.lucidLinks(preview.targets);
        lucidLinks = co_await asked;
    }
    LinkServices services = toolLinkServices(tools, std::move(lucidLinks), stage.context.now);
    // Set after the other services are built, so the caller's finder replaces whatever was there.
    services.lucidMountPoint = std::move(lucidMountPoint);
    // Capturing the locals by reference works because they live in the coroutine's frame, which
    // stays in place while it is suspended here.
    auto lining = QtConcurrent::run(&workPool(), [&] { return linkLines(preview.targets, services); });
    const LinkLines lines = co_await lining;
    preview.links = lines.lines;

    // An empty list from the step before is no failed match: after a check, its files aren't known
    // yet.
    const bool noFiles = preview.targets.isEmpty() && step.source != Source::previous;
    if (noFiles && !preview.problem)
        preview.problem = localized(u"Which file? Nothing here matches — select the file, or say its name."_s);
    preview.summary = linkPreviewTitle(step, preview.targets, lines.lines, preview.afterCheck);
    const QString& folder = step.options.linkFolder;
    // Replaces the title when there is a problem. The folder is tested first, so a step that names
    // a folder and finds no files is worded by the folder.
    if (!folder.isEmpty() && preview.problem)
        preview.summary = localized(u"Copy the link to the folder “%1” — nothing is uploaded"_s).arg(folder);
    else if (noFiles)
        preview.summary =
            localized(u"Copy a link to the file you mean%1 — nothing is uploaded"_s).arg(step.sourcePhrase());

    // The note left earlier comes first, then the link notes, joined by a space. With neither, the
    // warning is cleared and not left as an empty text.
    QStringList warnings;
    if (preview.warning)
        warnings.append(*preview.warning);
    if (const std::optional<QString> notes = linkNotes(lines.lines, lines.lucidMisses))
        warnings.append(*notes);
    preview.warning = warnings.isEmpty() ? std::nullopt : std::optional<QString>(warnings.join(u' '));

    if (preview.afterCheck)
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};
    co_return HandedOn{preview.targets, false};
}

} // namespace tarnwick::Agent
