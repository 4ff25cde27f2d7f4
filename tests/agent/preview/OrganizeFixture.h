#pragma once

#include "agent/preview/OrganizePreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <QImage>

namespace tarnwick::test {

// An organize step previewed over real folders, its progress lines kept.
class OrganizeTest : public ToolStageTest {
protected:
    Previewed organized(const Agent::Step& step, const QList<QUrl>& targets,
                        std::optional<QString> earlierWarning = std::nullopt)
    {
        const QStringList before = tree(temp.path());
        Agent::Preview preview(step);
        preview.targets = targets;
        preview.warning = std::move(earlierWarning);
        const Agent::PictureMatcher matcher;
        const Agent::ProgressReporter progress = [this](const QString& line) { lines.append(line); };
        Agent::ToolStage stage{step, preview, run, context, matcher, progress};
        Agent::HandedOn handed = runTask(Agent::previewOrganize(stage));
        EXPECT_EQ(tree(temp.path()), before);
        return {std::move(preview), std::move(handed)};
    }

    static Agent::Step organizeStep(std::optional<Agent::Grouping> by)
    {
        Agent::Step step = stepOf(Agent::Tool::organize, Agent::Source::selection);
        step.by = by;
        return step;
    }

    // A PNG of the size given, written by QImage.
    QUrl picture(const QString& relative, int width, int height) const
    {
        const QUrl url = file(relative);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(temp / relative, "PNG"));
        return url;
    }

    // A run as a new preview starts it: nothing planned yet.
    void restart()
    {
        run = {};
        run.simulation.here = context.current;
    }

    QStringList lines;
};

} // namespace tarnwick::test
