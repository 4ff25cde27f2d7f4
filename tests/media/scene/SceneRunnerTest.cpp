/*
 * Runs small shell scripts through run() and feeds text straight into RunState, to pin down how a
 * program's output is collected and what ends a run. The RunState tests fix the trimming and
 * marker rules without a process; the others use real scripts and add the time limit, a cancel,
 * the memory limit and a failed launch. Scripts meant to start are written by program() into the
 * test's temporary folder and passed on as file URLs. Comparing a whole RunResult also checks that
 * the flags not named keep their defaults.
 */
#include "media/scene/SceneRunner.h"

#include "core/jobs/CancelFlag.h"
#include "media/scene/SceneConverter.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

class SceneRunnerTest : public test::TempFolderTest {
protected:
    // A shell script run as the program.
    QUrl program(const QByteArray& body)
    {
        // The number keeps a second script in the same test from replacing the first.
        const QString path = temp.file(u"program-%1"_s.arg(++count_), "#!/bin/sh\n" + body);
        // Without the execute permission the launch fails, as ALaunchFailureIsTheOutput shows.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return fileURL(path);
    }

private:
    int count_ = 0;
};

TEST_F(SceneRunnerTest, OutputPastTheLimitKeepsItsEnd)
{
    const QString head = u"head"_s;
    const struct {
        qsizetype written;
        std::optional<qsizetype> kept;  // none: between the two limits
    } cases[] = {{200'000, 200'000}, {200'001, 100'000}, {450'000, std::nullopt}, {1'000'000, std::nullopt}};
    for (const auto& c : cases) {
        RunState state;
        // Written in pieces, the way a pipe hands it over.
        const QString all = head + QString(c.written - head.size() - 1, u'x') + u'!';
        // With a trim on each append that passes 200,000, the final length depends on where the
        // pieces end. For 450,000 the fourth piece makes 262,144, cut to 100,000; the sixth makes
        // 231,072, cut again; the last 56,784 then give 156,784. Hence only a range is checked for
        // the longer texts.
        for (qsizetype at = 0; at < all.size(); at += 65'536)
            state.append(all.sliced(at, std::min<qsizetype>(65'536, all.size() - at)), std::nullopt);
        const QString output = state.output();
        EXPECT_EQ(output, all.right(output.size())) << c.written;
        if (c.kept) {
            EXPECT_EQ(output.size(), *c.kept) << c.written;
        } else {
            EXPECT_GE(output.size(), kKeptOutput) << c.written;
            EXPECT_LE(output.size(), kMostOutput) << c.written;
        }
    }
}

TEST_F(SceneRunnerTest, AProgramsLongOutputKeepsItsEnd)
{
    // The limit is passed only by the final '!', so there is exactly one cut however the pipe
    // splits the text.
    const RunResult result = run(program("head -c 200000 /dev/zero | tr '\\0' x; printf '!'\n"), {}, 60);
    EXPECT_EQ(result.output, QString(100'000 - 1, u'x') + u'!');
}

TEST_F(SceneRunnerTest, TheLimitCountsCharactersNotCodeUnits)
{
    // 150,000 accented letters of two code units each: 300,000 units but
    // only 150,000 characters, so nothing is cut.
    RunState state;
    QString accented;
    for (int i = 0; i < 150'000; ++i)
        accented += u"e\u0301"_s;
    state.append(accented, std::nullopt);
    EXPECT_EQ(state.output().size(), 300'000);
    // Now there are 200,001 characters, one too many. The last 100,000 stay: 50,001 y's and 49,999
    // accented letters of two code units each.
    state.append(QString(50'001, u'y'), std::nullopt);
    const QString kept = state.output();
    EXPECT_EQ(kept, accented.right(2 * 49'999) + QString(50'001, u'y'));
}

TEST_F(SceneRunnerTest, TheMarkerIsFoundAcrossPiecesOnce)
{
    RunState state;
    const QString marker = u"Enter the license method"_s;
    EXPECT_FALSE(state.append(u"Welcome\nEnter the lic"_s, marker));
    EXPECT_TRUE(state.append(u"ense method: "_s, marker));
    // The marker is complete again, but append() reports only the first find, which markerFound()
    // remembers.
    EXPECT_FALSE(state.append(u"Enter the license method"_s, marker));
    EXPECT_TRUE(state.markerFound());
    RunState without;
    EXPECT_FALSE(without.append(marker, std::nullopt));
    EXPECT_FALSE(without.markerFound());
}

TEST_F(SceneRunnerTest, AMarkerEndsTheRunningProgram)
{
    const RunResult result = run(program("printf 'Enter the lic'; sleep 0.3; printf 'ense method'; sleep 30\n"), {},
                                 60, u"Enter the license method"_s);
    EXPECT_EQ(result, (RunResult{.output = u"Enter the license method"_s, .stoppedOnMarker = true}));
}

TEST_F(SceneRunnerTest, AMarkerAfterwhichTheProgramEndedStopsNothing)
{
    // The program exits by itself right after the marker, so stoppedOnMarker must stay false.
    const RunResult result =
        run(program("printf 'Enter the license method'\n"), {}, 60, u"Enter the license method"_s);
    EXPECT_EQ(result, (RunResult{.output = u"Enter the license method"_s}));
}

TEST_F(SceneRunnerTest, BothStreamsArriveMergedInOrder)
{
    const RunResult result = run(program("echo one; echo two >&2; echo \"$1\"\n"), {u"-three"_s}, 60);
    EXPECT_EQ(result, (RunResult{.output = u"one\ntwo\n-three\n"_s}));
}

TEST_F(SceneRunnerTest, TheTimeLimitEndsTheProgramAndWhatItStarted)
{
    const QString mark = temp / u"still-running"_s;
    const RunResult result =
        run(program("echo started; (sleep 2; touch \"$1\") & sleep 30\n"), {mark}, 0.5);
    EXPECT_EQ(result, (RunResult{.output = u"started\n"_s, .timedOut = true}));
    // A subshell that survived would make the file two seconds after the start. The run ends after
    // about half a second, so this wait goes past that moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(QFile::exists(mark));
}

TEST_F(SceneRunnerTest, ACancelEndsTheProgram)
{
    auto cancel = std::make_shared<CancelFlag>();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel->cancel();
    });
    const RunResult result = run(program("sleep 30\n"), {}, 60, std::nullopt, {.cancel = cancel});
    // Joined before the check, since destroying a thread that is still joinable terminates the
    // process.
    stopper.join();
    EXPECT_EQ(result, (RunResult{.cancelled = true}));
}

TEST_F(SceneRunnerTest, TheMemoryLimitReachesTheProgram)
{
    // The shell reports this limit in units of 1024 bytes: 2 × 2^30 / 1024 = 2,097,152.
    const RunResult result = run(program("ulimit -v\n"), {}, 60, std::nullopt, {.addressSpace = quint64(2) << 30});
    EXPECT_EQ(result.output, u"2097152\n"_s);
}

TEST_F(SceneRunnerTest, ALaunchFailureIsTheOutput)
{
    const QString notExecutable = temp.file(u"plain"_s, "#!/bin/sh\n");
    const RunResult result = run(fileURL(notExecutable), {}, 60);
    EXPECT_TRUE(result.output.contains(u"could not be started"_s)) << result.output.toStdString();
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(result.stoppedOnMarker);
}

TEST_F(SceneRunnerTest, TheTailIsTheLastThreeLines)
{
    // Empty lines do not count, and the lines kept are joined with spaces. A \r\n is no line break
    // here: four lines parted by it come back whole, and in the last case y\r\nz is a single line.
    const struct {
        QString output;
        QString tail;
    } cases[] = {
        {u"a\nb\n\nc\nd\n"_s, u"b c d"_s},
        {u"only"_s, u"only"_s},
        {u"\n\n"_s, QString()},
        {u"one\r\ntwo\r\nthree\r\nfour"_s, u"one\r\ntwo\r\nthree\r\nfour"_s},
        {u"x\ny\r\nz\nw"_s, u"x y\r\nz w"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outputTail(c.output), c.tail) << c.output.toStdString();
}

} // namespace
} // namespace tarnwick::SceneConverter
