#pragma once

#include "agent/preview/PlanPreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace tarnwick::test {

inline const QString kLinksSkipped =
    QStringLiteral(" (tags and comments would land on the original, which can be outside this folder)");

// The tag, comment, field and description previews run by themselves (as
// the source stage leaves a step: targets given, marked as known only
// after the step before ran when it takes that step's files and they are)
// and whole plans of them run through the loop, whose closing stage drops
// links. Progress lines are collected. Every run leaves the tree as it was.
class MetadataStageTest : public ToolStageTest {
protected:
    Previewed staged(ToolPreview tool, const Agent::Step& step, const QList<QUrl>& targets,
                     const std::function<void(Agent::Preview&)>& opened = {})
    {
        const QStringList before = tree(temp.path());
        Agent::Preview preview(step);
        preview.targets = targets;
        preview.afterCheck = step.source == Agent::Source::previous && run.afterCheck;
        if (opened)
            opened(preview);
        const Agent::PictureMatcher matcher;
        const Agent::ProgressReporter progress = [this](const QString& line) { progressLines.append(line); };
        Agent::ToolStage stage{step, preview, run, context, matcher, progress};
        Agent::HandedOn handed = runTask(tool(stage));
        EXPECT_EQ(tree(temp.path()), before);
        return {std::move(preview), std::move(handed)};
    }

    QList<Agent::Preview> planned(const QList<Agent::Step>& steps)
    {
        const QStringList before = tree(temp.path());
        QList<Agent::Preview> previews = runTask(Agent::previewPlan(
            steps, context, {}, [this](const QString& line) { progressLines.append(line); }));
        EXPECT_EQ(tree(temp.path()), before);
        EXPECT_EQ(previews.size(), steps.size());
        return previews;
    }

    // A symbolic link at `relative` to `target`.
    QUrl link(const QString& target, const QString& relative) const
    {
        EXPECT_EQ(::symlink(nativePath(temp / target).constData(), nativePath(temp / relative).constData()), 0);
        return url(relative);
    }

    QStringList progressLines;
};

} // namespace tarnwick::test
