#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveListing.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/ArchiveEntryPrinting.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

using namespace Archive;

// Archives of one folder made with the real tools: bsdtar, zip and 7z. What
// goes to bsdtar is read in-process, so every name, link, size and time here
// is the member's own, however a listing would print it.
class LibarchiveListingTest : public TempFolderTest {
protected:
    // Runs a tool in the temporary folder.
    void make(const QString& tool, const QStringList& arguments)
    {
        const ProcessRunner::Result result = ProcessRunner::run(tool, arguments, {.directory = temp.path()});
        ASSERT_EQ(result.status, 0) << result.errorText().toStdString();
    }

    void touch(const QString& path, qint64 seconds)
    {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(temp / path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

    QUrl url(const QString& name) const { return fileURL(temp / name); }

    // The member at `bytes` of a listing; fails the test when there is none.
    static Entry member(const QList<Entry>& listed, const QByteArray& bytes, const char* archive)
    {
        const auto found = std::find_if(listed.cbegin(), listed.cend(),
                                        [&](const Entry& entry) { return nativePath(entry.path) == bytes; });
        if (found == listed.cend()) {
            ADD_FAILURE() << archive << " has no member " << bytes.toStdString();
            return {};
        }
        return *found;
    }
};

// A link named "a -> b", a file named "x -> y" and a hard link: bsdtar's
// verbose listing prints the first as "a -> b -> a.txt" and the hard link
// as "hard link to docs/a.txt".
TEST_F(LibarchiveListingTest, LinksAndHardLinksKeepTheirNames)
{
    temp.file("docs/a.txt", "hello\n");
    temp.file("docs/x -> y", "plain\n");
    ASSERT_TRUE(QFile::link("a.txt", temp / "docs/a -> b"));
    ASSERT_EQ(::link(nativePath(temp / "docs/a.txt").constData(), nativePath(temp / "docs/hard").constData()), 0);
    make("/usr/bin/bsdtar", {"-cf", "docs.tar", "docs"});
    make("/usr/bin/zip", {"-q", "-r", "-y", "docs.zip", "docs"});
    make("/usr/bin/7z", {"a", "-bd", "-snl", "docs.7z", "docs"});

    for (const char* archive : {"docs.tar", "docs.zip", "docs.7z"}) {
        const QList<Entry> listed = entries(url(archive));
        EXPECT_EQ(listed.size(), 5) << archive;
        const Entry link = member(listed, "docs/a -> b", archive);
        EXPECT_TRUE(link.isLink) << archive;
        EXPECT_EQ(link.linkTarget, QStringLiteral("a.txt")) << archive;
        const Entry named = member(listed, "docs/x -> y", archive);
        EXPECT_FALSE(named.isLink) << archive;
        EXPECT_EQ(named.size, 6) << archive;
        // tar records the second of the two names as a hard link to the
        // first, with no size: it weighs what its target does.
        for (const QByteArray& name : {QByteArray("docs/a.txt"), QByteArray("docs/hard")}) {
            const Entry hard = member(listed, name, archive);
            EXPECT_FALSE(hard.isLink) << archive;
            EXPECT_EQ(hard.linkTarget, std::nullopt) << archive;
            EXPECT_EQ(hard.size, 6) << archive << " " << name.toStdString();
        }
        EXPECT_TRUE(member(listed, "docs", archive).isDirectory) << archive;
    }

    // The browser shows the link under its whole name.
    const QList<FileItem> shown = ArchiveBrowser::items(url("docs.7z/docs"));
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const FileItem& item) { return item.name == u"a -> b"; }));
}

