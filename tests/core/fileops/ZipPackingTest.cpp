/*
 * Packs real files with FileOps::compress and judges the archives by unpacking them or listing
 * their members. A test lays out items in a temporary folder and starts a run, which waits for the
 * coroutine through outcomeOf() and so gets a failure as text and not as an exception. One
 * OperationProgress serves a whole test, and what it signals is appended to `details` and
 * `fractions`, so a later run in the same test still sees what an earlier one left there. The
 * tests also look for leftovers, both in the overridden temporary folder and beside the archive.
 */
#include "core/fileops/FileOpsZip.h"

#include "core/fileops/TmpDirOverride.h"
#include "core/fileops/ZipMembers.h"
#include "core/files/FileFormatting.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Typed as qint64, so that multiples of it are worked out in 64 bits.
constexpr qint64 kMiB = 1024 * 1024;

// Both members empty is a result of its own: the run was cancelled or had nothing to pack. An
// error fills only `failure`, a run that made an archive only `archive`.
struct Outcome {
    std::optional<QUrl> archive;
    std::optional<QString> failure;
};

// QCoro::waitFor never returns from a task that throws, so the failure is
// caught inside a coroutine of its own.
QCoro::Task<Outcome> outcomeOf(QList<QUrl> urls, QUrl destination, OperationProgress& progress)
{
    try {
        // `urls` and `destination` are this coroutine's own copies and stay in its frame while it
        // is suspended, so they can be moved on without touching the caller's. `progress` is only
        // a reference and has to outlive the task.
        QCoro::Task<std::optional<QUrl>> task = FileOps::compress(std::move(urls), std::move(destination), progress);
        // The call and the co_await both stand inside the try, so a CompressError is caught
        // whether it is thrown at once or when the task is awaited.
        std::optional<QUrl> archive = co_await task;
        co_return Outcome{std::move(archive), std::nullopt};
    } catch (const FileOps::CompressError& error) {
        co_return Outcome{std::nullopt, error.message()};
    }
}

class ZipPackingTest : public TempFolderTest {
protected:
    // The lists are filled for as long as the fixture lives and are not cleared between runs. A
    // check that "Done" is absent therefore speaks for each run made so far in that test.
    ZipPackingTest()
    {
        QObject::connect(&progress, &OperationProgress::detailChanged,
                         [this](const QString& detail) { details.append(detail); });
        QObject::connect(&progress, &OperationProgress::fractionChanged,
                         [this](double fraction) { fractions.push_back(fraction); });
    }

    // Only builds the URL and looks nothing up, so it serves for expected archives and for missing
    // items as well as for files that are there.
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    // The archive made; a failure's sentence is kept in `failure`.
    std::optional<QUrl> compress(const QStringList& items, const QString& destination)
    {
        QList<QUrl> urls;
        for (const QString& item : items)
            urls.append(url(item));
        // Waiting keeps an event loop turning, which is what lets the run make headway and a
        // handler of `progress` cancel it from within.
        Outcome outcome = QCoro::waitFor(outcomeOf(urls, url(destination), progress));
        // Written after each run, so a success or a cancelled run clears the sentence of an
        // earlier failure.
        failure = outcome.failure;
        return outcome.archive;
    }

