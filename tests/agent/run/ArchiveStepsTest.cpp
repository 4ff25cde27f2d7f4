/*
 * Packs and unpacks real archives in a temporary tree and checks the report, the journal, the
 * progress texts and the files left behind. archiving() and extracting() build the previews,
 * make() prepares input with command line tools, and members() reads an archive back with bsdtar,
 * independently of the step under test. Where a case needs an engine that fails or misreports,
 * engine() puts an ArchiveEngine record of its own into the run. Many cases end with
 * showPrevious(), whose line tells how many items the step before it handed on.
 */
#include "agent/run/ArchiveSteps.h"
#include "agent/run/FileStepFixture.h"
#include "platform/process/ProcessRunner.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class ArchiveStepsTest : public test::FileStepTest {
protected:
    // `format` goes into the step's options as raw text, unchecked, so a case can also pass values
    // that name no format.
    Preview archiving(const QStringList& inputs, const QString& format = {})
    {
        Preview made = preview(Tool::archive, Source::selection, urls(inputs));
        made.step.options.format = format;
        return made;
    }
    // Each pair is an archive and the folder planned for it. The archives travel in `unpacks` and
    // not as targets, and without a `destination` the preview leaves that field unset, so there is
    // no folder to make first.
    Preview extracting(const QList<QPair<QString, QString>>& unpacks, std::optional<QString> destination = {})
    {
        Preview made = preview(Tool::extract, Source::selection);
        for (const auto& [archive, folder] : unpacks)
            made.unpacks.append({url(archive), url(folder)});
        if (destination)
            made.destination = url(*destination);
        return made;
    }

    // Runs a real tool in `folder` of the test's tree.
    void make(const QString& folder, const QString& program, const QStringList& arguments)
    {
        ProcessRunner::Options options;
        // Run from inside `folder`, so relative arguments are stored under their bare names:
        // photo.jpg, not src/photo.jpg.
        options.directory = temp / folder;
        const auto ran = ProcessRunner::run(program, arguments, options);
        // A failing ASSERT returns only from this helper, which is also why it must be void. The
        // test that called it runs on with the failure recorded.
        ASSERT_EQ(ran.status, 0) << program.toStdString();
    }
    QStringList members(const QString& archive)
    {
        const auto listed = ProcessRunner::run(u"/usr/bin/bsdtar"_s, {u"-tf"_s, temp / archive}, {});
        QStringList names = QString::fromUtf8(listed.stdout).split(u'\n', Qt::SkipEmptyParts);
        // Sorted so that the comparisons don't depend on the order in which members were packed.
        names.sort();
        return names;
    }

    // Fills in the archive engine alone. The record has two halves, packing and unpacking, so a
    // case that replaces one passes the standard archiveTask or extractTask for the other.
    static RunEngines engine(ArchiveEngine archives)
    {
        RunEngines engines;
        engines.set(std::move(archives));
        return engines;
    }
};

TEST_F(ArchiveStepsTest, NoInputsLeaveNoTraceAndHandOnNothing)
{
    temp.file(u"a.psd"_s, "a");
    const Preview select = preview(Tool::select, Source::selection, urls({u"a.psd"_s}));
    // An archive step without inputs adds no line, failure or progress, yet it does hand on an
    // empty list: the show after it counts 0 items and not the 1 that was selected.
    const Report report = run({select, archiving({}), showPrevious()});
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Showing 0 items"_s}));
    EXPECT_TRUE(progress.isEmpty());
    // Without a later step the report keeps the select's result, so handing on nothing isn't the
    // same as clearing the result.
    EXPECT_EQ(run({select, archiving({})}).result, urls({u"a.psd"_s}));
    EXPECT_EQ(test::tree(temp.path()), QStringList{u"a.psd=a"_s});
}

TEST_F(ArchiveStepsTest, OneFileIsPackedBesideItselfUnderItsOwnName)
{
    temp.file(u"Docs/Report.pdf"_s, "report");
    const Report report = run({archiving({u"Docs/Report.pdf"_s})});
    EXPECT_EQ(progress, QStringList{u"Packing 1 item into ZIP…"_s});
    EXPECT_EQ(report.lines, QStringList{u"Packed 1 item into “Report.zip”"_s});
    EXPECT_EQ(report.journal, (Journal{Entry::copied(url(u"Docs/Report.zip"_s))}));
    EXPECT_EQ(report.result, urls({u"Docs/Report.zip"_s}));
    EXPECT_EQ(members(u"Docs/Report.zip"_s), QStringList{u"Report.pdf"_s});
}

