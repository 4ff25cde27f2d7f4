/*
 * Runs the rclone wrapper against real processes and checks its text functions on fixed strings.
 * The process tests share a fixture that points RCLONE_CONFIG at a configuration in a temporary
 * folder, so the remotes of whoever runs the tests stay out of the results. Where exit status,
 * timing or output has to be controlled, a small shell script stands in for rclone. The parsing
 * tests start no process and compare input with expected values, mostly in tables.
 */
#include "remote/rclone/Rclone.h"
#include "remote/rclone/RcloneOutput.h"
#include "remote/rclone/RcloneStreaming.h"
#include "support/TempHome.h"

#include "core/jobs/CancelFlag.h"
#include "platform/files/NativePath.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <chrono>

using namespace Qt::StringLiterals;

namespace tarnwick::Rclone {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Remote. Moved into the test namespace it would no longer be found, and a failed comparison would
// not show name and type.
void PrintTo(const Remote& remote, std::ostream* out) { *out << qPrintable(remote.name + u':' + remote.type); }
} // namespace tarnwick::Rclone

namespace tarnwick::test {
namespace {

using Rclone::Remote;

// An executable script in the folder, named as given.
QString script(const TempFolder& folder, const QString& name, const QByteArray& body)
{
    const QString path = folder.file(name, "#!/bin/sh\n" + body);
    // The execute bit is added to the permissions the file already has. Without it the script
    // could not be started, and toolURL would pass it over.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// Debian's rclone over a configuration of the test's own.
class RcloneTest : public TempHomeTest {
protected:
    // The variable belongs to the whole process and is inherited by the tools it starts, so it is
    // set before a test body runs. The file order work, photos, s3main is deliberately not
    // alphabetical, which lets the listing test tell the two orders apart.
    RcloneTest()
    {
        config = temp.file(u"rclone.conf"_s,
                           "[work]\ntype = onedrive\n\n[photos]\ntype = dropbox\n\n[s3main]\ntype = s3\n");
        qputenv("RCLONE_CONFIG", config.toLocal8Bit());
    }
    // Tests that follow in the same process must not inherit the path of this test's
    // configuration.
    ~RcloneTest() override { qunsetenv("RCLONE_CONFIG"); }

    QString config;
};

TEST_F(RcloneTest, TheRealToolListsTheConfiguredRemotesInItsOrder)
{
    // Asserted rather than expected, because the optional is dereferenced below.
    const std::optional<QUrl> tool = Rclone::toolURL();
    ASSERT_TRUE(tool) << "Debian's rclone is in /usr/bin";
    // rclone lists its remotes by name, whatever the order of the file.
    EXPECT_EQ(Rclone::remotes(*tool), (QList<Remote>{{u"photos"_s, u"dropbox"_s},
                                                      {u"s3main"_s, u"s3"_s},
                                                      {u"work"_s, u"onedrive"_s}}));
}

TEST_F(RcloneTest, AListingThatFailsOrCannotStartGivesNoRemotes)
{
    // The script prints a valid listing line before it exits with 3, so an empty result shows that
    // the status decides and not the output.
    const QString failing = script(temp, u"failing"_s, "echo 'work: onedrive'\nexit 3\n");
    EXPECT_TRUE(Rclone::remotes(fileURL(failing)).isEmpty()) << "only status 0 counts";
    // A tool that cannot be started also gives an empty list here, while runStreaming throws
    // LaunchError in the same case.
    EXPECT_TRUE(Rclone::remotes(fileURL(temp / u"missing"_s)).isEmpty());
    // The script would sleep 30 seconds and the limit is 300 ms. The bound of 10 seconds lies well
    // between, so a slow machine passes and a wait for the script's own end does not.
    const QString hanging = script(temp, u"hanging"_s, "sleep 30\n");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(Rclone::remotes(fileURL(hanging), std::chrono::milliseconds(300)).isEmpty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "the deadline ends it";
}

TEST_F(RcloneTest, EveryRunGetsNoPasswordPromptAnEmptyInputAndTheMergedPath)
{
    // At end of input the shell's read fails, so "input none" proves that standard input is empty
    // and closed. With an input left open the script would wait in read.
    const QString printing = script(temp, u"printing"_s,
                                    "echo \"ask=$RCLONE_ASK_PASSWORD\"\necho \"path=$PATH\"\n"
                                    "if read line; then echo \"input=$line\"; else echo 'input none'; fi\n");
    QStringList lines;
    // The braces hold the time limit, the cancel check and the line callback, in that order. Here
    // there is no limit and no cancel check.
    const Rclone::Streamed run =
        Rclone::runStreaming(fileURL(printing), {}, {std::nullopt, {}, [&](const QString& line) { lines << line; }});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines.value(0), u"ask=false"_s);
    // Takes what follows "path=" and looks for /usr/bin as a whole entry, so a longer path that
    // merely begins with it does not count.
    EXPECT_TRUE(lines.value(1).split(u'=').value(1).split(u':').contains(u"/usr/bin"_s)) << qPrintable(lines.value(1));
    EXPECT_EQ(lines.value(2), u"input none"_s);
    // Three lines are fewer than the number kept, so the returned lines equal the streamed ones.
    EXPECT_EQ(run.lines, lines);
}

TEST_F(RcloneTest, TheToolFolderComesFirstAndOnlyExecutableFilesCount)
{
    const QString own = temp.folder(u"own"_s);
    const QString other = temp.folder(u"other"_s);
    script(temp, u"other/rclone"_s, "exit 0\n");
    // The first folder holds a file of the right name without the execute bit, so the search has
    // to go on to the second folder.
    temp.file(u"own/rclone"_s, "not executable");
    EXPECT_EQ(Rclone::toolURL({own, other}), fileURL(other + u"/rclone"_s));
    // The same file is now an executable script. Both folders qualify, and the order of the list
    // decides.
    script(temp, u"own/rclone"_s, "exit 0\n");
    EXPECT_EQ(Rclone::toolURL({own, other}), fileURL(own + u"/rclone"_s));
    EXPECT_EQ(Rclone::toolURL({temp.folder(u"empty"_s)}), std::nullopt);
}

TEST(RcloneParsing, ListingLinesAreCutAtTheFirstColonAndTrimmed)
{
    // Only the first colon separates, so "weird:a:b" becomes name "weird" and type "a:b". Lines
    // without a colon, without a name or without a type are dropped.
    EXPECT_EQ(Rclone::parseRemotes(u"work:   onedrive\ns3main:\ts3  \n\nnocolon\n: s3\nempty:\nweird:a:b\n"_s),
              (QList<Remote>{{u"work"_s, u"onedrive"_s}, {u"s3main"_s, u"s3"_s}, {u"weird"_s, u"a:b"_s}}));
}

TEST(RcloneParsing, AccountPickerFollowsTheSavedAccount)
{
    // The dropbox remote must not be offered when onedrive is asked for, even when its name is the
    // saved one.
    const QList<Remote> remotes{{u"a"_s, u"onedrive"_s}, {u"x"_s, u"dropbox"_s}, {u"b"_s, u"onedrive"_s}};
    const QList<Remote> one{{u"a"_s, u"onedrive"_s}};
    using Picker = Rclone::AccountPicker;
    // A picker is due when there is a real choice between two accounts, or when the saved account
    // is gone while another of the type remains. A saved "c" is then put first, marked as gone and
    // left selected, so the user sees what was lost. With no remotes at all there is no picker,
    // whatever is saved.
    const struct {
        QList<Remote> remotes;
        std::optional<QString> saved;
        std::optional<Picker> expected;
    } cases[] = {
        {remotes, std::nullopt, Picker{{{u"a"_s, false}, {u"b"_s, false}}, u"a"_s, false}},
        {remotes, u"b"_s, Picker{{{u"a"_s, false}, {u"b"_s, false}}, u"b"_s, false}},
        {remotes, u"c"_s, Picker{{{u"c"_s, true}, {u"a"_s, false}, {u"b"_s, false}}, u"c"_s, true}},
        {remotes, u"x"_s, Picker{{{u"x"_s, true}, {u"a"_s, false}, {u"b"_s, false}}, u"x"_s, true}},
        {one, std::nullopt, std::nullopt},
        {one, u"a"_s, std::nullopt},
        {one, u""_s, std::nullopt},
        {one, u"c"_s, Picker{{{u"c"_s, true}, {u"a"_s, false}}, u"c"_s, true}},
        {{}, u"c"_s, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Rclone::accountPicker(each.remotes, u"onedrive"_s, each.saved), each.expected)
            << qPrintable(each.saved.value_or(u"(none)"_s));
}

TEST(RcloneParsing, AFreshNameSkipsNamesOfEveryType)
{
    // The count starts at 2 and the first free name wins: with onedrive and onedrive2 taken the
    // result is onedrive3, even if those two are of other types. If only onedrive2 is taken, the
    // bare name is still free and is used.
    const struct {
        QList<Remote> remotes;
        QString expected;
    } cases[] = {
        {{}, u"onedrive"_s},
        {{{u"onedrive"_s, u"onedrive"_s}}, u"onedrive2"_s},
        {{{u"onedrive"_s, u"onedrive"_s}, {u"onedrive2"_s, u"onedrive"_s}}, u"onedrive3"_s},
        {{{u"onedrive"_s, u"s3"_s}, {u"onedrive2"_s, u"dropbox"_s}}, u"onedrive3"_s},
        {{{u"onedrive2"_s, u"onedrive"_s}}, u"onedrive"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Rclone::freshRemoteName(u"onedrive"_s, each.remotes), each.expected);
}

TEST(RcloneParsing, OnlyAPlainLoopbackAuthAddressIsASignInAddress)
{
    const struct {
        QString line;
        std::optional<QString> expected;
    } cases[] = {
        {u"2024/05/02 NOTICE: go to http://127.0.0.1:53682/auth?state=Ab_9-x now"_s,
         u"http://127.0.0.1:53682/auth?state=Ab_9-x"_s},
        {u"https://127.0.0.1:53682/auth?state=abc"_s, std::nullopt},
        {u"http://localhost:53682/auth?state=abc"_s, std::nullopt},
        {u"http://127.0.0.1:53682/auth?state="_s, std::nullopt},
        {u"http://127.0.0.1:/auth?state=abc"_s, std::nullopt},
        {u"http://127.0.0.1:1/auth?state=a%20b"_s, u"http://127.0.0.1:1/auth?state=a"_s},
    };
    for (const auto& each : cases) {
        const std::optional<QUrl> url = Rclone::signInURL(each.line);
        // Both sides are compared as optional strings, so a line without an address stays distinct
        // from one with an odd address.
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, each.expected) << qPrintable(each.line);
    }
}

TEST(RcloneParsing, TheErrorTextIsTheLastTellingLineWithoutItsLogPrefix)
{
    // Blank and progress lines never become the message, so "first error" is found although two
    // lines follow it. Date, time and level are cut from the front, and when nothing usable
    // remains the text is "rclone failed".
    const struct {
        QStringList lines;
        QString expected;
    } cases[] = {
        {{u"2024/05/02 10:11:12 ERROR : report.pdf: Failed to copy: permission denied"_s},
         u"report.pdf: Failed to copy: permission denied"_s},
        {{u"first error"_s, u"Transferred: 3 / 10, 30%"_s, u"  "_s}, u"first error"_s},
        {{u"nothing telling"_s, u"the last"_s}, u"the last"_s},
        {{u"2024/05/02 10:11:12 NOTICE: plain"_s}, u"plain"_s},
        {{}, u"rclone failed"_s},
        {{u"12 MiB / 45 MiB, 27%"_s}, u"rclone failed"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Rclone::errorText(each.lines), each.expected) << qPrintable(each.lines.join(u'|'));
}

TEST_F(RcloneTest, StreamedLinesArriveWholeInOrderAndOnlyTheLastFortyAreKept)
{
    // The address is written in two pieces with a pause between them, as a
    // pipe may deliver it; carriage returns end lines too.
    const QString printing = script(temp, u"printing"_s,
                                    "printf 'to err\\n' >&2\nprintf 'go to http://127.0.0.1:5'\nsleep 0.3\n"
                                    "printf '3682/auth?state=abc\\r\\n'\n"
                                    "i=0; while [ $i -lt 50 ]; do echo line$i; i=$((i+1)); done\n");
    QStringList lines;
    std::optional<QUrl> seen;
    const Rclone::Streamed run = Rclone::runStreaming(fileURL(printing), {}, {std::nullopt, {}, [&](const QString& line) {
                                                          lines << line;
                                                          // Runs on each finished line, so an address that
                                                          // arrived in two pieces is already joined when it is
                                                          // searched for.
                                                          Rclone::withSignInURL(line, [&](const QUrl& url) { seen = url; });
                                                      }});
    // Standard error goes into the same line stream as standard output, and it comes first because
    // the script writes it first.
    EXPECT_EQ(lines.value(0), u"to err"_s);
    EXPECT_EQ(lines.value(1), u"go to http://127.0.0.1:53682/auth?state=abc"_s);
    EXPECT_EQ(seen, QUrl(u"http://127.0.0.1:53682/auth?state=abc"_s));
    // One error line, one address line and line0 to line49 make 52, all of them streamed. The
    // returned list drops the oldest 12, which are the first two and line0 to line9, so it begins
    // with line10.
    EXPECT_EQ(lines.size(), 52);
    ASSERT_EQ(run.lines.size(), Rclone::kKeptLines);
    EXPECT_EQ(run.lines.last(), u"line49"_s);
    EXPECT_EQ(run.lines.first(), u"line10"_s);
}

TEST_F(RcloneTest, ACancelOrTheTimeLimitEndsTheRunWithItsLines)
{
    const QString waiting = script(temp, u"waiting"_s, "echo started\nsleep 30\necho never\n");
    // The line callback sets this on the first line, so the cancel comes while the script is in
    // its long sleep.
    std::atomic<bool> cancelled = false;
    const auto started = std::chrono::steady_clock::now();
    Rclone::Streamed run = Rclone::runStreaming(fileURL(waiting), {},
                                                {std::nullopt, [&] { return cancelled.load(); },
                                                 [&](const QString&) { cancelled = true; }});
    // An ended run reports a status other than 0, so it cannot pass for a success, yet it keeps
    // the lines received so far.
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.lines, QStringList{u"started"_s});
    // Now the time limit alone ends the run; the cancel check and the line callback are empty and
    // must be tolerated.
    run = Rclone::runStreaming(fileURL(waiting), {}, {std::chrono::milliseconds(300), {}, {}});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.lines, QStringList{u"started"_s});
    // The clock started before the first run, so both endings together have to fit into this
    // bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_THROW(Rclone::runStreaming(fileURL(temp / u"missing"_s), {}, {}), ProcessRunner::LaunchError);
}

} // namespace
} // namespace tarnwick::test