    // Runs unzip and returns what it printed. The arguments reach it one by one with no shell in
    // between, so the blanks and brackets of "Report (copy).zip" need no quoting. The wait has no
    // time limit.
    static QByteArray run(const QStringList& arguments, int* status = nullptr)
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/unzip"), arguments);
        process.waitForFinished(-1);
        // A crashed unzip has no meaningful exit code; -1 keeps it from passing for a success.
        if (status)
            *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return process.readAllStandardOutput();
    }

    // The archive's members as zip stored them, sorted.
    static QStringList members(const QUrl& archive)
    {
        // -Z1 prints one bare name per line, folders with a slash at the end. The piece after the
        // last line break is empty and is dropped. Sorting makes the result independent of the
        // order in which zip stored the members.
        QStringList names = QString::fromUtf8(run({"-Z1", archive.toLocalFile()})).split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    // With -t unzip reads each member and compares its checksum without writing anything. Warnings
    // give a non-zero status too, so they count as a failed test.
    static bool passesUnzipTest(const QUrl& archive)
    {
        int status = -1;
        run({"-tq", archive.toLocalFile()}, &status);
        return status == 0;
    }

    // Every file below `folder` with its content; folders read "<folder>".
    static QMap<QString, QByteArray> snapshot(const QString& folder)
    {
        QMap<QString, QByteArray> result;
        // Hidden entries are asked for, as a dot file that was packed by mistake would otherwise
        // go unnoticed.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            QFile file(entry);
            // Keys are relative to `folder`, so trees unpacked in different places can be
            // compared. A file that cannot be opened reads "?", which makes the comparison fail
            // without ending the walk.
            result.insert(QDir(folder).relativeFilePath(entry),
                          QFileInfo(entry).isDir() ? QByteArray("<folder>")
                                                   : (file.open(QIODevice::ReadOnly) ? file.readAll() : "?"));
        }
        return result;
    }

    // What the archive holds, unpacked into a fresh folder.
    QMap<QString, QByteArray> unpacked(const QUrl& archive)
    {
        // The counter gives each call a folder of its own. Nothing from an earlier archive gets
        // into the snapshot, and unzip meets no existing file it would have to ask about.
        const QString out = temp / QStringLiteral("unpacked %1").arg(++unpackings);
        int status = -1;
        run({"-q", archive.toLocalFile(), "-d", out}, &status);
        EXPECT_EQ(status, 0);
        return snapshot(out);
    }

    // Lists one level only, hidden names included, so a private folder left beside an archive
    // shows up. Names sort by character: "Archive (copy).zip" comes before "Archive.zip" because a
    // blank sorts before a dot, and upper case precedes lower case.
    QStringList entries(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name);
    }

    OperationProgress progress{std::chrono::milliseconds(0)};
    QStringList details;
    std::vector<double> fractions;
    // The tests read this folder through tmp.entries() and expect it to be empty after a run,
    // whether the run made an archive, failed or was cancelled.
    TmpDirOverride tmp{temp / "tmp"};
    int unpackings = 0;
    std::optional<QString> failure;
};

// A single item gives the archive its name without the last suffix: Report.pdf makes Report.zip,
// and the folder Photos.2024 makes Photos.zip. If that name is taken, " (copy)" goes in before
// ".zip".
TEST_F(ZipPackingTest, PacksOneItemUnderItsOwnNameAndNeverReplacesAnArchive)
{
    temp.file("docs/Report.pdf", "report");
    temp.file("docs/Photos.2024/a.jpg", "a");
    temp.file("docs/Photos.2024/inner/b.jpg", "b");

    const std::optional<QUrl> report = compress({"docs/Report.pdf"}, "docs");
    ASSERT_EQ(report, url("docs/Report.zip"));
    EXPECT_TRUE(passesUnzipTest(*report));
    EXPECT_EQ(unpacked(*report), (QMap<QString, QByteArray>{{"Report.pdf", "report"}}));

    QFile first(report->toLocalFile());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll();
    EXPECT_EQ(compress({"docs/Report.pdf"}, "docs"), url("docs/Report (copy).zip"));
    // The first readAll() left the position at the end of the file; without going back, the second
    // one would return nothing.
    first.seek(0);
    EXPECT_EQ(first.readAll(), firstBytes);

    // A folder keeps its whole name as the top folder of the archive.
    const std::optional<QUrl> photos = compress({"docs/Photos.2024"}, "docs");
    ASSERT_EQ(photos, url("docs/Photos.zip"));
    EXPECT_EQ(members(*photos), (QStringList{"Photos.2024/", "Photos.2024/a.jpg", "Photos.2024/inner/",
                                             "Photos.2024/inner/b.jpg"}));
    EXPECT_TRUE(tmp.entries().isEmpty());
}

