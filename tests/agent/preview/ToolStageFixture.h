#pragma once

#include "agent/preview/PreviewRun.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tarnwick::test {

// One tool's preview run by itself over real folders: a home with the open
// folder "Job" in it, and a preview run whose simulated state and carried
// values a test sets up as earlier steps would have left them. Every
// preview must leave every file as it found it.
class ToolStageTest : public TempFolderTest {
protected:
    using ToolPreview = QCoro::Task<Agent::HandedOn> (*)(Agent::ToolStage&);

    ToolStageTest() : context(fileURL(temp.folder(QStringLiteral("home"))))
    {
        context.current = fileURL(temp.folder(QStringLiteral("home/Job")));
        context.now = QDateTime::currentDateTimeUtc();
        run.simulation.here = context.current;
    }

    QUrl file(const QString& relative, const QByteArray& content = {}) const
    {
        return fileURL(temp.file(relative, content));
    }
    QUrl folder(const QString& relative) const { return fileURL(temp.folder(relative)); }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
    QUrl folderURL(const QString& relative) const { return Agent::withDirectoryFlag(url(relative), true); }

    struct Previewed {
        Agent::Preview preview;
        Agent::HandedOn handed;
    };

    // The step's preview by `tool`, its targets as the source stage left them.
    Previewed previewed(ToolPreview tool, const Agent::Step& step, const QList<QUrl>& targets)
    {
        const QStringList before = tree(temp.path());
        Agent::Preview preview(step);
        preview.targets = targets;
        const Agent::PictureMatcher matcher;
        const Agent::ProgressReporter progress;
        Agent::ToolStage stage{step, preview, run, context, matcher, progress};
        Agent::HandedOn handed = runTask(tool(stage));
        EXPECT_EQ(tree(temp.path()), before);
        return {std::move(preview), std::move(handed)};
    }

    Agent::Context context;
    Agent::PreviewRun run;
};

} // namespace tarnwick::test
