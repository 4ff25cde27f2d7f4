/*
 * Runs the share and copy_link steps, which hand the inputs to a sharer or put their links on the
 * clipboard. runCopyLink gets its lines from chosenLines, which keeps the preview's lines if they
 * still fit and otherwise chooses new ones on the work pool. Successful steps end with
 * leaveInputs; the early exits set the carried state by hand and leave report.result as it was.
 */
#include "agent/run/ShareSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/LinkFit.h"
#include "agent/run/RunComparisons.h"
#include "agent/services/ToolLinkServices.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The report shows this many links; the clipboard holds them all.
constexpr qsizetype kLinksShown = 10;

QCoro::Task<> runShare(RunStep& in)
{
    AgentRun& run = in.run;
    Carried& carried = run.carried();
    const auto& sharer = run.tools().sharer;
    if (!sharer) {
        run.report().failures.append(localized(u"Sharing isn't available here."_s));
        // A following step that takes the previous items finds none, rather than those carried
        // from before the failed share.
        carried.previous = QList<QUrl>();
        carried.lastTool = Tool::share;
        co_return;
    }
    auto asked = sharer(in.inputs, in.step.options.share);
    const StepResult<QString> answer = co_await asked;
    if (const QString* refusal = answer.failure()) {
        run.report().failures.append(*refusal);
        carried.previous = QList<QUrl>();
        carried.lastTool = Tool::share;
        co_return;
    }
    // failure() was null, so this is an ok result and value() can't be null.
    run.report().lines.append(*answer.value());
    in.leaveInputs();
}

QCoro::Task<QList<LinkLine>> chosenLines(RunStep& in)
{
    // The fit test may ask the volumes, and the choice reads dates and
    // volumes: both off the main thread.
    auto fitting = QtConcurrent::run(&workPool(), [lines = in.preview.links, files = in.inputs] {
        return linesStillFit(lines, files);
    });
    if (co_await fitting)
        co_return in.preview.links;
    const Tools& tools = in.run.tools();
    // Stays empty when the tools have no lookup; the lines are then chosen without it.
    QHash<QUrl, QString> lucid;
    if (tools.lucidLinks) {
        auto asked = tools.lucidLinks(in.inputs);
        lucid = co_await asked;
    }
    LinkServices services = toolLinkServices(tools, std::move(lucid), QDateTime::currentDateTime());
    // Has to be set before the lambda below copies services, or the task would work with the
    // default lookup.
    services.lucidMountPoint = in.run.engines().get<LucidMounts>().mountPoint;
    auto lining = QtConcurrent::run(&workPool(), [files = in.inputs, services] { return linkLines(files, services); });
    const LinkLines chosen = co_await lining;
    co_return chosen.lines;
}

QCoro::Task<> runCopyLink(RunStep& in)
{
    auto choosing = chosenLines(in);
    const QList<LinkLine> lines = co_await choosing;
    if (lines.isEmpty()) {
        // With no lines the clipboard keeps what it held and nothing is reported, yet the inputs
        // are still handed on.
        in.run.carried().previous = in.inputs;
        in.run.carried().lastTool = Tool::copyLink;
        co_return;
    }
    const QStringList texts = linkTexts(lines);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(texts.join(u'\n'));

    QStringList& reported = in.run.report().lines;
    reported.append(localized(u"Copied to the clipboard — nothing was uploaded:"_s));
    reported.append(texts.mid(0, kLinksShown));
    // With 13 links the report lists ten and then says that 3 more follow.
    if (texts.size() > kLinksShown)
        reported.append(localizedNumbers(u"…and %lld more"_s, {texts.size() - kLinksShown}));
    in.leaveInputs();
}

} // namespace

// Borrows the lookup a default LinkServices comes with, so the default is defined in one place.
LucidMounts LucidMounts::standard() { return {LinkServices().lucidMountPoint}; }

void addShareBranches(StepBranches& table)
{
    table.set(Tool::share, runShare);
    table.set(Tool::copyLink, runCopyLink);
}

} // namespace tarnwick::Agent