TEST_F(ZipPackingTest, PacksSeveralItemsOfOneFolderWhereTheyAre)
{
    temp.file("docs/a.txt", "a");
    // On a command line "-rf" reads as options and "-" as standard input. Both have to arrive in
    // the archive as ordinary files.
    temp.file("docs/-rf", "dash");
    temp.file("docs/-", "lone dash");
    temp.file("docs/sub/c.txt", "c");
    // Archive.zip is the name for a selection of several items. It is taken here, so the run has
    // to fall back to "Archive (copy).zip" and leave this content as it is.
    temp.file("docs/Archive.zip", "someone else's");

    const std::optional<QUrl> archive = compress({"docs/a.txt", "docs/-rf", "docs/-", "docs/sub"}, "docs");

    ASSERT_EQ(archive, url("docs/Archive (copy).zip"));
    EXPECT_TRUE(passesUnzipTest(*archive));
    EXPECT_EQ(members(*archive), (QStringList{"-", "-rf", "a.txt", "sub/", "sub/c.txt"}));
    // The list of members ends a folder with a slash, while the unpacked tree is keyed by relative
    // path, so "sub/" there is "sub" here.
    EXPECT_EQ(unpacked(*archive), (QMap<QString, QByteArray>{{"-", "lone dash"},
                                                             {"-rf", "dash"},
                                                             {"a.txt", "a"},
                                                             {"sub", "<folder>"},
                                                             {"sub/c.txt", "c"}}));
    QFile taken(temp / "docs/Archive.zip");
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone else's");
    // Nothing was staged and nothing of the run is left beside the archive.
    EXPECT_TRUE(tmp.entries().isEmpty());
    EXPECT_EQ(entries("docs"), (QStringList{"-", "-rf", "Archive (copy).zip", "Archive.zip", "a.txt", "sub"}));
}

