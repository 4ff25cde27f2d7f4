/*
 * Checks how an external program is run: what text comes back, which folder it works in, and how
 * failure, cancelling and the deadline are reported. Small shell scripts written for each case
 * play the program, so output and exit status are under the test's control. Errors must carry the
 * name of the document being worked on, not only that of the tool.
 */
#include "media/compressor/ToolRun.h"

#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "media/compressor/CompressFailure.h"
#include "support/TempFolder.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Compressor {
namespace {

class ToolRunTest : public test::TempFolderTest {
protected:
    // A tool made of a shell script.
    QString tool(const QByteArray& body)
    {
        // The path is the same for each call, so a later script replaces the earlier one within a
        // test.
        const QString path = temp.file(u"bin/tool"_s, "#!/bin/sh\n" + body);
        // Without the execute permission the script could not be started at all.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

};

TEST_F(ToolRunTest, AnswersStandardErrorUntrimmedAndRunsInTheFolder)
{
    const QString path = tool("printf ' note\\n' >&2\npwd > where\necho out\n");
    const QString folder = temp.folder(u"Work"_s);
    // Only standard error is returned, with its leading space and newline intact; the "out"
    // written to standard output must not appear.
    EXPECT_EQ(runTool(path, {}, fileURL(folder), u"deck.pptx"_s), u" note\n"_s);
    QFile where(folder + u"/where"_s);
    ASSERT_TRUE(where.open(QIODevice::ReadOnly));
    // The script wrote its own working folder to a relative path, so finding the file here already
    // proves half of the claim.
    EXPECT_EQ(where.readAll().trimmed(), QFile::encodeName(folder));
}

TEST_F(ToolRunTest, AFailureSaysTheTrimmedErrorElseThePath)
{
    struct Case {
        QByteArray body;
        QString reason;
    };
    // The first script explains itself and is quoted without the outer spaces; the second says
    // nothing, so the tool's path with "failed" stands in.
    for (const Case& c : {Case{"printf '  bad zip\\n' >&2\nexit 1\n", u"bad zip"_s},
                          Case{"exit 1\n", temp / u"bin/tool failed"_s}}) {
        const QString path = tool(c.body);
        const std::optional<CompressError> error = test::compressFailure([&] { runTool(path, {}, std::nullopt, u"deck.pptx"_s); });
        ASSERT_TRUE(error) << c.body.constData();
        EXPECT_EQ(error->reason(), CompressError::Reason::failed);
        EXPECT_EQ(error->message(), u"deck.pptx: "_s + c.reason);
    }
}

TEST_F(ToolRunTest, AProgramThatCannotStartIsNamed)
{
    const QString path = temp / u"bin/missing"_s;
    const std::optional<CompressError> error = test::compressFailure([&] { runTool(path, {}, std::nullopt, u"deck.pptx"_s); });
    ASSERT_TRUE(error);
    // The text after the path is left open, as it describes why the start failed.
    EXPECT_TRUE(error->message().startsWith(u"deck.pptx: "_s + path + u": "_s)) << error->message().toStdString();
}

TEST_F(ToolRunTest, ACancelOrTheDeadlineEndsAToolThatNeverEnds)
{
    // The child's own child holds the pipe too: the whole group must end.
    const QString path = tool("sleep 600 &\nwait\n");
    std::atomic_bool cancel = false;
    // Sets the flag from another thread, since `runTool` blocks this one until the tool ends.
    std::thread later([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    const std::optional<CompressError> cancelled =
        test::compressFailure([&] { runTool(path, {}, std::nullopt, u"deck.pptx"_s, [&] { return cancel.load(); }); });
    // Joined before the assertions: one that failed would return early, and destroying a thread
    // not yet joined ends the whole program.
    later.join();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->reason(), CompressError::Reason::cancelled);

    // No cancel function this time, only a limit of 300 ms. Running out of time is a failure, not
    // a cancellation.
    const std::optional<CompressError> late =
        test::compressFailure([&] { runTool(path, {}, std::nullopt, u"deck.pptx"_s, {}, 300ms); });
    ASSERT_TRUE(late);
    EXPECT_EQ(late->reason(), CompressError::Reason::failed);
    EXPECT_TRUE(late->message().contains(u"was stopped"_s)) << late->message().toStdString();
}

} // namespace
} // namespace tarnwick::Compressor
