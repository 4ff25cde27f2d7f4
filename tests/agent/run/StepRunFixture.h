#pragma once

#include "agent/run/AgentRun.h"
#include "agent/run/RecordingPane.h"
#include "agent/run/StepBranches.h"
#include "platform/files/NativePath.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QStringList>

#include <memory>

namespace tarnwick::Agent::test {

// A plan run of steps over a real temporary tree, with the tools and
// engines a test sets, a recording pane and the progress texts written
// down in order.
class StepRunTest : public tarnwick::test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    QList<QUrl> urls(const QStringList& relatives) const
    {
        QList<QUrl> made;
        for (const QString& relative : relatives)
            made.append(url(relative));
        return made;
    }

    static Preview preview(Tool tool, QList<QUrl> targets = {}, Source source = Source::selection)
    {
        Step step(tool);
        step.source = source;
        Preview made(step);
        made.targets = std::move(targets);
        return made;
    }

    Report run(QList<Preview> previews)
    {
        AgentRun running(std::move(previews), pane, tools, {QStringLiteral("en"), QStringLiteral("cs")},
                         [this](const QString& text) { progress.append(text); }, cancel, engines, branches);
        return tarnwick::test::runTask(running.run());
    }

    // Makes `tool` a step that writes down the input it received, one list
    // per step, so a test sees what a step hands on to a `previous` step.
    void recordInputsOf(Tool tool)
    {
        branches.set(tool, [this](RunStep& in) -> QCoro::Task<> {
            receivedInputs.append(in.inputs);
            co_return;
        });
    }

    Tools tools{QUrl()};
    RunEngines engines;
    StepBranches branches = StepBranches::standard();
    QStringList progress;
    QList<QList<QUrl>> receivedInputs;
    std::shared_ptr<tarnwick::test::RecordingPane> pane = std::make_shared<tarnwick::test::RecordingPane>();
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
};

} // namespace tarnwick::Agent::test
