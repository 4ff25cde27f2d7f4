/*
 * Runs the disk image step of an agent plan over real files in a temporary tree and checks the
 * image, the report, the journal and what is left behind. A case makes its input files, hands a
 * preview to the fixture's run(), then lists the image with bsdtar to see what was packed. Where
 * the command line or a failure matters, a shell script goes in as the engine: it logs its
 * arguments, then hands over to the real xorriso or ends in a chosen way. TMPDIR points into the
 * same tree, so leftover staging folders can be listed.
 */
#include "agent/run/DiskImageSteps.h"
#include "agent/run/FileStepFixture.h"
#include "platform/process/ProcessRunner.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class DiskImageStepsTest : public test::FileStepTest {
protected:
    void SetUp() override
    {
        // Staging folders go here, so a test sees that none stays behind.
        // Put back as it was, unset too: an empty TMPDIR left behind fails
        // the LibreOffice runs of later cases.
        environment.set("TMPDIR", QFile::encodeName(temp.folder(u"tmp"_s)));
    }

    // The preview carries no destination, so the place and name of the image follow from the
    // inputs alone.
    Preview imaging(const QStringList& inputs) { return preview(Tool::diskImage, Source::selection, urls(inputs)); }

    // Reads the image with bsdtar, so the tool that wrote it is not the one that vouches for it.
    // The root entry "." is dropped and the names are sorted, so expected lists have to be written
    // in sorted order.
    QStringList members(const QString& image)
    {
        const auto listed = ProcessRunner::run(u"/usr/bin/bsdtar"_s, {u"-tf"_s, temp / image}, {});
        EXPECT_EQ(listed.status, 0) << image.toStdString();
        QStringList names = QString::fromUtf8(listed.stdout).split(u'\n', Qt::SkipEmptyParts);
        names.removeAll(u"."_s);
        names.sort();
        return names;
    }
    QStringList staging() const { return QDir(temp / u"tmp"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    // A stand-in for xorriso: writes its arguments and the staging folder's
    // mode to "tool.log", then runs `body`.
    RunEngines fakeTool(const QString& body)
    {
        const QString path = temp / u"fake-xorriso"_s;
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The empty loop leaves the last argument, the path to be packed, in $last. Each argument
        // takes one log line and the mode follows, so ten arguments give eleven lines: index 9 is
        // the source and index 10 its mode.
        script.write(("#!/bin/sh\nfor last; do :; done\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(temp / u"tool.log"_s)
                      + "'\nstat -c %a \"$last\" >> '" + QFile::encodeName(temp / u"tool.log"_s) + "'\n" + body.toUtf8()
                      + "\n"));
        // Closed before it is run, because Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        ::chmod(QFile::encodeName(path).constData(), 0755);
        RunEngines engines;
        // The path is captured by value, since the engine is called after this function has
        // returned.
        engines.set(DiskImageEngine{[path](const DiskImage::Request& request) {
            return DiskImage::make(request, DiskImage::Format::compressed, path);
        }});
        return engines;
    }
    // Empty lines are skipped, so an index matches an argument only while no argument is empty or
    // holds a newline.
    QStringList toolLog() const
    {
        QFile log(temp / u"tool.log"_s);
        log.open(QIODevice::ReadOnly);
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    test::ScopedEnvironment environment;
};

TEST_F(DiskImageStepsTest, ALoneFolderIsPackedInPlaceNamedWithoutItsLastExtension)
{
    temp.file(u"A/Shots/one.jpg"_s, "1");
    // "Shots.final" loses ".final" and so asks for the same image name as "Shots".
    temp.file(u"A/Shots.final/two.jpg"_s, "2");
    const Report report = run({imaging({u"A/Shots"_s}), showPrevious()});
    EXPECT_EQ(progress, QStringList{u"Making “Shots.iso”…"_s});
    EXPECT_EQ(report.lines, (QStringList{u"Made the disk image “Shots.iso”"_s, u"Showing 1 item"_s}));
    EXPECT_EQ(report.journal, (Journal{Entry::copied(url(u"A/Shots.iso"_s))}));
    EXPECT_EQ(report.result, urls({u"A/Shots.iso"_s}));
    EXPECT_EQ(members(u"A/Shots.iso"_s), QStringList{u"one.jpg"_s});

    // The name is taken now: the next image is numbered, the first untouched.
    const QByteArray first = [&] {
        QFile image(temp / u"A/Shots.iso"_s);
        image.open(QIODevice::ReadOnly);
        return image.readAll();
    }();
    const Report final = run({imaging({u"A/Shots.final"_s})});
    // The progress text gives the name asked for, before numbering; the report line below gives
    // the name the image really got.
    EXPECT_EQ(progress, QStringList{u"Making “Shots.iso”…"_s});
    EXPECT_EQ(final.lines, QStringList{u"Made the disk image “Shots 2.iso”"_s});
    EXPECT_EQ(members(u"A/Shots 2.iso"_s), QStringList{u"two.jpg"_s});
    QFile image(temp / u"A/Shots.iso"_s);
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), first);
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(DiskImageStepsTest, ALoneFileIsImagedInPlaceWithNoStaging)
{
    temp.file(u"clip.mov"_s, "film");
    // exec passes the same arguments on to the real xorriso, so the log shows the command line and
    // the image can still be listed.
    const RunEngines engines = fakeTool(u"exec /usr/bin/xorriso \"$@\""_s);
    const Report report = run({imaging({u"clip.mov"_s})}, engines);
    EXPECT_EQ(report.lines, QStringList{u"Made the disk image “clip.iso”"_s});
    const QStringList log = toolLog();
    ASSERT_EQ(log.size(), 11);
    // The source in last place is clip.mov itself, not a folder under tmp, and the volume name
    // after -V is the file name without its extension.
    EXPECT_EQ(log.mid(0, 10), (QStringList{u"-as"_s, u"mkisofs"_s, u"-quiet"_s, u"-V"_s, u"clip"_s, u"-J"_s, u"-R"_s,
                                           u"-o"_s, temp / u"clip.iso"_s, temp / u"clip.mov"_s}));
    EXPECT_EQ(members(u"clip.iso"_s), QStringList{u"clip.mov"_s});
    EXPECT_TRUE(staging().isEmpty());
    EXPECT_TRUE(test::tree(temp.path()).contains(u"clip.mov=film"_s));
}

TEST_F(DiskImageStepsTest, SeveralItemsGoThroughAPrivateStagingFolderThatIsRemoved)
{
    temp.file(u"P/a.psd"_s, "a");
    temp.file(u"P/b.psd"_s, "b");
    const RunEngines engines = fakeTool(u"exec /usr/bin/xorriso \"$@\""_s);
    const Report report = run({imaging({u"P/a.psd"_s, u"P/b.psd"_s})}, engines);
    EXPECT_EQ(report.lines, QStringList{u"Made the disk image “P.iso”"_s});
    const QStringList log = toolLog();
    ASSERT_EQ(log.size(), 11);
    // The temporary path is escaped because it becomes part of a pattern. The folder that is
    // packed bears the image's name, P, and sits inside one whose last six characters vary.
    const QRegularExpression stagingName(
        u"^%1/tarnwick-dmg-[A-Za-z0-9]{6}/P$"_s.arg(QRegularExpression::escape(temp / u"tmp"_s)));
    EXPECT_TRUE(stagingName.match(log[9]).hasMatch()) << log[9].toStdString();
    // The mode is that of the inner folder P, the one handed to the tool: open to its owner only.
    EXPECT_EQ(log[10], u"700"_s);
    EXPECT_EQ(members(u"P/P.iso"_s), (QStringList{u"a.psd"_s, u"b.psd"_s}));
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(DiskImageStepsTest, SeveralItemsAreNamedAfterTheFirstItemsFolder)
{
    temp.file(u"Project/a.psd"_s, "a");
    temp.file(u"Project/b.psd"_s, "b");
    temp.file(u"Project/c.psd"_s, "c");
    temp.file(u"Other/Fonts/x.otf"_s, "x");
    const Report three = run({imaging({u"Project/a.psd"_s, u"Project/b.psd"_s, u"Project/c.psd"_s})});
    EXPECT_EQ(progress, QStringList{u"Making “Project.iso”…"_s});
    EXPECT_EQ(three.result, urls({u"Project/Project.iso"_s}));
    EXPECT_EQ(members(u"Project/Project.iso"_s), (QStringList{u"a.psd"_s, u"b.psd"_s, u"c.psd"_s}));

    // The first item is now the folder Project, which lies directly in the temporary tree, so the
    // image is named after the tree's own folder.
    const Report two = run({imaging({u"Project"_s, u"Other/Fonts"_s})});
    EXPECT_EQ(two.lines, QStringList{u"Made the disk image “%1.iso”"_s.arg(QDir(temp.path()).dirName())});
    const QString image = QDir(temp.path()).dirName() + u".iso"_s;
    // Checked with contains, not as an exact list: Project also holds the Project.iso of the first
    // run, and folders are listed as well.
    EXPECT_TRUE(members(image).contains(u"Project/a.psd"_s));
    EXPECT_TRUE(members(image).contains(u"Fonts/x.otf"_s));
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(DiskImageStepsTest, SameNamedItemsFailOnTheSecondCopyAndLeaveNoStaging)
{
    temp.file(u"One/shot.png"_s, "1");
    temp.file(u"Two/shot.png"_s, "2");
    // Both files would take the path shot.png in one staging folder.
    const Report report = run({imaging({u"One/shot.png"_s, u"Two/shot.png"_s}), showPrevious()});
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_EQ(report.lines, QStringList{u"Showing 0 items"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_TRUE(staging().isEmpty());
    // The image would have been One/One.iso, after the first item's folder; the exact listing
    // shows that it is not there.
    EXPECT_EQ(test::tree(temp / u"One"_s), QStringList{u"shot.png=1"_s});
}

TEST_F(DiskImageStepsTest, AFailingToolIsItsSentenceAndLeavesNothingOfItsOwn)
{
    temp.file(u"Shots/a.jpg"_s, "a");
    // In a body, $9 is the argument after -o, the image path. The first row fails with a message
    // and a partial image, the second fails without a word, so the tool's file name fills the
    // sentence, and the third exits with 0 but makes no image, which counts as a failure too.
    const struct {
        QString body;
        QString failure;
    } table[] = {
        {u"echo 'xorriso : FAILURE : no space' >&2; echo partial > \"$9\"; exit 1"_s,
         u"xorriso : FAILURE : no space"_s},
        {u"exit 1"_s, u"fake-xorriso failed"_s},
        {u"exit 0"_s, u"The disk image didn't appear."_s},
    };
    for (const auto& row : table) {
        // fakeTool writes the same script anew for each row, while the Shots folder is shared by
        // the three.
        const Report report = run({imaging({u"Shots"_s}), showPrevious()}, fakeTool(row.body));
        EXPECT_EQ(report.failures, QStringList{row.failure}) << row.body.toStdString();
        EXPECT_EQ(report.lines, QStringList{u"Showing 0 items"_s});
        EXPECT_TRUE(report.journal.isEmpty());
        EXPECT_FALSE(QFile::exists(temp / u"Shots.iso"_s)) << row.body.toStdString();
    }
}

// The tool may fail after someone else took the name: only the file the
// task made, by device and inode, is ever removed.
TEST_F(DiskImageStepsTest, AFileThatReplacedTheImageIsNeverRemoved)
{
    temp.file(u"Shots/a.jpg"_s, "a");
    // mv puts a different file, with its own inode, at the image path. A redirect straight to $9
    // would write into a file already there and keep its inode.
    const Report report =
        run({imaging({u"Shots"_s})}, fakeTool(u"echo mine > \"$9.new\"; mv \"$9.new\" \"$9\"; echo busy >&2; exit 1"_s));
    EXPECT_EQ(report.failures, QStringList{u"busy"_s});
    QFile image(temp / u"Shots.iso"_s);
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), "mine\n");
}

} // namespace
} // namespace tarnwick::Agent
