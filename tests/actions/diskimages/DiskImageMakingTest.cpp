/*
 * Checks the making of disk images with xorriso. A request names the sources, the volume and the
 * output folder; make returns the URL of the image it wrote, and the tests read members and label
 * back from that image with the real tool. A lone source is imaged in place, while several are
 * first copied to a staging folder under TMPDIR. Scripts take the tool's place where a failure, or
 * a tool that must not run, is needed. After success and failure alike, the staging folder has to
 * be gone and no partial image may remain.
 */
#include "actions/diskimages/DiskImageMaking.h"

#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/FolderTree.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Format = DiskImage::Format;

class DiskImageMakingTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // Staging folders go here, so a test sees that none stays behind.
        environment.set("TMPDIR", QFile::encodeName(temp.folder(u"tmp"_s)));
        temp.folder(u"out"_s);
    }

    QUrl out() const { return fileURL(temp / u"out"_s); }
    QList<QUrl> urls(const QStringList& relative) const
    {
        QList<QUrl> made;
        for (const QString& path : relative)
            made.append(fileURL(temp / path));
        return made;
    }
    QStringList staging() const { return QDir(temp / u"tmp"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    // Sorted by name so that whole lists can be compared; "Holiday 2.iso" comes before
    // "Holiday.iso" because a space sorts before a dot.
    QStringList written() const { return QDir(temp / u"out"_s).entryList(QDir::Files, QDir::Name); }

    // The image's members and volume label, as xorriso reads them back.
    static QStringList members(const QUrl& image)
    {
        // Asks for files only, so folders show up just as part of a file's path and an empty one
        // doesn't show at all.
        const auto listed = ProcessRunner::run(u"/usr/bin/xorriso"_s,
                                               {u"-indev"_s, localPath(image), u"-find"_s, u"/"_s, u"-type"_s, u"f"_s},
                                               {});
        EXPECT_EQ(listed.status, 0) << listed.errorText().toStdString();
        QStringList names;
        for (const QString& line : QString::fromUtf8(listed.stdout).split(u'\n', Qt::SkipEmptyParts))
            names.append(line.mid(1, line.size() - 2)); // xorriso quotes each path
        names.sort();
        return names;
    }
    static QString label(const QUrl& image)
    {
        const auto shown = ProcessRunner::run(u"/usr/bin/xorriso"_s, {u"-indev"_s, localPath(image), u"-pvd_info"_s}, {});
        // Both outputs are searched, so it doesn't matter which of them carries the label.
        for (const QString& line : QString::fromUtf8(shown.stdout + shown.stderr).split(u'\n')) {
            if (line.startsWith(u"Volume Id"_s))
                return line.section(u':', 1).trimmed();
        }
        // Without a label line the result is empty, which fails the comparison with the expected
        // name.
        return {};
    }

    // A stand-in for xorriso named like it, running `body`.
    QString fakeTool(const QString& body) const
    {
        // Written as a plain file first; it can't be started until the mode below makes it
        // executable.
        const QString path = temp.file(u"bin/xorriso"_s, "#!/bin/sh\n" + body.toUtf8() + "\n");
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }

    test::ScopedEnvironment environment;
};

TEST_F(DiskImageMakingTest, ALoneFileIsImagedInPlaceAndNeverOverwritesAnImage)
{
    temp.file(u"Holiday.mov"_s, "film");
    const DiskImage::Request request{urls({u"Holiday.mov"_s}), u"Holiday"_s, out()};
    // The same request is made three times. Both formats end in .iso, so they compete for one
    // name, and each later image takes the next free number: Holiday, Holiday 2, Holiday 3.
    EXPECT_EQ(DiskImage::make(request, Format::compressed), fileURL(temp / u"out/Holiday.iso"_s));
    EXPECT_EQ(members(fileURL(temp / u"out/Holiday.iso"_s)), QStringList{u"/Holiday.mov"_s});
    EXPECT_EQ(label(fileURL(temp / u"out/Holiday.iso"_s)), u"Holiday"_s);
    EXPECT_EQ(DiskImage::make(request, Format::readOnly), fileURL(temp / u"out/Holiday 2.iso"_s));
    EXPECT_EQ(DiskImage::make(request, Format::compressed), fileURL(temp / u"out/Holiday 3.iso"_s));
    EXPECT_EQ(written(), (QStringList{u"Holiday 2.iso"_s, u"Holiday 3.iso"_s, u"Holiday.iso"_s}));
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(DiskImageMakingTest, ALoneFolderIsImagedInPlaceWithItsContentsAtTheTop)
{
    temp.file(u"Project X/plan.txt"_s, "p");
    temp.file(u"Project X/art/logo.png"_s, "l");
    const QUrl image =
        DiskImage::make({urls({u"Project X"_s}), u"Project X"_s, out()}, Format::compressed);
    // The folder's own name is not a level in the image: plan.txt is at the top. Among several
    // sources, as in the next test, the folder keeps its name.
    EXPECT_EQ(members(image), (QStringList{u"/art/logo.png"_s, u"/plan.txt"_s}));
    EXPECT_TRUE(staging().isEmpty());
}

TEST_F(DiskImageMakingTest, SeveralSourcesAreStagedUnderTheNameAndTheStagingGoesAlsoOnFailure)
{
    temp.file(u"Holiday.mov"_s, "film");
    temp.file(u"backup.tar.gz"_s, "tar");
    temp.file(u"Project X/plan.txt"_s, "p");
    const QList<QUrl> three = urls({u"Holiday.mov"_s, u"backup.tar.gz"_s, u"Project X"_s});
    const QUrl image = DiskImage::make({three, u"Archive"_s, out()}, Format::compressed);
    EXPECT_EQ(image, fileURL(temp / u"out/Archive.iso"_s));
    // Capitals sort before small letters, so "Project X" comes before "backup.tar.gz".
    EXPECT_EQ(members(image), (QStringList{u"/Holiday.mov"_s, u"/Project X/plan.txt"_s, u"/backup.tar.gz"_s}));
    EXPECT_EQ(label(image), u"Archive"_s);
    EXPECT_TRUE(staging().isEmpty());

    // The fake sees the staging folder, then fails with an empty error output.
    const QString tool = fakeTool(u"for last; do :; done; ls \"$last\" > '%1'; exit 3"_s.arg(temp / u"seen"_s));
    // The script's loop leaves the last argument in `last`, so it relies on make passing the
    // staging folder last. It lists that folder into "seen", which lies outside the staging and
    // can still be read once that is removed.
    try {
        DiskImage::make({three, u"Archive"_s, out()}, Format::compressed, tool);
        // Reached only if make didn't throw; without it, a missing failure would let the test
        // pass.
        ADD_FAILURE() << "no failure";
    } catch (const Error& failure) {
        // The tool said nothing, so the message falls back to its name instead of being empty.
        EXPECT_EQ(failure.message(), u"xorriso failed"_s);
    }
    QFile seen(temp / u"seen"_s);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    // Each source lies at the top of the staging folder under its own name, the folder as a
    // folder.
    EXPECT_EQ(seen.readAll(), "Holiday.mov\nProject X\nbackup.tar.gz\n");
    EXPECT_TRUE(staging().isEmpty());
    // The image from the first, successful call is still there, and the failed call has added no
    // "Archive 2.iso".
    EXPECT_EQ(written(), QStringList{u"Archive.iso"_s});
}

TEST_F(DiskImageMakingTest, SameNamedSourcesFailOnTheSecondCopyAndLeaveNoStaging)
{
    temp.file(u"One/shot.png"_s, "1");
    temp.file(u"Two/shot.png"_s, "2");
    // Both sources would be staged as shot.png. That has to be an error, since otherwise one
    // picture would silently replace the other.
    EXPECT_THROW(DiskImage::make({urls({u"One/shot.png"_s, u"Two/shot.png"_s}), u"Archive"_s, out()}, Format::compressed),
                 Error);
    EXPECT_TRUE(staging().isEmpty());
    EXPECT_TRUE(written().isEmpty());
    // The failed copy and the cleanup must leave the original with its content.
    EXPECT_EQ(test::tree(temp / u"One"_s), QStringList{u"shot.png=1"_s});
}

// Nothing may be written outside the folder, and the staging removal must
// never reach beyond its container; formats this computer cannot write
// fail before anything is copied.
TEST_F(DiskImageMakingTest, BadNamesAndReadWriteFormatsAreRefusedBeforeAnythingIsCopied)
{
    temp.file(u"a.txt"_s, "a");
    temp.file(u"b.txt"_s, "b");
    // Leaves a file named "ran" as its trace, so the absence of that file shows that the tool was
    // never started.
    const QString tool = fakeTool(u"touch '%1'"_s.arg(temp / u"ran"_s));
    // The first three rows fail on the name, the last two on the format although their name is
    // good. Two sources are used because a lone one would need no staging.
    const struct {
        QString name;
        Format format;
        QString failure;
    } table[] = {
        {u"../x"_s, Format::compressed, u"“../x” can't be a file name: it holds “/”"_s},
        {u"."_s, Format::compressed, u"“.” can't be a file name: it is “.” or “..”"_s},
        {u".."_s, Format::readOnly, u"“..” can't be a file name: it is “.” or “..”"_s},
        {u"Archive"_s, Format::readWrite, u"Read-write disk images can't be made on this computer."_s},
        {u"Archive"_s, Format::sparse, u"Read-write disk images can't be made on this computer."_s},
    };
    for (const auto& row : table) {
        try {
            DiskImage::make({urls({u"a.txt"_s, u"b.txt"_s}), row.name, out()}, row.format, tool);
            ADD_FAILURE() << row.name.toStdString();
        } catch (const Error& failure) {
            EXPECT_EQ(failure.message(), row.failure);
        }
        EXPECT_TRUE(staging().isEmpty()) << row.name.toStdString();
        EXPECT_FALSE(QFile::exists(temp / u"ran"_s)) << row.name.toStdString();
    }
    EXPECT_TRUE(written().isEmpty());
    // From the folder out, "../x" would lead one level up, to exactly this path.
    EXPECT_FALSE(QFile::exists(temp / u"x.iso"_s));
}

TEST_F(DiskImageMakingTest, AToolThatFailsLeavesNoImageAndSaysItsErrorOutput)
{
    temp.file(u"Holiday.mov"_s, "film");
    // The script takes its ninth argument as the image path, so it depends on the order of the
    // arguments make passes. It writes a partial image before failing, which gives make something
    // to clear away.
    const QString tool = fakeTool(u"echo partial > \"$9\"; echo '  xorriso : FAILURE : no space  ' >&2; exit 1"_s);
    try {
        DiskImage::make({urls({u"Holiday.mov"_s}), u"Holiday"_s, out()}, Format::compressed, tool);
        ADD_FAILURE() << "no failure";
    } catch (const Error& failure) {
        // The spaces around the tool's error output are trimmed, those inside it are kept.
        EXPECT_EQ(failure.message(), u"xorriso : FAILURE : no space"_s);
    }
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(DiskImageMakingTest, TheDefaultNameIsTheLoneSourceLessItsLastExtensionElseArchive)
{
    // None of these sources is created, so the name has to come from the paths alone. Just the
    // last extension goes: backup.tar.gz gives backup.tar. With no source, or with several, there
    // is no single name to take, and the result is Archive.
    const struct {
        QStringList sources;
        QString name;
    } table[] = {
        {{u"Holiday.mov"_s}, u"Holiday"_s},
        {{u"backup.tar.gz"_s}, u"backup.tar"_s},
        {{u"Project X"_s}, u"Project X"_s},
        {{}, u"Archive"_s},
        {{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}, u"Archive"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(DiskImage::defaultName(urls(row.sources)), row.name);
}

} // namespace
} // namespace tarnwick
