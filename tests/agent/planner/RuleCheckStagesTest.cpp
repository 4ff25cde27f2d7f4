#include "agent/planner/RuleCheck.h"
#include "agent/planner/RuleCheckStepPass.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent::RuleCheck {
namespace {

// The order of the stages is part of what the check means: a later stage
// reads what an earlier one left (the step pass sees the duplicates search,
// the idle open steps go only after every stage that adds steps).
TEST(RuleCheckStagesTest, TheStagesRunInTheirFixedOrder)
{
    QStringList names;
    for (const Stage& stage : stages()) {
        names.append(stage.name);
        EXPECT_NE(stage.run, nullptr) << stage.name.toStdString();
    }
    EXPECT_EQ(names, QStringList({
                         "trash guard",
                         "move and copy words",
                         "video and download fixes",
                         "place word for the only step with a destination",
                         "names of new folders",
                         "numbered folder ranges",
                         "folders in each new folder",
                         "folder-name slang",
                         "duplicates",
                         "upscale",
                         "extract",
                         "size limits",
                         "older-than days",
                         "feature fixes",
                         "step pass",
                         "tag filters",
                         "colour filters",
                         "size buckets",
                         "size clause into a folder",
                         "move or copy after a working step",
                         "archive or disk image of a named folder",
                         "destination folder phrase",
                         "trash with a keep list",
                         "download before share",
                         "idle open steps",
                     }));
}

TEST(RuleCheckStagesTest, TheStepPassRulesRunInTheirFixedOrder)
{
    QStringList letters;
    for (const StepRule& rule : stepRules()) {
        letters.append(rule.name.section(u':', 0, 0));
        EXPECT_NE(rule.run, nullptr) << rule.name.toStdString();
    }
    EXPECT_EQ(letters.join(QString()), QStringLiteral("abcdefgghijklllmnnnopqrstu"));
}

} // namespace
} // namespace tarnwick::Agent::RuleCheck