// Names are bytes: not UTF-8, a character beyond the BMP beside a byte that
// is not UTF-8, control characters, a backslash before digits. bsdtar's
// listing escapes most of these.
TEST_F(LibarchiveListingTest, NamesComeBackAsTheirBytes)
{
    const ByteFiles files(temp.path());
    const QList<QByteArray> names{
        "caf\xe9.txt",   "\xf0\x9f\x98\x80\xe9.txt", "new\nline.txt",
        "tab\there.txt", "Gr\xc3\xbc\xc3\x9f" "e.txt",   "back\\351slash.txt",
    };
    QStringList arguments;
    for (const QByteArray& name : names) {
        files.write(name, "x");
        arguments.append(pathText(name));
    }
    make("/usr/bin/bsdtar", QStringList{"-cf", "names.tar"} + arguments);
    // libarchive, like bsdtar extracting it, reads a backslash in a ZIP
    // name as a folder separator: the last name goes to the tar alone.
    make("/usr/bin/zip", QStringList{"-q", "names.zip"} + arguments.mid(0, names.size() - 1));

    const struct {
        const char* archive;
        qsizetype names;
    } cases[] = {{"names.tar", names.size()}, {"names.zip", names.size() - 1}};
    for (const auto& item : cases) {
        const QList<Entry> listed = entries(url(item.archive));
        EXPECT_EQ(listed.size(), item.names) << item.archive;
        for (const QByteArray& name : names.first(item.names))
            EXPECT_EQ(member(listed, name, item.archive).size, 1) << item.archive << " " << name.toStdString();
    }
}

// Names recorded as UTF-8 read the same whatever the locale of the thread
// that lists them.
TEST_F(LibarchiveListingTest, Utf8NamesReadTheSameUnderTheCLocale)
{
    const QByteArray name = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x98\x83.txt";
    temp.file(pathText(name), "x");
    make("/usr/bin/bsdtar", {"-cf", "names.tar", "--format", "pax", pathText(name)});
    const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    ASSERT_NE(plain, locale_t(nullptr));
    const locale_t previous = ::uselocale(plain);
    const QList<Entry> listed = entries(url("names.tar"));
    ::uselocale(previous);
    ::freelocale(plain);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(nativePath(listed[0].path), name);
}

// The recorded size, however big (a sparse file of 5 GiB), and the recorded
// time to the second, old, recent or ahead of now; a device member too.
TEST_F(LibarchiveListingTest, SizesAndTimesAreTheRecordedOnes)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const struct {
        const char* name;
        qint64 seconds;
    } dated[] = {
        {"old.txt", QDateTime(QDate(2021, 3, 1), QTime(12, 34, 57)).toSecsSinceEpoch()},
        {"recent.txt", now - 2 * 86400 + 37},
        {"ahead.txt", now + 400 * 86400 + 11},
    };
    QStringList names;
    for (const auto& item : dated) {
        temp.file(item.name, "dated\n");
        touch(item.name, item.seconds);
        names.append(item.name);
    }
    make("/usr/bin/bsdtar", QStringList{"-cf", "dated.tar"} + names);
    make("/usr/bin/zip", QStringList{"-q", "dated.zip"} + names);
    make("/usr/bin/7z", QStringList{"a", "-bd", "dated.7z"} + names);
    for (const char* archive : {"dated.tar", "dated.zip", "dated.7z"}) {
        const QList<Entry> listed = entries(url(archive));
        for (const auto& item : dated) {
            const Entry found = member(listed, item.name, archive);
            EXPECT_EQ(found.size, 6) << archive;
            ASSERT_TRUE(found.date) << archive << " " << item.name;
            EXPECT_EQ(found.date->toMSecsSinceEpoch(), item.seconds * 1000) << archive << " " << item.name;
        }
    }

    constexpr qint64 kBig = 5LL << 30;
    const QString big = temp.file("big.bin");
    ASSERT_EQ(::truncate(nativePath(big).constData(), kBig), 0);
    make("/usr/bin/bsdtar", {"-cf", "big.tar", "big.bin", "-C", "/dev", "null"});
    const QList<Entry> listed = entries(url("big.tar"));
    EXPECT_EQ(member(listed, "big.bin", "big.tar").size, kBig);
    const Entry device = member(listed, "null", "big.tar");
    EXPECT_FALSE(device.isDirectory || device.isLink);
    EXPECT_EQ(listed.size(), 2);
}

// A pipe named like an archive is refused at once, never read: no engine
// waits for a writer that never comes.
TEST_F(LibarchiveListingTest, APipeNamedLikeAnArchiveIsRefused)
{
    ASSERT_EQ(::mkfifo(nativePath(temp / "pipe.tar").constData(), 0644), 0);
    try {
        entries(url("pipe.tar"));
        ADD_FAILURE() << "a pipe was listed";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error, ArchiveError::notReadable("pipe.tar"));
    }
}

} // namespace
} // namespace tarnwick::test
