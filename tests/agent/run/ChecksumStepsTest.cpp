/*
 * Hashes small files with known digests and checks the report lines, the failures and the text
 * left on the clipboard. The constructor puts a marker on the clipboard, so a case can tell a step
 * that wrote there from one that left it alone. The step hands on all its inputs, including those
 * it couldn't read, and never touches the journal in the case that checks it.
 */
#include "agent/run/ChecksumSteps.h"
#include "agent/run/FileStepFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The digest of the three bytes "abc", the content most cases write.
const QString kAbc256 = u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s;
// The digest of no bytes at all, for a file that exists but is empty.
const QString kEmpty256 = u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s;

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

class ChecksumStepsTest : public test::FileStepTest {
protected:
    // The clipboard belongs to the whole process, so without this a case would find the text that
    // an earlier one left there.
    ChecksumStepsTest() { QGuiApplication::clipboard()->setText(u"before"_s); }

    Preview hashing(const QStringList& inputs, const QString& format = {})
    {
        Preview made = preview(Tool::checksum, Source::selection, urls(inputs));
        made.step.options.format = format;
        return made;
    }
};

TEST_F(ChecksumStepsTest, NoTargetsChangeNothingAndHandOnAnEmptyList)
{
    const Report report = run({hashing({}), showPrevious()});
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(report.lines, QStringList{u"Showing 0 items"_s});
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(clipboardText(), u"before"_s);
}

TEST_F(ChecksumStepsTest, OnlyTheExactRawValueNamesTheAlgorithm)
{
    temp.file(u"a b.txt"_s, "abc");
    // Matching is by exact spelling: "md5" selects MD5, while "MD5" and "sha-256" are not
    // recognised and give SHA-256.
    const struct {
        QString format;
        QString title;
        QString digest;
    } table[] = {
        {u""_s, u"SHA-256"_s, kAbc256},
        {u"MD5"_s, u"SHA-256"_s, kAbc256},
        {u"sha-256"_s, u"SHA-256"_s, kAbc256},
        {u"md5"_s, u"MD5"_s, u"900150983cd24fb0d6963f7d28e17f72"_s},
        {u"md2"_s, u"MD2"_s, u"da853b0d3f88d99b30283a69e6ded6bb"_s},
        {u"md4"_s, u"MD4"_s, u"a448017aaf21d8525fc10ae87aa6729d"_s},
    };
    for (const auto& row : table) {
        const Report report = run({hashing({u"a b.txt"_s}, row.format)});
        EXPECT_EQ(progress, QStringList{row.title + u" 1 of 1: a b.txt"_s}) << row.format.toStdString();
        // Digest and name are separated by two spaces. The title line belongs to the report alone
        // and isn't copied.
        EXPECT_EQ(report.lines, (QStringList{row.title + u" — copied to the clipboard:"_s, row.digest + u"  a b.txt"_s}));
        // One file: a single line without a line feed.
        EXPECT_EQ(clipboardText(), row.digest + u"  a b.txt"_s);
    }
}

TEST_F(ChecksumStepsTest, AFileThatCannotBeReadIsOneFailureAndTheOthersAreListed)
{
    temp.file(u"One/shot.png"_s, "abc");
    temp.file(u"Two/shot.png"_s, "");
    // Opening a named pipe for reading waits until something writes to it, so the step has to tell
    // by the file's type and refuse it before it reads.
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / u"pipe"_s).constData(), 0644), 0);
    // A link is hashed through to its target but listed under its own name, so it repeats the
    // digest of One/shot.png.
    ASSERT_TRUE(QFile::link(temp / u"One/shot.png"_s, temp / u"link.png"_s));
    // Four inputs give three digests and one failure, and the show still counts 4. Both files
    // called shot.png are listed by name alone, without their folders.
    const Report report =
        run({hashing({u"One/shot.png"_s, u"pipe"_s, u"Two/shot.png"_s, u"link.png"_s}), showPrevious()});
    EXPECT_EQ(progress, (QStringList{u"SHA-256 1 of 4: shot.png"_s, u"SHA-256 2 of 4: pipe"_s,
                                     u"SHA-256 3 of 4: shot.png"_s, u"SHA-256 4 of 4: link.png"_s}));
    EXPECT_EQ(report.failures, QStringList{u"pipe: It isn't an ordinary file."_s});
    const QStringList lines{kAbc256 + u"  shot.png"_s, kEmpty256 + u"  shot.png"_s, kAbc256 + u"  link.png"_s};
    EXPECT_EQ(report.lines, QStringList{u"SHA-256 — copied to the clipboard:"_s} + lines + QStringList{u"Showing 4 items"_s});
    // Joined with line feeds between the entries and none after the last.
    EXPECT_EQ(clipboardText(), lines.join(u'\n'));
    EXPECT_EQ(report.result, urls({u"One/shot.png"_s, u"pipe"_s, u"Two/shot.png"_s, u"link.png"_s}));
    EXPECT_TRUE(report.journal.isEmpty());
}

TEST_F(ChecksumStepsTest, WhenEveryFileFailsTheClipboardKeepsWhatItHeld)
{
    temp.folder(u"Folder"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / u"pipe"_s).constData(), 0644), 0);
    // With no digest at all the step adds no line, not even the title, and doesn't write an empty
    // text over the clipboard. Both inputs are still the result.
    const Report report = run({hashing({u"Folder"_s, u"pipe"_s})});
    EXPECT_EQ(report.failures,
              (QStringList{u"Folder: It's a folder, not a file."_s, u"pipe: It isn't an ordinary file."_s}));
    EXPECT_TRUE(report.lines.isEmpty());
    EXPECT_EQ(clipboardText(), u"before"_s);
    EXPECT_EQ(report.result, urls({u"Folder"_s, u"pipe"_s}));
}

} // namespace
} // namespace tarnwick::Agent
