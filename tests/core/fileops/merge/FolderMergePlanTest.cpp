/*
 * Compares the plan FolderMerge::collect() makes for merging one folder into another with what the
 * layout of both calls for: folders to create, files to transfer and a count of clashes kept. The
 * age and folder tests behind such decisions, isNewer() and isRealFolder(), are checked on their
 * own. A second fixture covers removeEmptyFolders(), which really deletes and is judged by what
 * remains on disk. Expected steps are built from the same S and R that plan() uses by default, so
 * the two have to stay in agreement.
 */
#include "core/fileops/merge/EmptyFolderSweep.h"
#include "core/fileops/merge/FolderMerge.h"

#include "core/fileops/CopyMoveFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

using namespace tarnwick;
using namespace tarnwick::test;

namespace tarnwick::FolderMerge {

// GoogleTest finds this by the namespace of its argument, so it has to stand beside Step. Failed
// comparisons then show paths instead of raw bytes.
void PrintTo(const Step& step, std::ostream* out)
{
    *out << step.from.toLocalFile().toStdString() << " -> " << step.to.toLocalFile().toStdString()
         << (step.replaces ? " (replaces)" : "");
}

} // namespace tarnwick::FolderMerge

namespace {

using Mode = FolderMerge::Mode;
using Step = FolderMerge::Step;

class FolderMergePlanTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    // collect() fills the plan it is given, so each call starts with an empty one. A missing
    // source folder leaves it empty.
    FolderMerge::Plan plan(Mode mode, const QString& from = "S", const QString& into = "R") const
    {
        FolderMerge::Plan result;
        FolderMerge::collect(url(from), url(into), mode, result);
        return result;
    }

    Step step(const QString& name, bool replaces) const { return {url("S/" + name), url("R/" + name), replaces}; }

    void setModified(const QString& relative, qint64 seconds, long nanoseconds = 0) const
    {
        setModifiedTime(temp / relative, seconds, nanoseconds);
    }

    // Both names are relative to the temporary folder, so the link gets an absolute target. A
    // failed ASSERT leaves only this helper, and the test goes on.
    void link(const QString& target, const QString& relative) const
    {
        ASSERT_TRUE(QFile::link(temp / target, temp / relative));
    }
};

TEST_F(FolderMergePlanTest, IntoAnEmptyFolderEveryFileIsAStepAndEveryFolderIsCreatedParentsFirst)
{
    temp.file("S/a.txt");
    temp.file("S/B/b.txt");
    temp.file("S/B/C/c.txt");
    // The .DS_Store files stay out of the plan: they are neither steps nor counted as kept.
    temp.file("S/B/C/.DS_Store");
    temp.file("S/.DS_Store");
    temp.folder("S/D");
    temp.folder("R");
    EXPECT_EQ(plan(Mode::merge, "missing"), FolderMerge::Plan{});
    const FolderMerge::Plan merged = plan(Mode::merge);
    // R/B has to come before R/B/C, or creating them one by one would fail. The empty S/D gets its
    // folder too, while R itself exists and is not listed.
    EXPECT_EQ(merged.folders, QList<QUrl>({url("R/B"), url("R/B/C"), url("R/D")}));
    // Depth first, upper case before lower case.
    EXPECT_EQ(merged.steps, QList<Step>({step("B/C/c.txt", false), step("B/b.txt", false), step("a.txt", false)}));
    EXPECT_EQ(merged.kept, 0);
}