TEST_F(ArchiveStepsTest, TheStepsFormatNamesTheArchiveOnlyByItsExactRawValue)
{
    struct Case {
        QString format;
        QString label;
        QString archive;
    };
    // The order matters, as the archives pile up in one folder. "ZIP" isn't a known raw value and
    // falls back to ZIP as Photos.zip; the next two fall back as well and find that name taken,
    // which gives Photos 2.zip and Photos 3.zip. tgz and sevenZip have extensions of their own and
    // need no number.
    const QList<Case> cases{
        {u"tgz"_s, u"TAR.GZ"_s, u"Photos.tar.gz"_s},
        {u"ZIP"_s, u"ZIP"_s, u"Photos.zip"_s},
        {u"rar"_s, u"ZIP"_s, u"Photos 2.zip"_s},
        {u""_s, u"ZIP"_s, u"Photos 3.zip"_s},
        {u"sevenZip"_s, u"7Z"_s, u"Photos.7z"_s},
    };
    temp.file(u"Shoot/Photos/a.jpg"_s, "a");
    for (const Case& item : cases) {
        const Report report = run({archiving({u"Shoot/Photos"_s}, item.format)});
        // One entry in each pass of the loop, so the recorded progress starts afresh with every
        // run.
        EXPECT_EQ(progress, QStringList{u"Packing 1 item into "_s + item.label + u"…"_s});
        EXPECT_EQ(report.result, urls({u"Shoot/"_s + item.archive})) << item.format.toStdString();
        // Filtered, because packing a folder may list the folder itself beside the file in it.
        EXPECT_EQ(members(u"Shoot/"_s + item.archive).filter(u"a.jpg"_s).size(), 1) << item.archive.toStdString();
    }
}

TEST_F(ArchiveStepsTest, SeveralInputsMakeArchiveInTheFirstInputsFolderNeverReplacingOne)
{
    temp.file(u"One/a.psd"_s, "a");
    temp.file(u"Two/b.psd"_s, "b");
    temp.file(u"One/Archive.zip"_s, "mine");
    // Two inputs give the general name Archive, placed in One because a.psd comes first.
    // Archive.zip is taken, so this run makes Archive 2.zip and the next one Archive 3.zip.
    const Report second = run({archiving({u"One/a.psd"_s, u"Two/b.psd"_s})});
    EXPECT_EQ(second.lines, QStringList{u"Packed 2 items into “Archive 2.zip”"_s});
    const Report third = run({archiving({u"One/a.psd"_s, u"Two/b.psd"_s})});
    EXPECT_EQ(third.result, urls({u"One/Archive 3.zip"_s}));
    EXPECT_EQ(members(u"One/Archive 3.zip"_s), (QStringList{u"a.psd"_s, u"b.psd"_s}));
    // The numbering alone wouldn't prove that the older archive was left alone, so its bytes are
    // read back.
    QFile mine(temp / u"One/Archive.zip"_s);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_TRUE(test::tree(temp / u"Two"_s) == QStringList{u"b.psd=b"_s});
}

TEST_F(ArchiveStepsTest, AFailingEngineIsItsBareMessageAndAVanishedArchiveDidNotAppear)
{
    temp.file(u"a.psd"_s, "a");
    // The engine's message becomes the failure as it stands, without a file name in front. The
    // step adds no line and hands on an empty list, so the show after it has 0 items.
    const Report failed = run({archiving({u"a.psd"_s}), showPrevious()},
                              engine({[](const QList<QUrl>&, ArchiveFormat, const QUrl&) {
                                          return StepResult<QUrl>::failed(u"zip: disk full"_s);
                                      },
                                      extractTask}));
    EXPECT_EQ(failed.failures, QStringList{u"zip: disk full"_s});
    EXPECT_EQ(failed.lines, QStringList{u"Showing 0 items"_s});
    EXPECT_TRUE(failed.journal.isEmpty());

    const QUrl gone = url(u"a.zip"_s);
    // This engine reports success for a.zip but writes nothing. The step has to look for the file
    // itself before it journals it, or the journal would hold a copy that isn't there.
    const Report vanished = run({archiving({u"a.psd"_s}), showPrevious()},
                                engine({[gone](const QList<QUrl>&, ArchiveFormat, const QUrl&) {
                                            return StepResult<QUrl>::ok(gone);
                                        },
                                        extractTask}));
    EXPECT_EQ(vanished.failures, QStringList{u"The archive didn't appear."_s});
    EXPECT_EQ(vanished.lines, QStringList{u"Showing 0 items"_s});
    EXPECT_TRUE(vanished.journal.isEmpty());
}

