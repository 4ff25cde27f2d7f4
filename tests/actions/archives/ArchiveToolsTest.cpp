/*
 * Runs small shell scripts and the real bsdtar through `run` and `tar`, and checks the text they
 * return or the ArchiveError they throw. `script` writes a stand-alone tool, and `failureOf` turns
 * a throw into a value the tests can inspect. The later tests change PATH or LC_ALL for the whole
 * process, so each puts the variable back before the next test relies on it.
 */
#include "actions/archives/ArchiveTools.h"

#include "actions/archives/ArchiveEngines.h"
#include "actions/archives/ArchiveError.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/AppFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnwick::test {
namespace {

using namespace Archive;

// Writes an executable shell script.
QString script(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    // Without the execute bit the system would refuse to start the file.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The failure `work` throws, which must be an ArchiveError.
template <typename Work>
std::optional<ArchiveError> failureOf(Work work)
{
    // Only ArchiveError is caught here; an exception of another type passes through and fails the
    // test.
    try {
        work();
    } catch (const ArchiveError& error) {
        return error;
    }
    return std::nullopt;
}

using ArchiveToolsTest = TempHomeTest;

TEST_F(ArchiveToolsTest, ARunReturnsEveryByteOfOutputInItsFolderWithNoInput)
{
    const QString tool = script(temp / "tool", "pwd; cat; head -c 3000000 /dev/zero | tr '\\0' x");
    const QString output = run(tool, {}, temp.path());
    // The expected size is the folder's path, one newline from pwd and 3000000 bytes from head.
    // The `cat` between them adds nothing, since its input is empty.
    ASSERT_EQ(output.size(), temp.path().size() + 1 + 3000000);
    EXPECT_TRUE(output.startsWith(temp.path() + "\nxxx"));   // cat met end-of-input at once
    EXPECT_EQ(output.sliced(temp.path().size() + 1).count(u'x'), 3000000); // the folder's name may hold an x
}

TEST_F(ArchiveToolsTest, AFailedRunSaysWhatTheToolSaidOrThatItFailed)
{
    const struct {
        const char* body;
        QString message;
    } cases[] = {
        {"echo partial; exit 1", "quiet-tool failed"},
        {"echo '  disk is full  ' >&2; exit 2", "disk is full"},
        {"echo \"$1\" >&2; exit 1", "-p"},   // arguments pass as they are
    };
    // Each case rewrites the script at this one path, so a message made without error text names
    // quiet-tool. In the first case "partial" goes to standard output and must not become the
    // message; in the second the blanks around the text are trimmed.
    const QString tool = temp / "quiet-tool";
    for (const auto& item : cases) {
        script(tool, item.body);
        const std::optional<ArchiveError> error = failureOf([&] { run(tool, {"-p"}); });
        ASSERT_TRUE(error) << item.body;
        EXPECT_EQ(error->kind(), ArchiveError::Kind::toolFailed);
        EXPECT_EQ(error->message(), item.message) << item.body;
    }

    // A tool that cannot even start reports the same kind of error as one that exits with a
    // failure.
    const std::optional<ArchiveError> missing = failureOf([&] { run(temp / "no-such-tool", {}); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), ArchiveError::Kind::toolFailed);
    EXPECT_TRUE(missing->message().contains("no-such-tool")) << missing->message().toStdString();
}

TEST_F(ArchiveToolsTest, TarFailsWithItsOwnMessage)
{
    const std::optional<ArchiveError> error = failureOf([&] { tar({"-tvf", temp / "missing.tar"}); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().startsWith("bsdtar:")) << error->message().toStdString();
    EXPECT_TRUE(error->message().contains("missing.tar")) << error->message().toStdString();
}

// Restores PATH when it ends.
class PathRemoved {
public:
    PathRemoved() : saved_(qgetenv("PATH")) { qunsetenv("PATH"); }
    ~PathRemoved() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

TEST_F(ArchiveToolsTest, TarFindsACompressorInASearchFolderWithoutAPathOfItsOwn)
{
    temp.file("docs/readme.txt", "hello");
    // The tar is not compressed, so a decompressor that only copies its input with `cat` hands
    // bsdtar a valid archive.
    ASSERT_EQ(ProcessRunner::run("/usr/bin/bsdtar", {"-cf", temp / "plain.tar", "-C", temp.path(), "docs"}).status, 0);
    // A decompressor only the program's own tool folder holds; it finds `cat`
    // through the PATH tar hands on.
    script(AppFolders::applicationDataPath() + "/bin/tarnwick-unpack", "exec cat");

    // PATH goes away only after the setup is done, and the destructor brings it back even if `tar`
    // throws.
    PathRemoved noPath;
    const QString listing = tar({"-tf", temp / "plain.tar", "--use-compress-program", "tarnwick-unpack"});
    EXPECT_EQ(listing, "docs/\ndocs/readme.txt\n");
}

// A tar that records its names as UTF-8 lists whatever locale the program
// itself runs in; under plain C bsdtar would refuse it.
TEST_F(ArchiveToolsTest, TarReadsUtf8NamesInAnyLocale)
{
    temp.file("docs/caf\u00e9.txt");
    ProcessRunner::Options utf8;
    utf8.environment = QProcessEnvironment::systemEnvironment();
    // bsdtar needs a UTF-8 locale here to turn the file's name into the UTF-8 record of the pax
    // format. The setting reaches this one run and leaves the test's own environment alone.
    utf8.environment->insert("LC_ALL", "C.UTF-8");
    ASSERT_EQ(ProcessRunner::run("/usr/bin/bsdtar", {"--format=pax", "-cf", temp / "docs.tar", "-C", temp.path(), "docs"}, utf8).status, 0);
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    const QString listing = tar({"-tf", temp / "docs.tar"});
    // LC_ALL is put back before the comparison, so the check itself no longer runs under the
    // changed setting.
    qputenv("LC_ALL", saved);
    EXPECT_EQ(listing, "docs/\ndocs/caf\u00e9.txt\n");
}

} // namespace
} // namespace tarnwick::test