TEST_F(ZipPackingTest, StagesItemsThatCannotBePackedInPlaceAndRemovesTheStaging)
{
    struct Case {
        const char* what;
        // A list and not a map, because the order of selection decides which of two clashing items
        // keeps its name.
        std::vector<std::pair<QString, QByteArray>> files;
        QMap<QString, QByteArray> expected;
    };
    const std::vector<Case> cases{
        {"two folders, one name",
         {{"one/photo.jpg", "first"}, {"two/photo.jpg", "second"}},
         {{"photo.jpg", "first"}, {"photo 2.jpg", "second"}}},
        {"names that differ in letter case",
         {{"one/Notes.txt", "upper"}, {"one/notes.TXT", "lower"}},
         {{"Notes.txt", "upper"}, {"notes 2.TXT", "lower"}}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own source and output folders. In a shared output folder the second
        // case would find Archive.zip taken and end up with the copy name.
        const QString destination = QStringLiteral("out %1").arg(++index);
        temp.folder(destination);
        QStringList items;
        for (const auto& [path, content] : c.files) {
            temp.file(QStringLiteral("case %1/").arg(index) + path, content);
            items.append(QStringLiteral("case %1/").arg(index) + path);
        }

        const std::optional<QUrl> archive = compress(items, destination);

        ASSERT_EQ(archive, url(destination + "/Archive.zip"));
        EXPECT_TRUE(passesUnzipTest(*archive));
        EXPECT_EQ(unpacked(*archive), c.expected);
        EXPECT_TRUE(tmp.entries().isEmpty()) << tmp.entries().join(", ").toStdString();
        EXPECT_EQ(entries(destination), QStringList{"Archive.zip"});
    }
}

// zip is handed the names' bytes and its private folder is made beside the
// archive, inside the folder whose name is not UTF-8; items of two folders
// are staged first, by their bytes too.
TEST_F(ZipPackingTest, PacksItemsOfFoldersWhoseNamesAreNotUtf8)
{
    // Paths are handled as bytes from here on: a lone \xe9 is not valid UTF-8 and would be lost in
    // a QString, which is what the fixture's url() takes.
    const ByteFiles files(temp.path());
    const auto inFolder = [](const QByteArray& name) { return QByteArray(kLatin1Folder) + '/' + name; };
    files.makeFolder(kLatin1Folder);
    files.write(inFolder(kLatin1Name), "hello");
    files.makeFolder(inFolder(kLatin1Folder));
    files.write(inFolder(kLatin1Folder) + '/' + kLatin1Name, "deeper");
    files.makeFolder("plain");
    files.write("plain/b.txt", "b");

    const struct {
        const char* what;
        QList<QUrl> items;
        QByteArray archive;
        QList<QByteArray> members;
    } cases[] = {
        {"one item in place", {files.at(inFolder(kLatin1Name))}, inFolder("caf\xe9.zip"), {kLatin1Name}},
        {"two folders staged",
         {files.at(inFolder(kLatin1Folder)), files.at("plain/b.txt")},
         inFolder("Archive.zip"),
         {"b.txt", QByteArray(kLatin1Folder) + '/', QByteArray(kLatin1Folder) + '/' + kLatin1Name}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls outcomeOf() directly, since the fixture's compress() accepts only text paths. The
        // failure is therefore in `outcome`, and the member `failure` is left alone.
        const Outcome outcome = QCoro::waitFor(outcomeOf(c.items, files.at(kLatin1Folder), progress));
        ASSERT_EQ(outcome.failure, std::nullopt);
        ASSERT_TRUE(outcome.archive.has_value());
        // Compared as native bytes. Once decoded, different undecodable bytes can turn into the
        // same replacement character and wrong names would look equal.
        EXPECT_EQ(nativePath(*outcome.archive), files.native(c.archive));
        // The fixture's members() decodes unzip's output as UTF-8 and would spoil these names, so
        // the raw ones are read from the archive. If they cannot be read, the list is empty and
        // the comparison fails.
        QList<QByteArray> members = Archive::zipMemberNames(localPath(*outcome.archive)).value_or(QList<QByteArray>{});
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members, c.members);
    }
    // Nothing of the private folders is left beside the archives.
    const QStringList left = directoryContents(localPath(files.at(kLatin1Folder))).names;
    EXPECT_FALSE(std::any_of(left.cbegin(), left.cend(),
                             [](const QString& name) { return name.startsWith(".Tarnwick-zip-"); }));

    // A failure names the archive as text to show.
    const Outcome failed = QCoro::waitFor(outcomeOf({files.at(inFolder(kLatin1Name))}, files.at(inFolder("gone")), progress));
    ASSERT_TRUE(failed.failure.has_value());
    // The byte \xe9 cannot be decoded and is shown as U+FFFD, so the sentence stays valid text.
    // Only its beginning is compared, as the reason follows.
    EXPECT_TRUE(failed.failure->startsWith(QStringLiteral("The archive “caf\uFFFD.zip” could not be made")))
        << failed.failure->toStdString();
}

TEST_F(ZipPackingTest, CountsZipsDotsAgainstTheTotalAndShowsDoneOnlyAtTheEnd)
{
    temp.file("docs/empty-1");
    temp.file("docs/empty-2");

    ASSERT_EQ(compress({"docs/empty-1", "docs/empty-2"}, "docs"), url("docs/Archive.zip"));

    // The title is still there once the run is over, while isRunning() has gone back to false.
    EXPECT_EQ(progress.title(), "Compressing Archive.zip");
    EXPECT_FALSE(progress.isRunning());
    // Empty items count against one byte, so the bar never divides by zero.
    ASSERT_EQ(details, (QStringList{"0 B of 1 B", "Done"}));
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0);
    // Leaves out the last fraction, which has to be 1.0. Written as `index + 1 < size()`, the
    // condition has no subtraction that could wrap around for an empty list.
    for (std::size_t index = 0; index + 1 < fractions.size(); ++index)
        EXPECT_LE(fractions[index], 0.99);
}