TEST_F(FolderMergePlanTest, ClashesAreKeptPlannedOrReplacedByModeAndAge)
{
    temp.file("S/same.txt");
    temp.file("R/same.txt");
    temp.file("S/later1.txt");
    temp.file("R/later1.txt");
    temp.file("S/later2.txt");
    temp.file("R/later2.txt");
    temp.file("S/.DS_Store");
    temp.file("R/.DS_Store");
    setModified("S/same.txt", 0);
    setModified("R/same.txt", 0);
    setModified("S/later1.txt", 1, 900'000'000); // 1.9 s is not newer
    setModified("R/later1.txt", 0);
    setModified("S/later2.txt", 2);
    setModified("R/later2.txt", 0);
    // Merge keeps all three clashes. Update replaces later2.txt, 2 s newer, and keeps the other
    // two, at 1.9 s and 0 s. Ask each plans all three as replacing and keeps none. The .DS_Store
    // pair counts in no mode.
    const struct {
        Mode mode;
        QList<Step> steps;
        qint64 kept;
    } cases[] = {
        {Mode::merge, {}, 3},
        {Mode::update, {step("later2.txt", true)}, 2},
        {Mode::askEach, {step("later1.txt", true), step("later2.txt", true), step("same.txt", true)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const FolderMerge::Plan merged = plan(c.mode);
        EXPECT_TRUE(merged.folders.isEmpty());
        EXPECT_EQ(merged.steps, c.steps);
        EXPECT_EQ(merged.kept, c.kept);
    }
}

// A folder is entered only when both sides are real folders. Packages, links and pairs of
// different kinds are one step each, whatever they contain.
TEST_F(FolderMergePlanTest, OnlyTwoRealFoldersAreWalkedTogether)
{
    temp.file("S/FolderVsFile/in.txt");
    temp.file("R/FolderVsFile");
    temp.file("S/FileVsFolder");
    temp.file("R/FileVsFolder/keep.txt");
    temp.file("S/Tool.app/bin");
    temp.file("R/Tool.app/bin");
    temp.file("S/Pkg.app/bin");
    temp.folder("elsewhere/L");
    link("elsewhere/L", "S/Link");
    temp.file("S/IntoLink/x.txt");
    link("elsewhere/L", "R/IntoLink");
    temp.folder("R");
    // Ask each turns clashes into steps, where merge would only count them, so `replaces` can be
    // checked: false for Link and Pkg.app, which R lacks, and true for the other four.
    const FolderMerge::Plan merged = plan(Mode::askEach);
    EXPECT_TRUE(merged.folders.isEmpty());
    EXPECT_EQ(merged.steps, QList<Step>({step("FileVsFolder", true), step("FolderVsFile", true),
                                         step("IntoLink", true), step("Link", false),
                                         step("Pkg.app", false), step("Tool.app", true)}));
}

TEST_F(FolderMergePlanTest, NamesGoInPlainCharacterOrder)
{
    for (const char* name : {"b", "B", "a10", "a2", "Z", "\u00e9", "e\u0301x"})
        temp.file(QStringLiteral("S/") + QString::fromUtf8(name));
    // With R empty each name becomes a step, so the order of the steps is the sort order.
    temp.folder("R");
    QStringList names;
    for (const Step& each : plan(Mode::merge).steps)
        names.append(QFileInfo(each.from.toLocalFile()).fileName());
    // Upper case first, "10" before "2", and a decomposed "é" sorts as the
    // composed one it is equivalent to.
    EXPECT_EQ(names, QStringList({"B", "Z", "a10", "a2", "b", "\u00e9", "e\u0301x"}));
}

// Times are compared to the nanosecond: cut to milliseconds, 0.9999 s and
// 2.999 s would lie two seconds apart.
TEST_F(FolderMergePlanTest, NewerNeedsTwoSecondsAndAReadableIncomingDate)
{
    temp.file("old");
    temp.file("new");
    // The sixth case lies 2.999 - 0.9999 = 1.9991 s apart and is not newer, the seventh exactly 2
    // s and is. In the last one a single nanosecond is missing. Negative seconds are dates before
    // second 0.
    const struct {
        qint64 seconds;
        long nanoseconds;
        bool newer;
        long oldNanoseconds = 0; // after the old file's second 0
    } cases[] = {{2, 0, true},
                 {1, 999'000'000, false},
                 {0, 0, false},
                 {-10, 0, false},
                 {60, 0, true},
                 {2, 999'000'000, false, 999'900'000},
                 {2, 999'900'000, true, 999'900'000},
                 {2, 1, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s " + std::to_string(c.nanoseconds) + " ns after "
                     + std::to_string(c.oldNanoseconds) + " ns");
        setModified("old", 0, c.oldNanoseconds);
        setModified("new", c.seconds, c.nanoseconds);
        EXPECT_EQ(FolderMerge::isNewer(url("new"), url("old")), c.newer);
    }
    // The two missing files are not treated alike: anything is newer than a missing old file, but
    // a missing incoming file is never newer, so it cannot cause a replacement.
    EXPECT_TRUE(FolderMerge::isNewer(url("new"), url("missing")));
    EXPECT_FALSE(FolderMerge::isNewer(url("missing"), url("old")));
}

TEST_F(FolderMergePlanTest, RealFolderIsNeitherPackageNorLinkNorFile)
{
    temp.folder("Folder");
    temp.folder("Tool.app");
    temp.file("file.txt");
    link("Folder", "Link");
    EXPECT_TRUE(FolderMerge::isRealFolder(url("Folder")));
    // A slash at the end names the same folder and must not change the answer.
    EXPECT_TRUE(FolderMerge::isRealFolder(url("Folder/")));
    // Tool.app is a directory on disk and is ruled out as a package by its name, even when empty.
    // Link leads to a real folder but is not one itself.
    for (const char* name : {"Tool.app", "file.txt", "Link", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FolderMerge::isRealFolder(url(name)));
    }
}

class EmptyFolderSweepTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }
    // exists() follows links and is false for a dangling one; the second test makes such a link
    // count as present.
    bool has(const QString& relative) const
    {
        return QFileInfo::exists(temp / relative) || QFileInfo(temp / relative).isSymLink();
    }
};

TEST_F(EmptyFolderSweepTest, RemovesEmptyFoldersBottomUpAndKeepsEveryFolderAboveAnything)
{
    // Only Deepest is empty at first. Each folder becomes empty when the one inside it goes, so
    // the sweep has to work from the bottom up.
    temp.folder("Top/Empty/Deeper/Deepest");
    // A .DS_Store does not keep a folder alive and goes with it, whereas .secret counts as
    // content.
    temp.file("Top/OnlyStore/.DS_Store");
    temp.file("Top/Hidden/.secret");
    temp.folder("Top/Tool.app");
    temp.folder("Elsewhere");
    temp.folder("Top/Linked");
    // The link counts as content, so Linked stays. Its target is empty as well but must not be
    // swept through the link.
    ASSERT_TRUE(QFile::link(temp / "Elsewhere", temp / "Top/Linked/ToFolder"));
    removeEmptyFolders(url("Top"));
    EXPECT_FALSE(has("Top/Empty"));
    EXPECT_FALSE(has("Top/OnlyStore"));
    EXPECT_TRUE(has("Top/Hidden/.secret"));
    EXPECT_TRUE(has("Top/Tool.app"));
    EXPECT_TRUE(has("Top/Linked/ToFolder"));
    EXPECT_TRUE(has("Elsewhere"));

    temp.folder("Bare/A/B");
    temp.file("Bare/.DS_Store");
    // The folder passed in is removed too once nothing but a .DS_Store is left in it.
    removeEmptyFolders(url("Bare"));
    EXPECT_FALSE(has("Bare"));
    removeEmptyFolders(url("Bare")); // gone already: nothing happens
    EXPECT_TRUE(has("Top"));
}

} // namespace
