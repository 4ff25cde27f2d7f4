/*
 * Runs the tag, untag, auto-tag, comment and set-field steps on real files and reads the outcome
 * back from their extended attributes, with getfattr as an outside witness. Previews are built by
 * small helpers, chained with following where a step should take what the one before handed on,
 * and run without any media or font engine. The journal of a report goes through undo to show that
 * it holds just what has to be put back. Some tests need a volume without attributes, an immutable
 * file or an ordinary user, and skip where the machine refuses that.
 */
#include "agent/run/AgentRun.h"
#include "agent/run/UndoJournal.h"
#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "core/files/FinderComment.h"
#include "core/files/FinderTags.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "support/PrivateMounts.h"
#include "support/RealRefusals.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// What another program of the desktop reads: getfattr's own answer, none
// when the attribute is not there.
std::optional<QByteArray> getfattr(const QString& path, const char* name)
{
    // The value has to come out as bare bytes: --only-values drops the name and quoting, and
    // --absolute-names keeps getfattr from remarking on the leading slash.
    QProcess process;
    process.start(u"getfattr"_s, {u"--only-values"_s, u"--absolute-names"_s, u"-n"_s, QString::fromLatin1(name), path});
    // A process that could not start, hung for ten seconds or crashed gives no value, just like a
    // missing attribute. SetUp checks for the program first so that the two are not confused.
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // getfattr exits with an error when the attribute is not there. That becomes nullopt, which
    // the tests keep apart from an attribute that is present but empty.
    if (process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Tags are kept as one comma-separated list, such as "Client,Red", so the tests also pin the order
// of the names.
std::optional<QByteArray> storedTags(const QString& path) { return getfattr(path, "user.xdg.tags"); }
std::optional<QByteArray> storedComment(const QString& path) { return getfattr(path, "user.xdg.comment"); }

// Prepares files, previews and field lists for the steps, and owns the one mount a test may make.
class MetadataStepsTest : public test::TempHomeTest {
protected:
    // Both conditions concern the machine, not the steps, so an unmet one skips the test instead
    // of failing it.
    void SetUp() override
    {
        if (::access("/usr/bin/getfattr", X_OK) != 0)
            GTEST_SKIP() << "getfattr (package attr) is not installed.";
        const QByteArray probe = QFile::encodeName(temp.file(u".probe"_s));
        // An empty value is enough to learn whether the volume takes user attributes at all; some
        // temporary folders lie on volumes that do not.
        if (::setxattr(probe.constData(), "user.probe", "", 0, 0) != 0)
            GTEST_SKIP() << "the temporary folder's volume keeps no user attributes";
        QFile::remove(QFile::decodeName(probe));
    }

    // Runs before the base class takes down its temporary folder, so the ramfs is gone from inside
    // it by then. MNT_DETACH unmounts even if something still holds a file there open.
    ~MetadataStepsTest() override
    {
        if (!bare.isEmpty())
            ::umount2(QFile::encodeName(bare).constData(), MNT_DETACH);
    }

    QString file(const QString& relative) const { return temp.file(relative, "data"); }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // A folder on a volume that keeps no user attributes (ramfs), in this
    // test program's own mount namespace; empty, after a skip message, where
    // mounting is refused.
    QString bareVolume()
    {
        // Mounting is tried only once the program has its own mount namespace, so the ramfs never
        // shows up for the rest of the system.
        if (!test::inPrivateMounts())
            return {};
        bare = temp.folder(u"bare"_s);
        if (::mount("ramfs", QFile::encodeName(bare).constData(), "ramfs", 0, nullptr) != 0) {
            // Cleared again after a refused mount, because the destructor unmounts whatever bare
            // names.
            bare.clear();
            return {};
        }
        return bare;
    }

    // Makes a step with settled targets. The builders below start from it and add the one or two
    // options their step reads.
    static Preview preview(Tool tool, QList<QUrl> targets)
    {
        Preview made{Step(tool)};
        made.targets = std::move(targets);
        return made;
    }
    static Preview tagging(Tool tool, const QString& tag, QList<QUrl> targets)
    {
        Preview made = preview(tool, std::move(targets));
        made.step.tag = tag;
        return made;
    }
    // The mode is passed as plain text and not checked here, which lets a test hand over a word
    // the step does not know, such as "Clear".
    static Preview commenting(const QString& mode, const QString& text, QList<QUrl> targets)
    {
        Preview made = preview(Tool::comment, std::move(targets));
        made.step.options.mode = mode;
        made.step.options.text = text;
        return made;
    }
    // The destination is the folder whose list defines the field, not a place to put files.
    // Targets may lie outside it, as b.psd does in one of the tests.
    Preview fielding(const QString& field, const QString& text, QList<QUrl> targets) const
    {
        Preview made = preview(Tool::setField, std::move(targets));
        made.step.options.field = field;
        made.step.options.text = text;
        made.destination = fileURL(temp / u"Projects"_s);
        return made;
    }
    // Makes the step take its files from the result of the step before it. The targets it was
    // built with are left empty by the callers.
    static Preview following(Preview next)
    {
        next.step.source = Source::previous;
        return next;
    }

    // Static, as the steps tested here need nothing from the fixture. All previews go into one
    // run, so they share one report and one journal.
    static Report run(QList<Preview> previews)
    {
        AgentRun running(std::move(previews), nullptr, Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr);
        return test::runTask(running.run());
    }
    // Returns a line for whatever could not be put back, so an empty list means that the undo was
    // complete. The library is needed by undoJournal even though these journals hold no font
    // entries.
    QStringList undo(const Journal& journal) { return test::runTask(undoJournal(journal, fonts)); }

    // The hidden file in Projects that holds the folder's list of fields. The values themselves
    // are kept on the files, in an attribute.
    QString sidecar() const { return temp / u"Projects/.velloran2-fields.json"_s; }
    void writeSidecar(const QByteArray& bytes) const { temp.file(u"Projects/.velloran2-fields.json"_s, bytes); }
    // Answers empty bytes for a list that is missing or cannot be opened, so comparisons with it
    // only mean something once the list has been written.
    QByteArray sidecarBytes() const
    {
        QFile read(sidecar());
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }
    // Puts the JSON together by hand: a comma goes before every field but the first, and no fields
    // give {"fields": []}. All fields share one kind. Nothing is escaped, so ids and names must
    // not hold quotes or backslashes.
    static QByteArray listOf(const QList<std::pair<const char*, const char*>>& fields, const char* kind = "text")
    {
        QByteArray json = R"({"fields": [)";
        for (qsizetype at = 0; at < fields.size(); ++at)
            json += (at ? "," : "") + QByteArray(R"({"id": ")") + fields[at].first + R"(", "name": ")"
                + fields[at].second + R"(", "kind": ")" + kind + R"(", "width": 120})";
        return json + "]}";
    }

    // Path of the mounted ramfs, empty as long as nothing is mounted.
    QString bare;
    FontLibrary fonts{XdgFolders::dataHome() + u"/Tarnwick/fonts.json"_s, FontRegistration::standard()};
};

