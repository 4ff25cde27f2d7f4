/*
 * Checks the Preview value that describes what one step of a plan will do: its start values, its
 * equality and its doesNothing test. Equality is tried field by field against a filled base, and
 * then for texts that look the same but are encoded differently. The last test goes through the
 * whole list of tools, so a tool added to that list is held to the general rule until it is
 * entered among the exceptions there.
 */
#include "agent/preview/AgentPreview.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The same word in two encodings: "é" as one code point, and as "e" followed by a combining acute
// accent.
const QString precomposed = u"Caf\u00e9"_s;
const QString combining = u"Cafe\u0301"_s;

// Joins the text as it is, so the path has to start with a slash and be free of characters that a
// URL gives a meaning to, such as "#" or "?".
QUrl at(const QString& path)
{
    return QUrl(u"file://"_s + path);
}

TEST(AgentPreviewTest, AFreshPreviewHoldsItsStepAndStartValues)
{
    Step step(Tool::move);
    step.inside = u"Done"_s;
    const Preview preview(step);
    EXPECT_EQ(preview.step, step);
    EXPECT_TRUE(preview.targets.isEmpty());
    // The optional fields start absent, which is not the same as holding an empty text: a confirm
    // text that is present but empty makes a preview unequal to one without it.
    EXPECT_EQ(preview.destination, std::nullopt);
    EXPECT_FALSE(preview.createsDestination);
    EXPECT_FALSE(preview.afterCheck);
    EXPECT_EQ(preview.numbered, 0);
    EXPECT_EQ(preview.confirm, std::nullopt);
    EXPECT_EQ(preview.cloudOnly, std::nullopt);
    EXPECT_EQ(preview.problem, std::nullopt);
    EXPECT_EQ(preview.warning, std::nullopt);
    EXPECT_TRUE(preview.summary.isEmpty());
}

TEST(AgentPreviewTest, EveryFieldTakesPartInEquality)
{
    // Each entry changes one field, so a failure names the field that the comparison leaves out. A
    // new field of Preview needs an entry here, or nothing would notice its absence from the
    // comparison.
    const std::vector<std::pair<const char*, std::function<void(Preview&)>>> changes = {
        {"step", [](Preview& p) { p.step.inside = u"Other"_s; }},
        {"targets order", [](Preview& p) { std::swap(p.targets[0], p.targets[1]); }},
        {"destination", [](Preview& p) { p.destination = at(u"/b"_s); }},
        {"createsDestination", [](Preview& p) { p.createsDestination = true; }},
        {"renames", [](Preview& p) { p.renames.append({at(u"/a/x"_s), u"y"_s}); }},
        {"newFolders", [](Preview& p) { p.newFolders.append(at(u"/n"_s)); }},
        {"group files", [](Preview& p) { p.groups[0].files.append(at(u"/a/z"_s)); }},
        {"group exists", [](Preview& p) { p.groups[0].exists = true; }},
        {"autoTags", [](Preview& p) { p.autoTags.append({at(u"/a/x"_s), {u"Red"_s}}); }},
        {"unpacks", [](Preview& p) { p.unpacks.append({at(u"/a.zip"_s), at(u"/a"_s)}); }},
        {"pairs", [](Preview& p) { p.pairs.append({at(u"/a.psd"_s), {at(u"/a.png"_s)}}); }},
        {"afterCheck", [](Preview& p) { p.afterCheck = true; }},
        {"outputs", [](Preview& p) { p.outputs.append(at(u"/o"_s)); }},
        {"confirm absent vs empty", [](Preview& p) { p.confirm = QString(); }},
        {"cloudOnly", [](Preview& p) { p.cloudOnly = CloudOnly{1, 5, u"Drive"_s, u"x"_s, false, 1}; }},
        {"links", [](Preview& p) { p.links.append(LinkLine{{at(u"/a/x"_s)}, u"/a/x"_s, LinkSource::path, {}, {}}); }},
        {"skipped", [](Preview& p) { p.skipped.append(u"x"_s); }},
        {"locked", [](Preview& p) { p.locked.append(at(u"/a/x"_s)); }},
        {"numbered", [](Preview& p) { p.numbered = 1; }},
        {"problem", [](Preview& p) { p.problem = u"No."_s; }},
        {"warning", [](Preview& p) { p.warning = u"Careful."_s; }},
        {"summary", [](Preview& p) { p.summary = u"Move 2 files"_s; }},
    };
    // The changes rely on this content: the swap needs two different targets, and the group
    // entries index the first group, so an empty list would be read out of bounds.
    Preview base{Step(Tool::move)};
    base.targets = {at(u"/a/x"_s), at(u"/a/y"_s)};
    base.destination = at(u"/d"_s);
    base.groups = {Group{at(u"/g"_s), {at(u"/a/x"_s)}, false}};
    for (const auto& [name, change] : changes) {
        // Every change starts from a fresh copy. If changes piled up, an earlier difference would
        // hide a field that is not compared.
        Preview changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << name;
        // Guards against a comparison that is simply false, which would pass the line above for
        // every field.
        EXPECT_TRUE(changed == changed) << name;
    }
}

