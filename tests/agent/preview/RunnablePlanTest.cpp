/*
 * Checks the rule that decides whether a previewed plan may run. A problem in one step blocks the
 * whole plan; without problems, at least one step has to act, and what counts as acting depends on
 * its tool. Each case builds its previews from a tool and at most one filled-in field, so the row
 * shows which field makes the difference.
 */
#include "agent/preview/RunnablePlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QUrl kFile = QUrl(u"file:///w/a.jpg"_s);

// `fill` is a plain function pointer, so a filler can't capture anything. Without one the preview
// holds nothing but its tool.
Preview preview(Tool tool, void (*fill)(Preview&) = nullptr)
{
    Preview made{Step(tool)};
    if (fill)
        fill(made);
    return made;
}

void withTargets(Preview& p) { p.targets = {kFile}; }
void withProblem(Preview& p) { p.problem = u"Nothing is selected."_s; }
void afterCheck(Preview& p) { p.afterCheck = true; }
void skippedOnly(Preview& p) { p.skipped = {u"Renders"_s}; }
void withDestination(Preview& p) { p.destination = QUrl(u"file:///w/"_s); }
void newFolder(Preview& p) { p.newFolders = {QUrl(u"file:///w/Raw/"_s)}; }

TEST(RunnablePlanTest, APlanRunsWhenNoStepHasAProblemAndSomeStepActs)
{
    // Targets make a move act but not a rename, which needs planned renames. A download and a tool
    // window act with nothing filled in, and a trash acts before its targets are known if a check
    // will find them. Skipped folder names are no problem: they add nothing themselves, but let a
    // later move run.
    const struct {
        const char* what;
        QList<Preview> previews;
        bool runs;
    } cases[] = {
        {"no previews", {}, false},
        {"a problem in the last step", {preview(Tool::select, withTargets), preview(Tool::move, withTargets),
                                        preview(Tool::trash, withProblem)}, false},
        {"only taken folder names", {preview(Tool::createFolders, skippedOnly)}, false},
        {"no new folders, then a move", {preview(Tool::createFolders, skippedOnly), preview(Tool::move, withTargets)},
         true},
        {"an open without a folder", {preview(Tool::open)}, false},
        {"an open with a folder", {preview(Tool::open, withDestination)}, true},
        {"a download without targets", {preview(Tool::downloadVideo)}, true},
        {"a trash of what a check finds", {preview(Tool::trash, afterCheck)}, true},
        {"a rename with targets and no renames", {preview(Tool::rename, withTargets)}, false},
        {"a new folder", {preview(Tool::createFolders, newFolder)}, true},
        {"a tool window", {preview(Tool::openTool)}, true},
        {"a select of nothing", {preview(Tool::select)}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canRunPlan(c.previews), c.runs) << c.what;
}

} // namespace
} // namespace tarnwick::Agent