// Tag and untag steps.

TEST_F(MetadataStepsTest, NoTargetsStillWriteTheSummaryLine)
{
    // The file was never made, so the step drops it before tagging. That is neither a failure nor
    // a result, but the summary still appears with a count of 0.
    const Report tagged = run({tagging(Tool::tag, u"Red"_s, {url(u"gone.png"_s)})});
    EXPECT_EQ(tagged.lines, QStringList{u"Tagged 0 items “Red”"_s});
    EXPECT_TRUE(tagged.journal.isEmpty());
    EXPECT_TRUE(tagged.failures.isEmpty());
    EXPECT_TRUE(tagged.result.isEmpty());
    EXPECT_EQ(run({tagging(Tool::untag, u"Red"_s, {})}).lines, QStringList{u"Removed “Red” from 0 items"_s});
}

TEST_F(MetadataStepsTest, ATagIsAddedBesideTheOthersAndSeenByGetfattr)
{
    const QString a = file(u"a.png"_s);
    // The earlier tag must survive: the step adds its name after the ones already stored and does
    // not replace the list.
    ASSERT_TRUE(setFinderTags({u"Client"_s}, a));
    const Report report = run({tagging(Tool::tag, u"Red"_s, {fileURL(a)})});
    EXPECT_EQ(report.lines, QStringList{u"Tagged 1 item “Red”"_s});
    EXPECT_EQ(report.journal, Journal{Entry::tagged(fileURL(a), u"Red"_s, true)});
    EXPECT_EQ(storedTags(a), QByteArray("Client,Red"));
}

TEST_F(MetadataStepsTest, OneTaggedOfTwoCountsOneAndHandsBoth)
{
    const QString a = file(u"a.png"_s);
    const QString b = file(u"b.png"_s);
    ASSERT_TRUE(setFinderTags({u"Red"_s}, a));
    // Writing an attribute moves a file's change time, even if the value stays the same.
    // Remembering it before the run shows whether the step wrote to a file that had the tag
    // already.
    const timespec untouched = [&] {
        struct stat status {};
        ::stat(QFile::encodeName(a).constData(), &status);
        return status.st_ctim;
    }();
    const Report report = run({tagging(Tool::tag, u"Red"_s, {fileURL(a), fileURL(b)})});
    EXPECT_EQ(report.lines, QStringList{u"Tagged 1 item “Red”"_s});
    // Only b gained the tag, so only b is counted and journalled. Both files are handed on,
    // because the next step should work on everything that now carries it.
    EXPECT_EQ(report.journal, Journal{Entry::tagged(fileURL(b), u"Red"_s, true)});
    EXPECT_EQ(report.result, (QList<QUrl>{fileURL(a), fileURL(b)}));
    struct stat status {};
    ::stat(QFile::encodeName(a).constData(), &status);
    EXPECT_EQ(status.st_ctim.tv_sec, untouched.tv_sec);
    EXPECT_EQ(status.st_ctim.tv_nsec, untouched.tv_nsec) << "the tagged file was written again";
    EXPECT_EQ(storedTags(b), QByteArray("Red"));
}

TEST_F(MetadataStepsTest, NamesCompareExactlyBothWays)
{
    const QString a = file(u"a.png"_s);
    ASSERT_TRUE(setFinderTags({u"red"_s}, a));
    // "red" and "Red" are two tags, so the file ends up with both.
    EXPECT_EQ(run({tagging(Tool::tag, u"Red"_s, {fileURL(a)})}).lines, QStringList{u"Tagged 1 item “Red”"_s});
    EXPECT_EQ(storedTags(a), QByteArray("red,Red"));
    const QString b = file(u"b.png"_s);
    ASSERT_TRUE(setFinderTags({u"red"_s}, b));
    // The same rule the other way round: removing "Red" must not take "red" off, and with nothing
    // removed there is nothing to journal.
    const Report untagged = run({tagging(Tool::untag, u"Red"_s, {fileURL(b)})});
    EXPECT_EQ(untagged.lines, QStringList{u"Removed “Red” from 0 items"_s});
    EXPECT_TRUE(untagged.journal.isEmpty());
    EXPECT_EQ(storedTags(b), QByteArray("red"));
}

