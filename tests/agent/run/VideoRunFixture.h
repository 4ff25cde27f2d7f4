#pragma once

#include "agent/run/AgentRun.h"
#include "agent/run/RecordingPane.h"
#include "platform/files/NativePath.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <memory>

namespace tarnwick::test {

// A plan run of video steps over a temporary home (its tool folder is where
// the program looks for yt-dlp first) and a temporary work folder, writing
// down every progress text and the thread it arrived on.
class VideoRunTest : public TempHomeTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    static Agent::Preview preview(Agent::Tool tool, Agent::Source source, QList<QUrl> targets = {})
    {
        Agent::Step step(tool);
        step.source = source;
        Agent::Preview made(step);
        made.targets = std::move(targets);
        return made;
    }

    // A select step: what the previous step handed on becomes its result.
    static Agent::Preview selectPrevious() { return preview(Agent::Tool::select, Agent::Source::previous); }

    Agent::Report run(QList<Agent::Preview> previews)
    {
        Agent::AgentRun running(
            std::move(previews), pane, tools, {QStringLiteral("en"), QStringLiteral("en")},
            [this](const QString& text) {
                progress.append(text);
                progressOnMainThread = progressOnMainThread && QThread::currentThread() == mainThread;
                if (onProgress)
                    onProgress(text);
            },
            cancel, engines);
        Agent::Report report = runTask(running.run());
        // A step's pool work queues its progress on the main thread and
        // ends; the run may end before that call is made. It is made now,
        // while the fixture it writes into is still there, rather than in
        // whatever case runs next.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        return report;
    }

    Agent::Tools tools{QUrl()};
    Agent::RunEngines engines;
    std::shared_ptr<RecordingPane> pane = std::make_shared<RecordingPane>();
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    QStringList progress;
    bool progressOnMainThread = true;
    std::function<void(const QString&)> onProgress;
    QThread* const mainThread = QThread::currentThread();
};

} // namespace tarnwick::test
