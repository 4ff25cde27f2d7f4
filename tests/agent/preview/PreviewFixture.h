#pragma once

#include "agent/planner/AgentSimulation.h"
#include "agent/preview/PlanPreview.h"
#include "agent/preview/PreviewRun.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/PreviewSteps.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {

// Plans previewed over real folders: a home with the open folder "Job" in
// it. Every preview must leave every file as it found it.
class PreviewFixture : public TempFolderTest {
protected:
    PreviewFixture() : context(fileURL(temp.folder(QStringLiteral("home"))))
    {
        context.current = fileURL(temp.folder(QStringLiteral("home/Job")));
        context.now = QDateTime::currentDateTimeUtc();
    }

    QUrl file(const QString& relative, const QByteArray& content = {}) const
    {
        return fileURL(temp.file(relative, content));
    }
    QUrl folder(const QString& relative) const { return fileURL(temp.folder(relative)); }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
    // A folder as the preview plans it: its path ends in "/".
    QUrl dir(const QString& relative) const { return Agent::withDirectoryFlag(url(relative), true); }
    void link(const QString& target, const QString& relative) const
    {
        ASSERT_EQ(::symlink(nativePath(target).constData(), nativePath(temp / relative).constData()), 0);
    }

    QList<Agent::Preview> previewed(const QList<Agent::Step>& steps)
    {
        const QStringList before = tree(temp.path());
        QList<Agent::Preview> previews = runTask(Agent::previewPlan(steps, context));
        EXPECT_EQ(tree(temp.path()), before);
        EXPECT_EQ(previews.size(), steps.size());
        return previews;
    }
    Agent::Preview previewedOne(const Agent::Step& step)
    {
        return previewed({step}).value(0, Agent::Preview(step));
    }

    // One tool's preview run alone on `run`, its targets and after-check
    // mark set as the source stage would have left them.
    template <typename Branch>
    Agent::HandedOn branch(Branch preview, const Agent::Step& step, Agent::Preview& into, Agent::PreviewRun& run)
    {
        const QStringList before = tree(temp.path());
        const Agent::PictureMatcher matcher;
        const Agent::ProgressReporter progress;
        Agent::ToolStage stage{step, into, run, context, matcher, progress};
        Agent::HandedOn handed = runTask(preview(stage));
        EXPECT_EQ(tree(temp.path()), before);
        return handed;
    }

    Agent::Context context;
};

// Locks of the paths given (the test's volumes hold none), and volumes that
// fold case below the folder given.
class VolumeFaults : public FileSystemFaults {
public:
    QSet<QString> locked;
    QString folding;

    void adjust(const QString& path, EntryStatus& status) override
    {
        if (locked.contains(path))
            status.immutable = true;
    }
    std::optional<bool> foldsCase(const QString& path) override
    {
        if (folding.isEmpty() || !(path == folding || path.startsWith(folding + u'/')))
            return std::nullopt;
        return true;
    }
};

} // namespace tarnwick::test