TEST_F(MetadataStepsTest, ADecomposedNameIsTheSameTag)
{
    const QString a = file(u"a.png"_s);
    // The first name spells é as a plain e with a combining accent, while the steps below use the
    // single character U+00E9. The bytes differ, but Unicode treats the two as the same text.
    ASSERT_TRUE(setFinderTags({u"Cafe\u0301"_s, u"Blue"_s}, a));
    // An empty journal means the step found the tag present. A comparison of raw characters would
    // have added a second Café.
    EXPECT_TRUE(run({tagging(Tool::tag, u"Caf\u00e9"_s, {fileURL(a)})}).journal.isEmpty());
    const Report untagged = run({tagging(Tool::untag, u"Caf\u00e9"_s, {fileURL(a)})});
    EXPECT_EQ(untagged.lines, QStringList{u"Removed “Caf\u00e9” from 1 item"_s});
    EXPECT_EQ(storedTags(a), QByteArray("Blue"));
}

TEST_F(MetadataStepsTest, UntagTakesTheTagOffOnlyWhereItIs)
{
    const QString a = file(u"a.png"_s);
    const QString b = file(u"b.png"_s);
    const QString c = file(u"c.png"_s);
    ASSERT_TRUE(setFinderTags({u"Red"_s, u"Client"_s}, a));
    ASSERT_TRUE(setFinderTags({u"Red"_s}, c));
    const Report report = run({tagging(Tool::untag, u"Red"_s, {fileURL(a), fileURL(b), fileURL(c)})});
    EXPECT_EQ(report.lines, QStringList{u"Removed “Red” from 2 items"_s});
    // b never had the tag and gets no entry, or undo would give it one. It is still part of the
    // result of three.
    EXPECT_EQ(report.journal, (Journal{Entry::tagged(fileURL(a), u"Red"_s, false),
                                       Entry::tagged(fileURL(c), u"Red"_s, false)}));
    EXPECT_EQ(report.result.size(), 3);
    EXPECT_EQ(storedTags(a), QByteArray("Client"));
    EXPECT_EQ(storedTags(b), std::nullopt);
    EXPECT_EQ(storedTags(c), std::nullopt) << "a file left with no tags keeps no attribute";
}

TEST_F(MetadataStepsTest, LinksAndDeletedFilesAreLeftOutOfTheResult)
{
    const QString a = file(u"a.png"_s);
    // QFile::link makes a symbolic link here, so tagging link.png blindly would write to a.png,
    // which is a target of its own already.
    ASSERT_TRUE(QFile::link(a, temp / u"link.png"_s));
    const Report report = run({tagging(Tool::tag, u"Red"_s, {url(u"link.png"_s), url(u"deleted.png"_s), fileURL(a)})});
    EXPECT_EQ(report.result, QList<QUrl>{fileURL(a)});
    EXPECT_EQ(report.journal, Journal{Entry::tagged(fileURL(a), u"Red"_s, true)});
    EXPECT_TRUE(report.failures.isEmpty());
    // lgetxattr looks at the link itself and does not follow it; -1 says that it carries no tags.
    EXPECT_EQ(::lgetxattr(QFile::encodeName(temp / u"link.png"_s).constData(), "user.xdg.tags", nullptr, 0), -1);
}

