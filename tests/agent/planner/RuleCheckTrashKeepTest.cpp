#include "PlanJson.h"

#include "agent/planner/RuleCheckTexts.h"
#include "agent/planner/RuleCheckTrashKeep.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

QList<Step> steps(const char* json)
{
    QStringList errors;
    const Plan plan = test::planFromJson(QJsonDocument::fromJson(json).object(), errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u"; "_s).toStdString();
    return plan.steps;
}

// The keep-list stage on the steps as they reach it, where the earlier
// stages have not already rebuilt the match from the command's words.
TEST(RuleCheckTrashKeepTest, KeptThingsBecomeExclusionsAndNeverWidenATrashStep)
{
    struct Case {
        const char* command;
        const char* reaching;
        const char* left;
    };
    const Case cases[] = {
        // Only the kept mask was included: the step goes rather than trash
        // everything else.
        {"удали всё, но не трогай psd", R"({"steps":[{"tool":"trash","names":["*.psd"]}]})", R"({"steps":[]})"},
        {"удали всё, но не трогай psd", R"({"steps":[{"tool":"select"},{"tool":"trash","names":["*.psd","*.psb"]}]})",
         R"({"steps":[{"tool":"select"}]})"},
        // Something else is still included: it stays, the kept thing excluded.
        {"удали всё, но не трогай psd", R"({"steps":[{"tool":"trash","names":["*.psd","*.tmp"]}]})",
         R"({"steps":[{"tool":"trash","names":["*.tmp"],"except_names":["*.psb","*.psd"]}]})"},
        // The selection and an empty match were never narrowed by the mask.
        {"удали всё, но не трогай psd", R"({"steps":[{"tool":"trash","source":"selection","names":["*.psd"]}]})",
         R"({"steps":[{"tool":"trash","source":"selection","except_names":["*.psb","*.psd"]}]})"},
        {"удали всё, но не трогай psd", R"({"steps":[{"tool":"trash"}]})",
         R"({"steps":[{"tool":"trash","except_names":["*.psb","*.psd"]}]})"},
        // Exclusions already there are not added again.
        {"удали всё, но не трогай psd", R"({"steps":[{"tool":"trash","except_names":["*.psd"]}]})",
         R"({"steps":[{"tool":"trash","except_names":["*.psd","*.psb"]}]})"},
        // Kept kinds go the same way.
        {"удали всё, но не трогай видео", R"({"steps":[{"tool":"trash","kinds":["video"]}]})", R"({"steps":[]})"},
        {"удали всё, но не трогай видео", R"({"steps":[{"tool":"trash","kinds":["image","video"]}]})",
         R"({"steps":[{"tool":"trash","kinds":["image"],"except_kinds":["video"]}]})"},
        // Nothing kept: nothing changes.
        {"удали все psd", R"({"steps":[{"tool":"trash","names":["*.psd"]}]})",
         R"({"steps":[{"tool":"trash","names":["*.psd"]}]})"},
    };
    for (const Case& each : cases) {
        QList<Step> list = steps(each.reaching);
        trashWithKeepList(list, workingTexts(QString::fromUtf8(each.command), list));
        EXPECT_EQ(list, steps(each.left)) << each.command << " " << each.reaching << "\n  got "
                                         << test::planJson(Plan{list, {}}).toStdString();
    }
}

} // namespace
} // namespace tarnwick::Agent::RuleCheck