TEST_F(ZipPackingTest, CancellingStopsZipAndLeavesNoArchiveAndNoStaging)
{
    // Random bytes, so zip works long enough to be stopped halfway.
    QByteArray noise(96 * kMiB, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run of the test.
    std::mt19937_64 random(7);
    // The size is a multiple of 8, so the loop fills the whole buffer and no uninitialized byte
    // reaches the file.
    for (qsizetype offset = 0; offset + 8 <= noise.size(); offset += 8) {
        const quint64 value = random();
        std::memcpy(noise.data() + offset, &value, sizeof value);
    }
    // The items come from two folders, so the run has to stage them and the test also covers
    // removing the staging after a cancel.
    temp.file("one/big.bin", noise);
    temp.file("two/small.txt", "small");
    // The 5 is the length of "small".
    const qint64 total = noise.size() + 5;

    QString detailAtCancel;
    double fractionAtCancel = 0;
    QObject::connect(&progress, &OperationProgress::fractionChanged, [&](double fraction) {
        // Takes the first fraction strictly between 0 and 1 and ignores the rest, because
        // `detailAtCancel` is filled from then on. The detail is read inside the signal, so it
        // must already belong to the new fraction; the comparison further down relies on that.
        if (fraction > 0 && fraction < 1 && detailAtCancel.isEmpty()) {
            fractionAtCancel = fraction;
            detailAtCancel = progress.detail();
            progress.setCancelled(true);
        }
    });

    EXPECT_EQ(compress({"one/big.bin", "two/small.txt"}, "one"), std::nullopt);
    EXPECT_FALSE(failure) << "a cancelled run is no failure";

    // The run was stopped on the strength of zip's own dots.
    ASSERT_FALSE(detailAtCancel.isEmpty()) << "zip finished before any progress was counted";
    // Works back from the fraction to whole mebibytes. After 3 of them the fraction is about 3 /
    // 96 = 0.03125; times the total and divided by kMiB this gives 3 again, and llround removes
    // the floating-point error.
    const qint64 mebibytes = std::llround(fractionAtCancel * double(total) / double(kMiB));
    EXPECT_GE(mebibytes, 1);
    EXPECT_EQ(detailAtCancel, formatBytes(mebibytes * kMiB) + " of " + formatBytes(total));

    EXPECT_FALSE(progress.isRunning());
    EXPECT_FALSE(details.contains("Done"));
    EXPECT_EQ(entries("one"), QStringList{"big.bin"});
    EXPECT_TRUE(tmp.entries().isEmpty()) << tmp.entries().join(", ").toStdString();
}

TEST_F(ZipPackingTest, AFailedRunMakesNothingAndShowsProgressOnlyOnceZipIsAboutToRun)
{
    temp.file("docs/kept.txt", "kept");
    // `showsProgress` tells whether the run gets far enough to begin showing progress, which is
    // seen in the generation count.
    struct Case {
        const char* what;
        QStringList items;
        QString destination;
        bool showsProgress;
        const char* archive; // named in the failure; none when nothing fails
    };
    // The first two cases end before progress begins: there is nothing to pack, or an item to be
    // staged is missing. The other two get as far as zip. The name in the sentence follows the
    // usual rule, even though no archive exists: two items give Archive.zip, kept.txt alone gives
    // kept.zip.
    const std::vector<Case> cases{
        {"nothing selected", {}, "docs", false, nullptr},
        {"staging fails", {"docs/kept.txt", "elsewhere/gone.txt"}, "docs", false, "Archive.zip"},
        {"zip finds nothing to pack", {"docs/gone-1", "docs/gone-2"}, "docs", true, "Archive.zip"},
        {"the destination is missing", {"docs/kept.txt"}, "docs/nowhere", true, "kept.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew before each run, as the count carries on through the cases. It has to rise by
        // exactly one if progress was shown and stay put otherwise.
        const qint64 generation = progress.generation();
        EXPECT_EQ(compress(c.items, c.destination), std::nullopt);
        if (c.archive) {
            ASSERT_TRUE(failure);
            EXPECT_TRUE(failure->startsWith(QStringLiteral("The archive “%1” could not be made: ").arg(c.archive)))
                << failure->toStdString();
        } else {
            EXPECT_FALSE(failure);
        }

        EXPECT_EQ(progress.generation(), generation + (c.showsProgress ? 1 : 0));
        EXPECT_FALSE(progress.isRunning());
        EXPECT_FALSE(details.contains("Done"));
        EXPECT_EQ(entries("docs"), QStringList{"kept.txt"});
        EXPECT_TRUE(tmp.entries().isEmpty());
    }
}

TEST_F(ZipPackingTest, LinksArePackedAsLinksWhereverTheItemsComeFrom)
{
    temp.file("one/a.jpg", "a");
    // The target is stored as given and is resolved from the folder of the link, so it still fits
    // after the link has been packed and unpacked elsewhere.
    QFile::link("a.jpg", temp / "one/latest");
    temp.file("one/Photos/b.jpg", "b");
    QFile::link("b.jpg", temp / "one/Photos/newest");
    QFile::link("../a.jpg", temp / "one/Photos/up");
    temp.file("two/notes.txt", "notes");
    struct Case {
        const char* what;
        QStringList items;
        QString destination;
    };
    const std::vector<Case> cases{
        {"staged from two folders", {"one/latest", "one/Photos", "two/notes.txt"}, "two"},
        {"in place", {"one/latest", "one/Photos"}, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QUrl> archive = compress(c.items, c.destination);

        ASSERT_TRUE(archive) << failure.value_or("").toStdString();
        EXPECT_TRUE(passesUnzipTest(*archive));
        const QStringList names = members(*archive);
        for (const char* member : {"latest", "Photos/newest", "Photos/up"})
            EXPECT_TRUE(names.contains(member)) << member << " is missing from " << names.join(", ").toStdString();
        // Unpacks without unpacked(), because its snapshot reads files through links and could not
        // tell a link from a copy of its target.
        const QString out = temp / QStringLiteral("unpacked %1").arg(++unpackings);
        int status = -1;
        run({"-q", archive->toLocalFile(), "-d", out}, &status);
        ASSERT_EQ(status, 0);
        // a.jpg was not selected, so "latest" and "Photos/up" lead to nothing here.
        // symLinkTarget() still gives the absolute path, and that it lies below `out` shows that
        // the relative targets were kept.
        EXPECT_EQ(QFile::symLinkTarget(out + "/latest"), out + "/a.jpg");
        EXPECT_EQ(QFile::symLinkTarget(out + "/Photos/newest"), out + "/Photos/b.jpg");
        EXPECT_EQ(QFile::symLinkTarget(out + "/Photos/up"), out + "/a.jpg");
        EXPECT_TRUE(tmp.entries().isEmpty());
    }
}

// One item that zip skips fails the whole run: a.txt and b.txt could be packed, yet no archive is
// left behind.
TEST_F(ZipPackingTest, AnItemZipPassesOverIsAFailureAndLeavesNoArchive)
{
    temp.file("docs/a.txt", "a");
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / "docs/pipe").constData(), 0600), 0);
    temp.file("other/b.txt", "b");
    // The first selection lies in one folder and is packed in place, the second spans two and is
    // staged. Both have to end in the same sentence.
    const QStringList selections[] = {{"docs/a.txt", "docs/pipe"}, {"docs/pipe", "other/b.txt"}};
    for (const QStringList& items : selections) {
        SCOPED_TRACE(items.join(", ").toStdString());
        EXPECT_EQ(compress(items, "docs"), std::nullopt) << "the archive was reported as made";
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, "The archive “Archive.zip” could not be made: zip left out “pipe”.");
        EXPECT_FALSE(progress.isRunning());
        EXPECT_FALSE(details.contains("Done"));
        EXPECT_EQ(entries("docs"), QStringList{"a.txt"}); // the pipe is a system entry, not listed
        // The listing above cannot show the pipe, so it is looked up by path to prove that the
        // failed run left the source alone.
        EXPECT_TRUE(QFileInfo(temp / "docs/pipe").exists());
        EXPECT_TRUE(tmp.entries().isEmpty());
    }
}

TEST_F(ZipPackingTest, ADanglingLinkTakesTheArchiveName)
{
    temp.file("docs/Report.pdf", "report");
    // QFileInfo::exists() follows links and calls a dangling one missing, so a check by that alone
    // would take Report.zip for a free name.
    QFile::link(temp / "nowhere.zip", temp / "docs/Report.zip");

    EXPECT_EQ(compress({"docs/Report.pdf"}, "docs"), url("docs/Report (copy).zip"));

    EXPECT_EQ(QFile::symLinkTarget(temp / "docs/Report.zip"), temp / "nowhere.zip");
    EXPECT_FALSE(QFileInfo::exists(temp / "nowhere.zip")) << "the archive was written through the link";
}

} // namespace