TEST_F(ArchiveStepsTest, CopyThenArchiveLeavesOnlyTheArchiveAsTheResult)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    // The copy hands on Out/a.psd and Out/b.psd, so the archive lands in Out beside the copies and
    // not beside the originals. Its result then replaces the two copies, while the journal keeps
    // all four changes in the order they happened.
    const Report report =
        run({preview(Tool::copy, Source::selection, urls({u"a.psd"_s, u"b.psd"_s}), url(u"Out"_s)),
             preview(Tool::archive, Source::previous)});
    EXPECT_EQ(report.journal,
              (Journal{Entry::createdFolder(url(u"Out"_s)), Entry::copied(url(u"Out/a.psd"_s)),
                       Entry::copied(url(u"Out/b.psd"_s)), Entry::copied(url(u"Out/Archive.zip"_s))}));
    EXPECT_EQ(report.result, urls({u"Out/Archive.zip"_s}));
    EXPECT_EQ(report.lines, (QStringList{u"Copied 2 items to “Out”"_s, u"Packed 2 items into “Archive.zip”"_s}));
}

TEST_F(ArchiveStepsTest, EachArchiveGoesIntoAFreeFolderAndGoneOrDamagedOnesDoNotStopTheOthers)
{
    temp.file(u"src/photo.jpg"_s, "photo");
    make(u"src"_s, u"/usr/bin/zip"_s, {u"-q"_s, temp / u"a.zip"_s, u"photo.jpg"_s});
    make(u"src"_s, u"/usr/bin/7z"_s, {u"a"_s, u"-bd"_s, temp / u"c.7z"_s, u"photo.jpg"_s});
    {
        // The inner scope closes the file before the run reads it. Cutting a 7z file in half loses
        // its end, where the format keeps its header, so the extraction fails.
        QFile damaged(temp / u"c.7z"_s);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.resize(damaged.size() / 2);
    }
    temp.file(u"a/mine.txt"_s, "mine"); // made after the preview planned "a"
    // Three archives, three outcomes: a.zip finds "a" occupied and goes to "a 2", b.tar.gz was
    // never made and is dropped without a failure, and c.7z fails with a reason.
    const Report report = run({extracting({{u"a.zip"_s, u"a"_s}, {u"b.tar.gz"_s, u"b"_s}, {u"c.7z"_s, u"c"_s}}),
                               showPrevious()});
    // The numbers are places in the plan, so the gone archive leaves a gap: 1 of 3, then 3 of 3.
    EXPECT_EQ(progress, (QStringList{u"Extracting 1 of 3: a.zip"_s, u"Extracting 3 of 3: c.7z"_s}));
    EXPECT_EQ(report.journal, (Journal{Entry::copied(url(u"a 2"_s))}));
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].startsWith(u"c.7z: "_s)) << report.failures[0].toStdString();
    // The prefix "c.7z: " is 6 characters long, so anything above that means a reason follows it.
    EXPECT_GT(report.failures[0].size(), 6);
    EXPECT_EQ(report.lines, (QStringList{u"Extracted 1 archive"_s, u"Showing 1 item"_s}));
    EXPECT_EQ(report.result, urls({u"a 2"_s}));
    EXPECT_EQ(test::tree(temp / u"a"_s), QStringList{u"mine.txt=mine"_s});
    EXPECT_EQ(test::tree(temp / u"a 2"_s), QStringList{u"photo.jpg=photo"_s});
    EXPECT_FALSE(QFileInfo::exists(temp / u"c"_s)) << "a folder the engine left empty goes";
}

TEST_F(ArchiveStepsTest, AnythingAtThePlannedFolderGivesTheNextNumberAndAllGoneIsZero)
{
    temp.file(u"src/x.txt"_s, "x");
    make(u"src"_s, u"/usr/bin/bsdtar"_s, {u"-czf"_s, temp / u"x.tar.gz"_s, u"x.txt"_s});
    temp.file(u"x"_s, "a file");
    // The preview marks a planned folder with a "/", which must not hide the file.
    EXPECT_EQ(run({extracting({{u"x.tar.gz"_s, u"x/"_s}})}).result, urls({u"x 2"_s}));
    // By now "x" is the file and "x 2" the folder from the run before, so the next free name is "x
    // 3".
    EXPECT_EQ(run({extracting({{u"x.tar.gz"_s, u"x"_s}})}).result, urls({u"x 3"_s}));
    EXPECT_EQ(test::tree(temp / u"x 3"_s), QStringList{u"x.txt=x"_s});

    // Nothing was there to unpack, yet the step still writes its line with a zero. An archive step
    // without inputs stays silent.
    const Report none = run({extracting({{u"gone.zip"_s, u"gone"_s}, {u"gone.7z"_s, u"gone 2"_s}})});
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(none.failures.isEmpty());
    EXPECT_EQ(none.lines, QStringList{u"Extracted 0 archives"_s});
}