TEST(AgentPreviewTest, TextsCompareByCanonicalEquivalence)
{
    // QString's own comparison goes by code units and tells the two apart, so the equalities below
    // must come from the comparison of the records themselves.
    ASSERT_NE(precomposed, combining);
    EXPECT_EQ((Rename{at(u"/a"_s), precomposed}), (Rename{at(u"/a"_s), combining}));
    // Equivalent names do not hide a different file: the URLs still have to agree.
    EXPECT_NE((Rename{at(u"/a"_s), precomposed}), (Rename{at(u"/b"_s), combining}));
    EXPECT_EQ((AutoTags{at(u"/a"_s), {precomposed, u"Red"_s}}), (AutoTags{at(u"/a"_s), {combining, u"Red"_s}}));
    // The tags are compared as a sequence, so the same two in another order make a difference.
    EXPECT_NE((AutoTags{at(u"/a"_s), {u"Red"_s, precomposed}}), (AutoTags{at(u"/a"_s), {combining, u"Red"_s}}));

    Preview one{Step(Tool::rename)};
    Preview other = one;
    one.summary = precomposed;
    one.confirm = precomposed;
    one.skipped = {precomposed};
    one.problem = precomposed;
    other.summary = combining;
    other.confirm = combining;
    other.skipped = {combining};
    other.problem = combining;
    EXPECT_EQ(one, other);
    // The warning is set on one side only, so this is a present text against an absent one, which
    // no equivalence can bridge.
    other.warning = combining;
    EXPECT_NE(one, other);
}

// Tools whose work is planned in a field of their own do nothing without
// it, whatever their targets; downloads and tool windows always act; every
// other tool does nothing only without targets and without an after-check.
TEST(AgentPreviewTest, AStepDoesNothingWhenWhatItsToolWorksFromIsEmpty)
{
    // Each entry adds the least that makes its tool do something. For example, a rename step with
    // the target /a/x still does nothing until a pair such as /a/x and "y" is in renames.
    const std::map<Tool::Value, std::function<void(Preview&)>> ownWork = {
        {Tool::createFolders, [](Preview& p) { p.newFolders.append(at(u"/a/New"_s)); }},
        {Tool::rename, [](Preview& p) { p.renames.append({at(u"/a/x"_s), u"y"_s}); }},
        {Tool::open, [](Preview& p) { p.destination = at(u"/a"_s); }},
        {Tool::organize, [](Preview& p) { p.groups.append(Group{at(u"/a/G"_s), {at(u"/a/x"_s)}, false}); }},
        {Tool::autoTag, [](Preview& p) { p.autoTags.append({at(u"/a/x"_s), {u"Red"_s}}); }},
    };
    // Going through allCases instead of a written list brings a newly added tool under the test by
    // itself.
    for (const Tool::Value value : Tool::allCases) {
        const Tool tool(value);
        const std::string name = tool.rawValue().toStdString();
        const bool alwaysActs = tool == Tool::downloadVideo || tool == Tool::openTool;

        const Preview fresh{Step(tool)};
        // The fresh preview has no targets, no planned work and no after-check, so only the two
        // tools that act regardless are expected to do something.
        EXPECT_EQ(fresh.doesNothing(), !alwaysActs) << name;

        Preview withTargets = fresh;
        withTargets.targets = {at(u"/a/x"_s)};
        // Copied from the fresh preview and not from the one with targets, so that the after-check
        // alone has to make the difference.
        Preview afterCheck = fresh;
        afterCheck.afterCheck = true;
        if (const auto own = ownWork.find(value); own != ownWork.end()) {
            EXPECT_TRUE(withTargets.doesNothing()) << name;
            EXPECT_TRUE(afterCheck.doesNothing()) << name;
            Preview planned = fresh;
            own->second(planned);
            EXPECT_FALSE(planned.doesNothing()) << name;
        } else {
            // Either one is enough: a move step acts with one target, or without targets when the
            // after-check is set. The two tools that act regardless pass here as well.
            EXPECT_FALSE(withTargets.doesNothing()) << name;
            EXPECT_FALSE(afterCheck.doesNothing()) << name;
        }
    }
}

} // namespace
} // namespace tarnwick::Agent
