#include "agent/run/FileStepFixture.h"
#include "agent/run/UndoJournal.h"
#include "fonts/library/FontLibrary.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/XdgFolders.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// What the file steps journal is what undo of the last command needs:
// after undoing a run of every file step, the tree is as it was.
class FileStepsUndoTest : public test::FileStepTest {
protected:
    test::TempHome home;
    FontLibrary fonts{XdgFolders::dataHome() + u"/Tarnwick/fonts.json"_s, FontRegistration::standard()};
};

TEST_F(FileStepsUndoTest, UndoingARunOfEveryFileStepLeavesTheTreeAsItWas)
{
    temp.file(u"a.psd"_s, "a");
    temp.file(u"b.psd"_s, "b");
    temp.file(u"c.psd"_s, "c");
    temp.file(u"Backup/a.psd"_s, "an older a");
    temp.file(u"src/x.txt"_s, "x");
    ProcessRunner::Options inSource;
    inSource.directory = temp / u"src"_s;
    ASSERT_EQ(ProcessRunner::run(u"/usr/bin/zip"_s, {u"-q"_s, temp / u"z.zip"_s, u"x.txt"_s}, inSource).status, 0);
    const QStringList before = test::tree(temp.path());

    Preview rename = preview(Tool::rename, Source::previous);
    rename.step.newName = u"Shot {n}"_s;
    Preview extract = preview(Tool::extract, Source::selection);
    extract.unpacks = {{url(u"z.zip"_s), url(u"z"_s)}};
    const Report report = run({
        preview(Tool::move, Source::selection, urls({u"a.psd"_s, u"b.psd"_s}), url(u"Out/New"_s)),
        rename,
        preview(Tool::copy, Source::previous, {}, url(u"Backup"_s)),
        preview(Tool::archive, Source::previous),
        preview(Tool::trash, Source::selection, urls({u"c.psd"_s})),
        extract,
    });
    ASSERT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
    ASSERT_EQ(report.lines, (QStringList{u"Moved 2 items to “New”"_s, u"Renamed 2 items"_s,
                                         u"Copied 2 items to “Backup”"_s, u"Packed 2 items into “Archive.zip”"_s,
                                         u"Moved 1 item to the Trash"_s, u"Extracted 1 archive"_s}));

    const QStringList kept = test::runTask(undoJournal(report.journal, fonts));
    EXPECT_TRUE(kept.isEmpty()) << kept.join(u'\n').toStdString();
    QStringList after = test::tree(temp.path());
    // Only a made destination is journaled, not the parents made for it:
    // the emptied Out stays.
    after.removeAll(u"Out/"_s);
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace tarnwick::Agent