TEST_F(MetadataStepsTest, ANameTheStoredFormCannotKeepDidNotStick)
{
    const QString a = file(u"a.png"_s);
    // The comma separates names in the stored list, so "Red, Blue" would be read back as two tags.
    // The step must report that and leave no attribute behind.
    const Report report = run({tagging(Tool::tag, u"Red, Blue"_s, {fileURL(a)})});
    EXPECT_EQ(report.failures, QStringList{u"a.png: the tag didn't stick."_s});
    EXPECT_EQ(report.lines, QStringList{u"Tagged 0 items “Red, Blue”"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(storedTags(a), std::nullopt);
}

TEST_F(MetadataStepsTest, AVolumeWithoutAttributesFailsItsFileAndTheOthersAreTagged)
{
    const QString volume = bareVolume();
    if (volume.isEmpty())
        GTEST_SKIP() << "mounting a ramfs is refused here";
    const QString a = file(u"a.png"_s);
    // ramfs stores the file but refuses user attributes, so tagging fails for a reason that
    // belongs to the volume.
    const QString there = temp.file(u"bare/there.png"_s, "x");
    const QString b = file(u"b.png"_s);
    // The failing file stands in the middle, so b being tagged shows that the step goes on after
    // it.
    const Report report = run({tagging(Tool::tag, u"Red"_s, {fileURL(a), fileURL(there), fileURL(b)})});
    EXPECT_EQ(report.failures, QStringList{u"there.png: the tag didn't stick."_s});
    EXPECT_EQ(report.lines, QStringList{u"Tagged 2 items “Red”"_s});
    EXPECT_EQ(report.journal, (Journal{Entry::tagged(fileURL(a), u"Red"_s, true),
                                       Entry::tagged(fileURL(b), u"Red"_s, true)}));
    // The file that failed is still there and is handed on with the others. The comment step
    // differs here: it passes on only the files it could confirm.
    EXPECT_EQ(report.result.size(), 3);
}

TEST_F(MetadataStepsTest, ARemovalThatDoesNotTakeIsNeitherCountedNorJournalled)
{
    // A file the step cannot write: immutable, which even root must respect.
    const QString a = file(u"a.png"_s);
    const QString b = file(u"b.png"_s);
    // The tag has to be on the file before it is made immutable, since no attribute can be written
    // after that.
    ASSERT_TRUE(setFinderTags({u"Red"_s}, a));
    ASSERT_TRUE(setFinderTags({u"Red"_s}, b));
    if (QProcess::execute(u"chattr"_s, {u"+i"_s, a}) != 0)
        GTEST_SKIP() << "chattr +i is refused here";
    const Report report = run({tagging(Tool::untag, u"Red"_s, {fileURL(a), fileURL(b)})});
    // The flag comes off before anything is checked, because an immutable file could not be
    // deleted along with the temporary folder.
    QProcess::execute(u"chattr"_s, {u"-i"_s, a});
    EXPECT_EQ(report.failures, QStringList{u"a.png: the tag didn't come off."_s});
    EXPECT_EQ(report.lines, QStringList{u"Removed “Red” from 1 item"_s});
    // a still carries its tag, so an entry for it would have undo put back something that was
    // never taken away.
    EXPECT_EQ(report.journal, Journal{Entry::tagged(fileURL(b), u"Red"_s, false)});
    EXPECT_EQ(storedTags(a), QByteArray("Red"));
}

TEST_F(MetadataStepsTest, UndoRemovesExactlyTheAddedTagsAndRestoresTheRemovedOnes)
{
    const QString a = file(u"a.png"_s);
    const QString b = file(u"b.png"_s);
    ASSERT_TRUE(setFinderTags({u"Red"_s, u"Client"_s}, a));
    ASSERT_TRUE(setFinderTags({u"Client"_s}, b));
    // a had Red before, so the journal names b alone. That is how undo knows to leave the Red on a
    // in place.
    const Report tagged = run({tagging(Tool::tag, u"Red"_s, {fileURL(a), fileURL(b)})});
    EXPECT_TRUE(undo(tagged.journal).isEmpty());
    EXPECT_EQ(storedTags(a), QByteArray("Red,Client")) << "a tag the file had before stays";
    EXPECT_EQ(storedTags(b), QByteArray("Client"));

    // The second half goes the other way. b loses its only tag, and with it the whole attribute,
    // which undo has to create again.
    const Report untagged = run({tagging(Tool::untag, u"Client"_s, {fileURL(a), fileURL(b)})});
    EXPECT_EQ(storedTags(b), std::nullopt);
    EXPECT_TRUE(undo(untagged.journal).isEmpty());
    EXPECT_EQ(storedTags(a), QByteArray("Red,Client"));
    EXPECT_EQ(storedTags(b), QByteArray("Client"));
}

TEST_F(MetadataStepsTest, ATagStepAfterAnotherTagsWhatItHandedOn)
{
    const QString a = file(u"a.png"_s);
    // The second step has no targets of its own. Blue landing on a.png shows that it took them
    // from the first step's result.
    const Report report = run({tagging(Tool::tag, u"Red"_s, {fileURL(a)}), following(tagging(Tool::tag, u"Blue"_s, {}))});
    EXPECT_EQ(report.lines, (QStringList{u"Tagged 1 item “Red”"_s, u"Tagged 1 item “Blue”"_s}));
    EXPECT_EQ(storedTags(a), QByteArray("Red,Blue"));
}

// The auto-tag step.

TEST_F(MetadataStepsTest, AutoTagAddsOnlyTheMissingProposedTags)
{
    const QString a = file(u"a.jpg"_s);
    ASSERT_TRUE(setFinderTags({u"Blue"_s, u"Client"_s}, a));
    Preview planned = preview(Tool::autoTag, {fileURL(a)});
    // Two tags are proposed and one of them, Blue, is already there. Only Sky is written and
    // journalled, so undo leaves the file's own Blue alone.
    planned.autoTags = {{fileURL(a), {u"Sky"_s, u"Blue"_s}}};
    const Report report = run({planned});
    EXPECT_EQ(report.lines, QStringList{u"Tagged 1 item by what they show"_s});
    EXPECT_EQ(report.journal, Journal{Entry::tagged(fileURL(a), u"Sky"_s, true)});
    EXPECT_EQ(storedTags(a), QByteArray("Blue,Client,Sky"));
    EXPECT_TRUE(undo(report.journal).isEmpty());
    EXPECT_EQ(storedTags(a), QByteArray("Blue,Client"));
}

TEST_F(MetadataStepsTest, AutoTagCountsFilesNotTagsAndPassesOverWhatIsGone)
{
    // Builds a plan with a bit of everything: five files that gain tags, one that has its tag
    // already, one with an empty proposal, one that does not exist and one that is a link.
    QList<AutoTags> entries;
    // "Sky" and "sky" are separate tags, so each of these files gains three.
    for (const QString& name : {u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s, u"4.jpg"_s, u"5.jpg"_s})
        entries.append({fileURL(file(name)), {u"Sky"_s, u"sky"_s, u"Sea"_s}});
    const QString full = file(u"full.jpg"_s);
    ASSERT_TRUE(setFinderTags({u"Sky"_s}, full));
    entries.append({fileURL(full), {u"Sky"_s}});
    entries.append({fileURL(file(u"none.jpg"_s)), {}});
    entries.append({url(u"deleted.jpg"_s), {u"Sky"_s}});
    // The link leads to 1.jpg, which is in the plan itself. Following it would put the tag Link on
    // that file, which the check on 1.jpg further down would catch.
    ASSERT_TRUE(QFile::link(temp / u"1.jpg"_s, temp / u"link.jpg"_s));
    entries.append({url(u"link.jpg"_s), {u"Link"_s}});
    Preview planned = preview(Tool::autoTag, {});
    planned.autoTags = entries;
    const Report report = run({planned, following(tagging(Tool::tag, u"Red"_s, {}))});
    // The summary counts files that gained a tag: 5, not the 15 tags. full.jpg gains nothing and
    // is left out.
    EXPECT_EQ(report.lines.first(), u"Tagged 5 items by what they show"_s);
    // 15 entries come from the plan and 7 from the Red step, 22 in all. The deleted file and the
    // link get no Red.
    EXPECT_EQ(report.journal.size(), 5 * 3 + 7) << "three tags on each of five, then Red on the seven files still there";
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(storedTags(temp / u"3.jpg"_s), QByteArray("Sky,sky,Sea,Red"));
    EXPECT_EQ(storedTags(temp / u"none.jpg"_s), QByteArray("Red")) << "the empty proposal is handed on all the same";
    EXPECT_EQ(storedTags(temp / u"1.jpg"_s), QByteArray("Sky,sky,Sea,Red")) << "nothing went through the link";
    EXPECT_EQ(storedTags(full), QByteArray("Sky,Red"));
}

TEST_F(MetadataStepsTest, AutoTagResultHoldsEveryPlannedPictureAndAnEmptyPlanWritesZero)
{
    const QString a = file(u"a.jpg"_s);
    ASSERT_TRUE(QFile::link(a, temp / u"link.jpg"_s));
    Preview planned = preview(Tool::autoTag, {});
    planned.autoTags = {{url(u"deleted.jpg"_s), {u"Sky"_s}}, {url(u"link.jpg"_s), {u"Sky"_s}}, {fileURL(a), {}}};
    const Report report = run({planned});
    // Unlike the tag step, auto-tag hands on every planned picture as it stands, even a deleted
    // one or a link. The step after it has to sort those out.
    EXPECT_EQ(report.result, (QList<QUrl>{url(u"deleted.jpg"_s), url(u"link.jpg"_s), fileURL(a)}));
    EXPECT_EQ(report.lines, QStringList{u"Tagged 0 items by what they show"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(storedTags(a), std::nullopt) << "nothing went through the link";
    // A plan without pictures still gets its summary line, and hands on nothing.
    const Report empty = run({preview(Tool::autoTag, {})});
    EXPECT_EQ(empty.lines, QStringList{u"Tagged 0 items by what they show"_s});
    EXPECT_TRUE(empty.result.isEmpty());
}

TEST_F(MetadataStepsTest, AnAutoTagThatDoesNotStickIsReportedAndOnlyTheStuckOnesJournalled)
{
    const QString a = file(u"a.jpg"_s);
    const QString b = file(u"b.jpg"_s);
    Preview planned = preview(Tool::autoTag, {});
    // A proposed name holding a comma cannot be stored as one tag.
    planned.autoTags = {{fileURL(a), {u"Sky"_s, u"Sea, calm"_s}}, {fileURL(b), {u"Sea, calm"_s}}};
    const Report report = run({planned});
    // One failure per file here, however many of its tags were accepted.
    EXPECT_EQ(report.failures, (QStringList{u"a.jpg: the tag didn't stick."_s, u"b.jpg: the tag didn't stick."_s}));
    EXPECT_EQ(report.journal, Journal{Entry::tagged(fileURL(a), u"Sky"_s, true)});
    // a counts as tagged because Sky was kept, though its second name was refused. It therefore
    // shows up among the failures and in the count.
    EXPECT_EQ(report.lines, QStringList{u"Tagged 1 item by what they show"_s});
    EXPECT_EQ(storedTags(a), QByteArray("Sky"));

    // The second half needs a mount. Where that is refused the test is shown as skipped, after the
    // checks above have already run.
    const QString volume = bareVolume();
    if (volume.isEmpty())
        GTEST_SKIP() << "mounting a ramfs is refused here";
    const QString there = temp.file(u"bare/there.jpg"_s, "x");
    planned.autoTags = {{fileURL(there), {u"Sky"_s}}};
    const Report bareReport = run({planned});
    EXPECT_EQ(bareReport.failures, QStringList{u"there.jpg: the tag didn't stick."_s});
    EXPECT_TRUE(bareReport.journal.isEmpty());
    EXPECT_EQ(bareReport.lines, QStringList{u"Tagged 0 items by what they show"_s});
}

// The comment step.

TEST_F(MetadataStepsTest, CommentModes)
{
    // One row is one run on a file of its own. An empty before means that the file starts without
    // a comment.
    struct Case {
        const char* what;
        QString before;
        QString mode;
        QString text;
        // nullopt means that the attribute must be gone, not merely empty.
        std::optional<QByteArray> stored;
        QString line;
    };
    // Mode words are compared exactly: "clear" ignores its text, while "Clear" acts like "set", so
    // its text replaces the comment and blanks remove it. The line follows the mode and not the
    // outcome, which is why that last removal reads "Commented". Append puts a line break between
    // old and new only if both are there: "first" and "second" give "first\nsecond", and "second"
    // alone stays as it is.
    const QList<Case> cases{
        {"set on none", {}, u"set"_s, u"Final cut"_s, QByteArray("Final cut"), u"Commented 1 item"_s},
        {"set replaces", u"old"_s, u"set"_s, u"new"_s, QByteArray("new"), u"Commented 1 item"_s},
        {"blanks are trimmed", {}, u"set"_s, u"  Final  \n"_s, QByteArray("Final"), u"Commented 1 item"_s},
        {"clear on none counts", {}, u"clear"_s, {}, std::nullopt, u"Cleared the comments of 1 item"_s},
        {"clear", u"old"_s, u"clear"_s, u"ignored"_s, std::nullopt, u"Cleared the comments of 1 item"_s},
        {"append on none", {}, u"append"_s, u"second"_s, QByteArray("second"), u"Commented 1 item"_s},
        {"append on one line", u"first"_s, u"append"_s, u"second"_s, QByteArray("first\nsecond"), u"Commented 1 item"_s},
        {"append nothing", u"first"_s, u"append"_s, {}, QByteArray("first"), u"Commented 1 item"_s},
        {"Clear replaces", u"old"_s, u"Clear"_s, u"new"_s, QByteArray("new"), u"Commented 1 item"_s},
        {"Clear with blanks removes", u"old"_s, u"Clear"_s, u"  "_s, std::nullopt, u"Commented 1 item"_s},
    };
    int n = 0;
    for (const Case& each : cases) {
        // A new file for each row, 1.txt, 2.txt and so on, so no comment carries over from the row
        // before.
        const QString a = file(QString::number(++n) + u".txt"_s);
        if (!each.before.isEmpty()) {
            ASSERT_TRUE(writeFinderComment(each.before, a));
        }
        const Report report = run({commenting(each.mode, each.text, {fileURL(a)})});
        EXPECT_EQ(storedComment(a), each.stored) << each.what;
        EXPECT_EQ(report.lines, QStringList{each.line}) << each.what;
        // The journal keeps the comment from before the step, even in rows where nothing changes,
        // such as clearing a file that had none. A null and an empty QString compare equal, so
        // rows without a comment match too.
        EXPECT_EQ(report.journal, Journal{Entry::commented(fileURL(a), each.before)}) << each.what;
        EXPECT_EQ(report.result, QList<QUrl>{fileURL(a)}) << each.what;
        EXPECT_TRUE(report.failures.isEmpty()) << each.what;
    }
}

TEST_F(MetadataStepsTest, CommentWithoutTargetsTouchesNothing)
{
    // The missing file is dropped in silence, as in the tag step. The wording of the line still
    // depends on the mode, which the clear below shows.
    const Report set = run({commenting(u"set"_s, u"x"_s, {url(u"gone.txt"_s)})});
    EXPECT_EQ(set.lines, QStringList{u"Commented 0 items"_s});
    EXPECT_TRUE(set.journal.isEmpty());
    EXPECT_TRUE(set.result.isEmpty());
    EXPECT_EQ(run({commenting(u"clear"_s, {}, {})}).lines, QStringList{u"Cleared the comments of 0 items"_s});
}

TEST_F(MetadataStepsTest, AVolumeWithoutAttributesFailsACommentButPassesAClear)
{
    const QString volume = bareVolume();
    if (volume.isEmpty())
        GTEST_SKIP() << "mounting a ramfs is refused here";
    const QString a = file(u"a.txt"_s);
    const QString there = temp.file(u"bare/there.txt"_s, "x");
    // The tag step comes along to show what the comment step hands on: just a.txt, since the other
    // file did not keep its comment.
    const Report set = run({commenting(u"set"_s, u"Final"_s, {fileURL(there), fileURL(a)}),
                            following(tagging(Tool::tag, u"Done"_s, {}))});
    EXPECT_EQ(set.failures, QStringList{u"there.txt: the comment didn't stick."_s});
    EXPECT_EQ(set.lines, (QStringList{u"Commented 1 item"_s, u"Tagged 1 item “Done”"_s}));
    // Only the first entry is compared here, as the tag step adds its own after it.
    EXPECT_EQ(set.journal.first(), Entry::commented(fileURL(a), QString()));
    EXPECT_EQ(set.result, QList<QUrl>{fileURL(a)}) << "only the confirmed file goes on";
    EXPECT_EQ(storedComment(a), QByteArray("Final"));

    // Clearing is judged by whether a comment is left. The volume never held one, so the step
    // succeeds and journals an empty old comment.
    const Report cleared = run({commenting(u"clear"_s, {}, {fileURL(there)})});
    EXPECT_TRUE(cleared.failures.isEmpty());
    EXPECT_EQ(cleared.journal, Journal{Entry::commented(fileURL(there), QString())});
}

TEST_F(MetadataStepsTest, UndoPutsTheOldCommentBack)
{
    const QString a = file(u"a.txt"_s);
    const QString b = file(u"b.txt"_s);
    ASSERT_TRUE(writeFinderComment(u"first"_s, a));
    // a had a comment and b had none, so the journal holds "first" for one and an empty text for
    // the other. Undo writes the first back and must remove the second altogether.
    const Report report = run({commenting(u"append"_s, u"second"_s, {fileURL(a), fileURL(b)})});
    EXPECT_EQ(storedComment(a), QByteArray("first\nsecond"));
    EXPECT_TRUE(undo(report.journal).isEmpty());
    EXPECT_EQ(storedComment(a), QByteArray("first"));
    EXPECT_EQ(storedComment(b), std::nullopt);
}

// The set-field step.

TEST_F(MetadataStepsTest, AMissingListGetsATextFieldBeforeTheValues)
{
    // The folder exists but holds no field list, so the step has to create the field before it can
    // set a value.
    temp.folder(u"Projects"_s);
    const QString a = file(u"Projects/a.psd"_s);
    // Lies outside Projects on purpose: the folder only supplies the field, and the value is
    // stored on the file itself.
    const QString b = file(u"Elsewhere/b.psd"_s);
    const Report report = run({fielding(u"Client"_s, u"  Approved "_s, {fileURL(a), fileURL(b)})});
    const std::optional<FieldSchema> list = FieldSchema::own(fileURL(temp / u"Projects"_s));
    // Asserted, because the reference below reads the first field of the list.
    ASSERT_TRUE(list && list->fields.size() == 1);
    const FieldDefinition& made = list->fields.first();
    EXPECT_EQ(made.name, u"Client"_s);
    EXPECT_EQ(made.kind, FieldDefinition::Kind::text);
    EXPECT_EQ(made.width, 120);
    // The id is made up during the run, as eight lower-case hex digits. The checks that follow
    // take it from the saved list because they cannot know it beforehand.
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{8}$"_s).match(made.id).hasMatch()) << made.id.toStdString();
    // The line repeats the text as typed, blanks included, while the stored value is trimmed to
    // "Approved".
    EXPECT_EQ(report.lines, (QStringList{u"New field “Client” in “Projects”"_s, u"“Client” = “  Approved ” on 2 items"_s}));
    // The new field comes first in the journal and the values after it. The empty old value says
    // that neither file had one.
    EXPECT_EQ(report.journal, (Journal{Entry::fieldCreated(fileURL(temp / u"Projects"_s), made.id),
                                       Entry::fieldSet(fileURL(a), made.id, QString()),
                                       Entry::fieldSet(fileURL(b), made.id, QString())}));
    EXPECT_EQ(fieldValue(made.id, fileURL(b)), u"Approved"_s);
    EXPECT_TRUE(getfattr(a, "user.com.moorcrest.fields").has_value());

    EXPECT_TRUE(undo(report.journal).isEmpty());
    EXPECT_EQ(fieldValue(made.id, fileURL(a)), std::nullopt);
    // Undo takes the field out of the list too. The list then reads as one without fields, which
    // is a different answer from a list that cannot be read.
    EXPECT_EQ(FieldSchema::own(fileURL(temp / u"Projects"_s)), FieldSchema());
}

TEST_F(MetadataStepsTest, TheFieldIsFoundByNameInAnyCaseTheFirstOfTwo)
{
    // Both names match "CLIENT" when case is ignored, so the order in the list decides and c1 gets
    // the value.
    writeSidecar(listOf({{"c1", "Client"}, {"c2", "client"}}));
    const QByteArray before = sidecarBytes();
    const QString a = file(u"Projects/a.psd"_s);
    // An old value under c1 shows that the journal records what was there, so undo could bring
    // back Pending.
    ASSERT_TRUE(setFieldValue(u"Pending"_s, u"c1"_s, fileURL(a)));
    const Report report = run({fielding(u"CLIENT"_s, u"Approved"_s, {fileURL(a)})});
    EXPECT_EQ(report.lines, QStringList{u"“Client” = “Approved” on 1 item"_s});
    EXPECT_EQ(report.journal, Journal{Entry::fieldSet(fileURL(a), u"c1"_s, u"Pending"_s)});
    EXPECT_EQ(fieldValue(u"c1"_s, fileURL(a)), u"Approved"_s);
    EXPECT_EQ(fieldValue(u"c2"_s, fileURL(a)), std::nullopt);
    EXPECT_EQ(sidecarBytes(), before) << "a field found is no reason to write the list";
}

TEST_F(MetadataStepsTest, AChoiceFieldTakesAnyText)
{
    // The kind is choice, but the list names no choices. The step stores the text without checking
    // it against the kind.
    writeSidecar(listOf({{"s1", "Status"}}, "choice"));
    const QString a = file(u"Projects/a.psd"_s);
    const Report report = run({fielding(u"status"_s, u"Not a choice"_s, {fileURL(a)})});
    EXPECT_EQ(report.lines, QStringList{u"“Status” = “Not a choice” on 1 item"_s});
    EXPECT_EQ(fieldValue(u"s1"_s, fileURL(a)), u"Not a choice"_s);
}

TEST_F(MetadataStepsTest, EmptyTextAddsAMissingFieldAndTouchesNoFile)
{
    // Starts from a readable list without fields, while the file already carries a value under c1.
    // The step must add Client and leave that value alone.
    writeSidecar(listOf({}));
    const QString a = file(u"Projects/a.psd"_s);
    ASSERT_TRUE(setFieldValue(u"Pending"_s, u"c1"_s, fileURL(a)));
    const Report missing = run({fielding(u"Client"_s, {}, {fileURL(a)})});
    EXPECT_EQ(missing.lines, QStringList{u"New field “Client” in “Projects”"_s});
    // The single entry is for the new field. With empty text no file is touched, so none is
    // journalled or handed on.
    EXPECT_EQ(missing.journal.size(), 1);
    EXPECT_TRUE(missing.result.isEmpty());

    writeSidecar(listOf({{"c1", "Client"}}));
    // With the field present and no text there is nothing at all to do. The tag step after it then
    // finds no files.
    const Report existing = run({fielding(u"Client"_s, {}, {fileURL(a)}), following(tagging(Tool::tag, u"Red"_s, {}))});
    EXPECT_EQ(existing.lines, QStringList{u"Tagged 0 items “Red”"_s}) << "no line of its own, nothing handed on";
    EXPECT_TRUE(existing.journal.isEmpty());
    EXPECT_EQ(fieldValue(u"c1"_s, fileURL(a)), u"Pending"_s);
}

TEST_F(MetadataStepsTest, BlanksOnlyRemoveTheValueAndAreJournalled)
{
    writeSidecar(listOf({{"c1", "Client"}}));
    const QString a = file(u"Projects/a.psd"_s);
    ASSERT_TRUE(setFieldValue(u"Pending"_s, u"c1"_s, fileURL(a)));
    // Blanks are not the same as empty text: they pass as a value, are trimmed to nothing and so
    // remove the old one, which is journalled for undo.
    const Report report = run({fielding(u"Client"_s, u"   "_s, {fileURL(a)})});
    EXPECT_EQ(report.lines, QStringList{u"“Client” = “   ” on 1 item"_s});
    EXPECT_EQ(report.journal, Journal{Entry::fieldSet(fileURL(a), u"c1"_s, u"Pending"_s)});
    // Pending was the only value on the file, so the whole attribute goes with it.
    EXPECT_EQ(getfattr(a, "user.com.moorcrest.fields"), std::nullopt);
    EXPECT_TRUE(undo(report.journal).isEmpty());
    EXPECT_EQ(fieldValue(u"c1"_s, fileURL(a)), u"Pending"_s);
}

TEST_F(MetadataStepsTest, NoTargetsStillGetTheSummaryLine)
{
    writeSidecar(listOf({{"c1", "Client"}}));
    // The missing file is dropped, but the text is not empty, so the summary is written with 0
    // items.
    const Report report = run({fielding(u"Client"_s, u"Approved"_s, {url(u"Projects/gone.psd"_s)})});
    EXPECT_EQ(report.lines, QStringList{u"“Client” = “Approved” on 0 items"_s});
    EXPECT_TRUE(report.journal.isEmpty());
}

TEST_F(MetadataStepsTest, WithoutADestinationNothingHappensAndNothingIsHandedOn)
{
    const QString a = file(u"a.psd"_s);
    Preview noFolder = fielding(u"Client"_s, u"Approved"_s, {fileURL(a)});
    // Without a folder there is no list to look the field up in, so the step ends without a line
    // or a failure.
    noFolder.destination.reset();
    // The first step does have a result. That Blue still reaches 0 items shows that the middle
    // step hands on nothing, rather than passing the earlier files along.
    const Report report = run({tagging(Tool::tag, u"Red"_s, {fileURL(a)}), noFolder,
                               following(tagging(Tool::tag, u"Blue"_s, {}))});
    EXPECT_EQ(report.lines, (QStringList{u"Tagged 1 item “Red”"_s, u"Tagged 0 items “Blue”"_s}));
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(getfattr(a, "user.com.moorcrest.fields"), std::nullopt);
}

TEST_F(MetadataStepsTest, AValueOnAVolumeWithoutAttributesDidNotStick)
{
    // The list exists already, so the run adds no field and its only line is the one about the
    // values.
    writeSidecar(listOf({{"c1", "Client"}}));
    const QString volume = bareVolume();
    if (volume.isEmpty())
        GTEST_SKIP() << "mounting a ramfs is refused here";
    const QString there = temp.file(u"bare/there.psd"_s, "x");
    const QString a = file(u"Projects/a.psd"_s);
    const Report report = run({fielding(u"Client"_s, u"Approved"_s, {fileURL(there), fileURL(a)})});
    EXPECT_EQ(report.failures, QStringList{u"there.psd: the value didn't stick."_s});
    EXPECT_EQ(report.lines, QStringList{u"“Client” = “Approved” on 1 item"_s});
    // As with comments, only the file that kept its value goes on; the tag step would have handed
    // on both.
    EXPECT_EQ(report.result, QList<QUrl>{fileURL(a)});
}

TEST_F(MetadataStepsTest, ADamagedListIsKeptByteForByte)
{
    // JSON cut off in the middle, as after a broken write. It must not be taken for an empty list,
    // since saving a new field over it would lose what can still be rescued.
    const QByteArray damaged = R"({"fields": [{"id": "c1", "name": "Client"}, )";
    writeSidecar(damaged);
    const QString a = file(u"Projects/a.psd"_s);
    const Report report = run({tagging(Tool::tag, u"Red"_s, {fileURL(a)}),
                               fielding(u"Status"_s, u"Approved"_s, {fileURL(a)}),
                               following(tagging(Tool::tag, u"Blue"_s, {}))});
    // The failure concerns the folder, so it appears once and names no file. No value is written,
    // and the next step gets nothing.
    EXPECT_EQ(report.failures, QStringList{u"Couldn't read the fields of “Projects”."_s});
    EXPECT_EQ(report.lines, (QStringList{u"Tagged 1 item “Red”"_s, u"Tagged 0 items “Blue”"_s}));
    // The one entry belongs to the Red tag of the first step.
    EXPECT_EQ(report.journal.size(), 1);
    EXPECT_EQ(sidecarBytes(), damaged);
    EXPECT_EQ(getfattr(a, "user.com.moorcrest.fields"), std::nullopt);
}

TEST_F(MetadataStepsTest, AFolderAnOrdinaryUserCannotWriteGivesOneFailureOnly)
{
    temp.folder(u"Projects"_s);
    const QString a = file(u"Projects/a.psd"_s);
    // Hidden entries are included so that everything below the folder changes hands. The folder
    // itself is not part of the walk, which is why it is given away separately.
    QDirIterator walk(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    test::giveToNobody(temp.path());
    while (walk.hasNext())
        test::giveToNobody(walk.next());
    // Projects can be read and entered but not written. Its list can thus be looked for but not
    // saved, and root would not be held back by that.
    ASSERT_TRUE(QFile::setPermissions(temp / u"Projects"_s, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                                 | QFile::ExeOther));
    const Preview step = fielding(u"Client"_s, u"Approved"_s, {fileURL(a)});
    // Only bytes come back from the run as another user, so the report is packed into JSON there
    // and compared after unpacking here.
    const std::optional<QByteArray> said = test::runAsNobody([&] {
        const Report report = run({step, following(tagging(Tool::tag, u"Red"_s, {}))});
        return QJsonDocument(QJsonObject{{u"failures"_s, QJsonArray::fromStringList(report.failures)},
                                         {u"lines"_s, QJsonArray::fromStringList(report.lines)},
                                         {u"journal"_s, report.journal.size()}})
            .toJson(QJsonDocument::Compact);
    });
    // Put back before the skip below, so the folder is writable again whether or not the run took
    // place.
    QFile::setPermissions(temp / u"Projects"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!said)
        GTEST_SKIP() << "cannot become an ordinary user here";
    const QJsonObject seen = QJsonDocument::fromJson(*said).object();
    // One failure for the folder and none for the file: when the field cannot be saved, no value
    // is tried.
    EXPECT_EQ(seen[u"failures"_s].toArray().toVariantList(),
              QVariantList{u"Couldn't save the fields of “Projects”."_s});
    EXPECT_EQ(seen[u"lines"_s].toArray().toVariantList(), QVariantList{u"Tagged 0 items “Red”"_s});
    EXPECT_EQ(seen[u"journal"_s].toInt(), 0);
    // Neither a list nor a value may be left behind, since the journal is empty and undo would not
    // know of them.
    EXPECT_FALSE(QFile::exists(sidecar()));
    EXPECT_EQ(getfattr(a, "user.com.moorcrest.fields"), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
