/*
 * Checks that messages of one logging category are copied to a file, in the order logged, as lines
 * of time, level and text, and that appending keeps what a file already holds. The first test goes
 * through Qt's logging macros and calls LogFile::flush() before it reads the file. The second
 * calls LogFile::append() directly.
 */
#include "platform/log/LogFile.h"

#include "support/TempHome.h"

#include <QFile>
#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The name has to equal the string given to copyCategory(), which selects messages by it.
Q_LOGGING_CATEGORY(lcCopied, "tarnwick.test.copied")
Q_LOGGING_CATEGORY(lcOther, "tarnwick.test.other")

class LogFileTest : public test::TempHomeTest {};

// A file that can't be opened reads as empty, so a missing log shows up as a failed comparison.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(LogFileTest, OnlyTheCopiedCategoryReachesItsFileInOrderWithTimeAndLevel)
{
    const QString path = temp / u"Logs/visual-search.log"_s;
    LogFile::copyCategory("tarnwick.test.copied", path);
    for (int line = 0; line < 200; ++line)
        qCInfo(lcCopied, "line %d", line);
    qCWarning(lcCopied, "the last");
    qCInfo(lcOther, "not copied");
    LogFile::flush();

    const QList<QByteArray> lines = contents(path).split('\n');
    ASSERT_EQ(lines.size(), 202) << "201 lines and the empty rest after the last line break";
    for (int line = 0; line < 200; ++line) {
        EXPECT_TRUE(lines[line].endsWith(" info line " + QByteArray::number(line))) << lines[line].constData();
        // The time is taken as the text before the first space, so the timestamp itself must
        // contain none.
        EXPECT_TRUE(QDateTime::fromString(QString::fromUtf8(lines[line].left(lines[line].indexOf(' '))),
                                          Qt::ISODateWithMs)
                        .isValid())
            << lines[line].constData();
    }
    EXPECT_TRUE(lines[200].endsWith(" warning the last"));
    EXPECT_TRUE(lines[201].isEmpty());
}

TEST_F(LogFileTest, AnExistingFileIsAppendedToAndAFolderInTheWayReplacesNothing)
{
    const QString path = temp / u"kept.log"_s;
    LogFile::append(path, "first\n");
    LogFile::append(path, "second\n");
    EXPECT_EQ(contents(path), "first\nsecond\n");

    // A folder where the file would be is left as it is.
    const QString folder = temp.folder(u"taken.log"_s);
    LogFile::append(folder, "lost\n");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
} // namespace tarnwick
