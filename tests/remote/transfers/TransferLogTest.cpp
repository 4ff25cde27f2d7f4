/*
 * Tests the transfer log, which stamps each line, keeps the latest 400 in a list and also appends
 * to a file when one is set. The list and the file setting are shared by the whole process, so the
 * fixture unsets the file after each test, and tests look at the end of the list. The remaining
 * tests cover log names that must be left alone and the log's default place.
 */
#include "remote/transfers/TransferLog.h"

#include "platform/store/AppFolders.h"
#include "support/RealRefusals.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using test::TempHomeTest;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Repeats the log's own clock: seconds since the epoch, wrapped at 100000. For example,
// 1700000123456 ms is 1700000123.456 s, which leaves 123.456.
double secondsNow()
{
    return std::fmod(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0, 100000.0);
}

class TransferLogTest : public TempHomeTest {
protected:
    // Runs before the base class's destructor, so the log has let go of the path before that class
    // cleans up.
    ~TransferLogTest() override { setTransferLogFile(std::nullopt); }
};

TEST_F(TransferLogTest, TheLastFourHundredLinesStayAndEveryLineGoesToTheFile)
{
    const QString path = temp / "Logs/Tarnwick/direct-transfer.log"; // folders made on the first line
    setTransferLogFile(path);
    const double before = secondsNow();
    // One line more than the list holds, which also pushes out whatever earlier tests logged.
    for (int line = 1; line <= 401; ++line)
        transferLog(QString("step %1 — ü").arg(line));
    const double after = secondsNow();

    const QStringList lines = transferLogLines();
    ASSERT_EQ(lines.size(), 400);
    static const QRegularExpression stamped(QStringLiteral("^(\\d{1,5}\\.\\d{3}) step (\\d+) — ü$"));
    for (int index = 0; index < 400; ++index) {
        const QRegularExpressionMatch match = stamped.match(lines[index]);
        ASSERT_TRUE(match.hasMatch()) << lines[index].toStdString();
        // Step 1 was dropped, so index 0 holds step 2 and index 399 holds step 401.
        EXPECT_EQ(match.captured(2).toInt(), index + 2);
        const double stamp = match.captured(1).toDouble();
        if (after >= before) { // not across the wrap at 100000 s
            // The stamp has three decimals, so it may differ from the exact time by up to a
            // millisecond.
            EXPECT_TRUE(stamp >= before - 0.001 && stamp <= after + 0.001) << stamp;
        }
    }

    const QList<QByteArray> written = contentOf(path).split('\n');
    ASSERT_EQ(written.size(), 402) << "401 lines, each ending in a line feed";
    EXPECT_TRUE(written.front().endsWith(" step 1 — ü"));
    // Index 400 is step 401, and the piece after its line feed is the empty one checked next.
    EXPECT_EQ(QString::fromUtf8(written[400]), lines.back());
    EXPECT_TRUE(written.back().isEmpty());
}

TEST_F(TransferLogTest, AnExistingLogIsAppendedToAndOneThatCannotBeOpenedIsLeftAlone)
{
    const QString path = temp / "direct-transfer.log";
    writeFile(path, "earlier\n");
    setTransferLogFile(path);
    transferLog("appended");
    EXPECT_TRUE(contentOf(path).startsWith("earlier\n"));
    EXPECT_TRUE(contentOf(path).endsWith(" appended\n"));

    // The user nobody may make and remove entries in the folder but cannot
    // open the root's log: it is neither replaced nor written.
    test::giveToNobody(temp.path());
    const QByteArray kept = contentOf(path);
    // The lambda hands back the last line as that user's process sees it; no value means that it
    // could not be run.
    const std::optional<QByteArray> childLine = test::runAsNobody([] {
        transferLog("as nobody");
        return transferLogLines().last().toUtf8();
    });
    if (!childLine)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_TRUE(childLine->endsWith(" as nobody")) << "the line still reaches the list";
    EXPECT_EQ(contentOf(path), kept);

    setTransferLogFile(std::nullopt);
    transferLog("only listed");
    EXPECT_EQ(contentOf(path), kept);
    EXPECT_TRUE(transferLogLines().last().endsWith(" only listed"));
}

TEST_F(TransferLogTest, ALogNameHeldByADanglingLinkIsNotWrittenThrough)
{
    const QString path = temp / "direct-transfer.log";
    // The target does not exist, so opening the link for writing would create it.
    ASSERT_TRUE(QFile::link(temp / "elsewhere.log", path));
    setTransferLogFile(path);
    transferLog("not through the link");
    EXPECT_FALSE(QFile::exists(temp / "elsewhere.log"));
    EXPECT_EQ(QFile::symLinkTarget(path), temp / "elsewhere.log");
}

TEST_F(TransferLogTest, TheProgramsLogLivesInItsLogsFolder)
{
    EXPECT_EQ(transferLogFileInLogs(), AppFolders::logs() + "/direct-transfer.log");
    EXPECT_TRUE(transferLogFileInLogs().startsWith(home.path()));
}

} // namespace
} // namespace tarnwick