TEST_F(ArchiveStepsTest, AnEngineThatWritesNothingGivesNothingCameOut)
{
    // The content doesn't matter, since the engine below never opens it. The file only has to
    // exist, or the step would drop it as gone.
    temp.file(u"a.zip"_s, "not read");
    const Report report = run({extracting({{u"a.zip"_s, u"a"_s}})},
                              engine({archiveTask, [](const QUrl&, const QUrl& folder) -> std::optional<QString> {
                                          QDir().mkpath(folder.toLocalFile());
                                          // No value means no error. The step can't take that as
                                          // success and has to look into the folder, which here
                                          // exists but is empty.
                                          return std::nullopt;
                                      }}));
    EXPECT_EQ(report.failures, QStringList{u"a.zip: nothing came out of it."_s});
    EXPECT_EQ(report.lines, QStringList{u"Extracted 0 archives"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_TRUE(QFileInfo(temp / u"a"_s).isDir()) << "the engine's folder stays where it is";
}

TEST_F(ArchiveStepsTest, AMadeDestinationIsJournaledOnceFirstAndAnExistingOneNotAtAll)
{
    temp.file(u"src/x.txt"_s, "x");
    make(u"src"_s, u"/usr/bin/zip"_s, {u"-q"_s, temp / u"p.zip"_s, u"x.txt"_s});
    make(u"src"_s, u"/usr/bin/zip"_s, {u"-q"_s, temp / u"q.zip"_s, u"x.txt"_s});
    // Out and Out/Deep are both missing at first, but only the destination itself gets a journal
    // entry, ahead of the two folders unpacked into it.
    const Preview step =
        extracting({{u"p.zip"_s, u"Out/Deep/p"_s}, {u"q.zip"_s, u"Out/Deep/q"_s}}, u"Out/Deep"_s);
    EXPECT_EQ(run({step}).journal, (Journal{Entry::createdFolder(url(u"Out/Deep"_s)),
                                            Entry::copied(url(u"Out/Deep/p"_s)), Entry::copied(url(u"Out/Deep/q"_s))}));
    // The same preview again: Out/Deep exists now and isn't journaled, and the planned p and q are
    // taken, so the folders become "p 2" and "q 2".
    EXPECT_EQ(run({step}).journal,
              (Journal{Entry::copied(url(u"Out/Deep/p 2"_s)), Entry::copied(url(u"Out/Deep/q 2"_s))}));

    temp.file(u"Taken"_s, "a file");
    // A file stands where the destination should be. The step ends there with one failure, before
    // it announces or unpacks an archive, and hands on nothing.
    const Report refused = run({extracting({{u"p.zip"_s, u"Taken/p"_s}}, u"Taken"_s), showPrevious()});
    ASSERT_EQ(refused.failures.size(), 1);
    EXPECT_TRUE(refused.failures[0].startsWith(u"Couldn't create “Taken”: "_s)) << refused.failures[0].toStdString();
    EXPECT_EQ(refused.lines, QStringList{u"Showing 0 items"_s});
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(ArchiveStepsTest, AnArchiveWithAMemberOutsideItsFolderIsRefusedAndWritesNothing)
{
    temp.file(u"work/outside.txt"_s, "planted");
    // With -P bsdtar stores the member path as given, including the leading "..", so unpacking it
    // literally would write beside the target folder.
    make(u"work"_s, u"/usr/bin/bsdtar"_s, {u"-cPf"_s, temp / u"evil.tar"_s, u"../work/outside.txt"_s});
    // Removed before the tree is recorded, so the file would show up as a difference if the
    // extraction wrote it anywhere in the tree.
    QFile::remove(temp / u"work/outside.txt"_s);
    const QStringList before = test::tree(temp.path());
    const Report report = run({extracting({{u"evil.tar"_s, u"Unpacked/evil"_s}})});
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].startsWith(u"evil.tar: "_s)) << report.failures[0].toStdString();
    EXPECT_EQ(report.lines, QStringList{u"Extracted 0 archives"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    QStringList after = test::tree(temp.path());
    after.removeAll(u"Unpacked/"_s); // the parent the engine made for its destination
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace tarnwick::Agent
