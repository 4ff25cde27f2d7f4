#pragma once

#include "agent/run/AgentRun.h"
#include "agent/run/RecordingPane.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QStringList>

#include <sys/stat.h>

namespace tarnwick::test {

// A plan run over real folders of the test's temporary tree: previews made
// by hand as the plan card would hand them over, the progress texts kept.
class FileStepTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
    QList<QUrl> urls(const QStringList& relatives) const
    {
        QList<QUrl> made;
        for (const QString& relative : relatives)
            made.append(url(relative));
        return made;
    }

    static Agent::Preview preview(Agent::Tool tool, Agent::Source source, QList<QUrl> targets = {},
                                  std::optional<QUrl> destination = std::nullopt)
    {
        Agent::Step step(tool);
        step.source = source;
        Agent::Preview made(step);
        made.targets = std::move(targets);
        made.destination = std::move(destination);
        return made;
    }
    // A step that shows what the step before handed on: "Showing N items".
    static Agent::Preview showPrevious() { return preview(Agent::Tool::show, Agent::Source::previous); }

    Agent::Report run(QList<Agent::Preview> previews, Agent::RunEngines engines = {})
    {
        progress.clear();
        Agent::AgentRun running(std::move(previews), pane, Agent::Tools(QUrl()), {QStringLiteral("en"), QStringLiteral("en")},
                                [this](const QString& text) { progress.append(text); }, cancel, std::move(engines));
        return runTask(running.run());
    }

    static ino_t inode(const QString& path)
    {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    }

    std::shared_ptr<RecordingPane> pane = std::make_shared<RecordingPane>();
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    QStringList progress;
};

} // namespace tarnwick::test
