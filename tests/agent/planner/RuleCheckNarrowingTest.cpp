/*
 * Checks correctedPlan on short written plans, from the side of what a step may act on. planOf
 * turns JSON into a Plan, the command and that plan go through correctedPlan, and the result is
 * tested either for a property (no broad match) or for equality with a second written plan. The
 * three tests belong together: corrections must not widen a step, an explicit word for everything
 * may, and words with another role in the sentence must not become kinds.
 */
#include "PlanJson.h"

#include "agent/planner/RuleCheck.h"
#include "agent/services/PreviewTargetGuards.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Reading errors are reported with EXPECT, so the plan is still returned and the caller goes on
// with whatever could be read. Both models and expected plans pass through here, which gives them
// the same defaults for fields the JSON leaves out.
Plan planOf(const char* json)
{
    QStringList errors;
    const Plan plan = test::planFromJson(QJsonDocument::fromJson(json).object(), errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u"; "_s).toStdString();
    return plan;
}

// The rule check may narrow what a step acts on, never widen it: a step the
// model gave names or kinds never comes back filtering nothing, unless the
// command itself says "all".
TEST(RuleCheckNarrowingTest, ACorrectionNeverLeavesAStepThatTakesTheWholeFolder)
{
    // The first command does contain "all", but as "all the old versions": that must not free the
    // step from its names. The others point at files with words such as "those" or "the two
    // drafts", which give the rule check no name to put in place of the model's.
    const struct {
        const char* command;
        const char* model;
    } cases[] = {
        {"trash all the old versions but keep the newest",
         R"({"steps":[{"tool":"trash","names":["report v1.docx","report v2.docx"],"subfolders":true}]})"},
        {"get rid of the two drafts from last week",
         R"({"steps":[{"tool":"trash","names":["draft-a.txt","draft-b.txt"]}]})"},
        {"удали черновики",
         R"({"steps":[{"tool":"trash","names":["черновик1.txt","черновик2.txt"]}]})"},
        {"smaž ty staré koncepty",
         R"({"steps":[{"tool":"trash","names":["koncept1.txt","koncept2.txt"]}]})"},
        {"move those into Old",
         R"({"steps":[{"tool":"move","names":["a.txt","b.txt"],"inside":"Old"}]})"},
    };
    for (const auto& entry : cases) {
        const Plan corrected = correctedPlan(planOf(entry.model), QString::fromUtf8(entry.command));
        for (const Step& step : corrected.steps) {
            // isBroad judges the match, which says nothing about a step working on another source
            // or a tool that needs none. A correction that drops the step altogether passes too,
            // since taking nothing is not widening.
            if (step.source != Source::match || !step.tool.needsSource())
                continue;
            EXPECT_FALSE(isBroad(step.match))
                << entry.command << " became " << test::planJson(corrected).toStdString();
        }
    }
}

TEST(RuleCheckNarrowingTest, AnAllWordMayStillTakeEveryFile)
{
    const Plan corrected = correctedPlan(planOf(R"({"steps":[{"tool":"select","names":["a.txt"]}]})"),
                                         u"select everything"_s);
    // Fatal on purpose, because the next line indexes the first step.
    ASSERT_EQ(corrected.steps.size(), 1);
    // The counterpart of the test above: here the model's "a.txt" has to go, as "everything" in
    // the command outranks it.
    EXPECT_TRUE(corrected.steps[0].match.names.isEmpty()) << test::planJson(corrected).toStdString();
}

// A destination's name, a mistyped verb and a name prefix are no kinds; a
// tag colour filters by the tag, not by what the pictures show.
TEST(RuleCheckNarrowingTest, WordsInOtherRolesAreNotReadAsKinds)
{
    // Where expected repeats the model, the correction must leave the plan alone: "Archive" is a
    // destination, "mov" a mistyped move and "IMG" a name prefix. The colour rows must gain a tag
    // filter and keep their kinds, in Russian and Czech as well, with the tag stored under its
    // English name. In "mark them with the red tag" the colour is the tag to put on, so no filter
    // may appear.
    const struct {
        const char* command;
        const char* model;
        const char* expected;
    } cases[] = {
        {"move the pdfs into Archive", R"({"steps":[{"tool":"move","kinds":["pdf"],"inside":"Archive"}]})",
         R"({"steps":[{"tool":"move","kinds":["pdf"],"inside":"Archive"}]})"},
        {"copy the photos to Archives", R"({"steps":[{"tool":"copy","kinds":["image"],"inside":"Archives"}]})",
         R"({"steps":[{"tool":"copy","kinds":["image"],"inside":"Archives"}]})"},
        {"mov the photos to Old", R"({"steps":[{"tool":"move","kinds":["image"],"inside":"Old"}]})",
         R"({"steps":[{"tool":"move","kinds":["image"],"inside":"Old"}]})"},
        {"select the red tagged files", R"({"steps":[{"tool":"select","kinds":["file"]}]})",
         R"({"steps":[{"tool":"select","kinds":["file"],"tags":["Red"]}]})"},
        {"trash the files with the green tag", R"({"steps":[{"tool":"trash","kinds":["file"]}]})",
         R"({"steps":[{"tool":"trash","kinds":["file"],"tags":["Green"]}]})"},
        {"выдели файлы с красной меткой", R"({"steps":[{"tool":"select","kinds":["file"]}]})",
         R"({"steps":[{"tool":"select","kinds":["file"],"tags":["Red"]}]})"},
        {"vyber soubory se štítkem modrá", R"({"steps":[{"tool":"select","kinds":["file"]}]})",
         R"({"steps":[{"tool":"select","kinds":["file"],"tags":["Blue"]}]})"},
        {"mark them with the red tag", R"({"steps":[{"tool":"tag","source":"selection","tag":"Red"}]})",
         R"({"steps":[{"tool":"tag","source":"selection","tag":"Red"}]})"},
        {"select the pdfs in the subfolders too", R"({"steps":[{"tool":"select","names":["*.pdf"],"subfolders":true}]})",
         R"({"steps":[{"tool":"select","names":["*.pdf"],"subfolders":true}]})"},
        {"select the IMG photos", R"({"steps":[{"tool":"select","names":["IMG*"],"kinds":["image"]}]})",
         R"({"steps":[{"tool":"select","names":["IMG*"],"kinds":["image"]}]})"},
    };
    for (const auto& entry : cases) {
        const Plan corrected = correctedPlan(planOf(entry.model), QString::fromUtf8(entry.command));
        // Compares the whole plan, so an extra step or a changed field fails as well as a wrong
        // kind.
        EXPECT_EQ(corrected, planOf(entry.expected)) << entry.command;
    }
}

} // namespace
} // namespace tarnwick::Agent
