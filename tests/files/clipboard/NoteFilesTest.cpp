/*
 * Checks how pasted text and data become new files: the name made from the text, the search for a
 * free name, and the write itself. writeNote trims the text, names the file after its first line
 * with text and falls back to a timestamp when no name is left. A taken name leads to the next
 * number, and the returned URL tells where the file really went. Existing entries, links included,
 * must come through untouched.
 */
#include "files/clipboard/NoteFiles.h"
#include "platform/files/NativePath.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need a folder use this
// second name beside NoteFilesTest.
class NewFilesTest : public TempFolderTest {};

// A QDateTime built from a date and a time is in local time, so the expected text is the same in
// any time zone.
const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9));

// A file that cannot be opened gives "(none)", which keeps it apart from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

TEST(NoteFilesTest, TheTimestampIsLocalDateAndTimeWithDashes)
{
    EXPECT_EQ(Clipboard::pasteTimestamp(moment), QStringLiteral("2025-03-07 14-05-09"));
}

TEST(NoteFilesTest, NoteNamesComeFromTheFirstLineWithText)
{
    // In the first row two blank lines are passed over, the third is trimmed, and its colon and
    // slash become dashes. A leading dot is dropped, so "." leaves nothing and the timestamp is
    // used. The long row has 46 characters and is cut to 40 before ".txt" is added.
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {QStringLiteral("  \n\n Hello: world/2024 \nmore"), QStringLiteral("Hello- world-2024.txt")},
        {QStringLiteral(".profile"), QStringLiteral("profile.txt")},
        {QStringLiteral(":"), QStringLiteral("-.txt")},
        {QStringLiteral("a123456789b123456789c123456789d123456789e12345"),
         QStringLiteral("a123456789b123456789c123456789d123456789.txt")},
        {QStringLiteral("."), QStringLiteral("Note 2025-03-07 14-05-09.txt")},
        {QStringLiteral("\r\n\r\nWindows line\r\nsecond"), QStringLiteral("Windows line.txt")},
        {QStringLiteral("\rold Mac\rsecond"), QStringLiteral("old Mac.txt")},
        {QStringLiteral("\t\u00a0tabbed\t"), QStringLiteral("tabbed.txt")},
    };
    for (const auto& step : cases)
        EXPECT_EQ(Clipboard::noteFileName(step.text, moment), step.name) << step.text.toStdString();
}

TEST_F(NewFilesTest, FreeNamesCountEveryEntryADanglingLinkIncluded)
{
    temp.file("Report.pdf");
    temp.file("Report 2.pdf");
    temp.file("Makefile");
    // A check that follows links would report this name as free, because the target does not
    // exist.
    ASSERT_EQ(::symlink("/nonexistent/target.png", nativePath(temp / "Image.png").constData()), 0);
    const struct {
        QString wanted;
        QString free;
    } cases[] = {
        {QStringLiteral("Report.pdf"), QStringLiteral("Report 3.pdf")},
        {QStringLiteral("Makefile"), QStringLiteral("Makefile 2")},
        {QStringLiteral("New.txt"), QStringLiteral("New.txt")},
        {QStringLiteral("Image.png"), QStringLiteral("Image 2.png")},
    };
    for (const auto& step : cases)
        EXPECT_EQ(Clipboard::uniqueDestination(fileURL(temp / step.wanted)), fileURL(temp / step.free))
            << step.wanted.toStdString();
}

TEST_F(NewFilesTest, ANoteNeverWritesThroughALinkNorReplacesAFile)
{
    const QString outside = temp.folder("outside");
    const QString folder = temp.folder("pocket");
    temp.file("pocket/Hello 2.txt", "older note");
    // "Hello.txt" is a link to a file that does not exist yet: writing through
    // it would create a file outside the folder.
    ASSERT_EQ(::symlink(nativePath(outside + "/planted.txt").constData(),
                        nativePath(folder + "/Hello.txt").constData()),
              0);

    // "Hello.txt" is the link and "Hello 2.txt" the older note, so the new one becomes 3. The
    // outer blanks go, but the break between the two lines stays in the content.
    const std::optional<QUrl> note = Clipboard::writeNote(QStringLiteral("\n  Hello\nworld  \n"), fileURL(folder), moment);

    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(*note, fileURL(folder + "/Hello 3.txt"));
    EXPECT_EQ(contentOf(folder + "/Hello 3.txt"), QByteArray("Hello\nworld"));
    EXPECT_EQ(contentOf(folder + "/Hello 2.txt"), QByteArray("older note"));
    EXPECT_FALSE(QFile::exists(outside + "/planted.txt"));
}

TEST_F(NewFilesTest, BlankTextOrAFolderThatRefusesWritesNoNote)
{
    const QString folder = temp.folder("notes");
    EXPECT_EQ(Clipboard::writeNote(QStringLiteral(" \n\t\r\n "), fileURL(folder), moment), std::nullopt);

    // The answer comes back as bytes: "none" means the write was refused, while an empty optional
    // means the call could not be run as another user and the test is skipped.
    const std::optional<QByteArray> written = runAsNobody([&] {
        const std::optional<QUrl> note = Clipboard::writeNote(QStringLiteral("Refused"), fileURL(folder), moment);
        return note ? note->toEncoded() : QByteArray("none");
    });
    if (!written)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*written, QByteArray("none"));
    EXPECT_FALSE(QFile::exists(folder + "/Refused.txt"));
    // Hidden entries are listed too, so a half-written file under a dotted name would also show.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(NewFilesTest, ANewFileTakesTheNextNameWhenTheWantedOneIsTaken)
{
    temp.file("Image.png", "first");
    const std::optional<QUrl> written = Clipboard::writeNewFile(fileURL(temp / "Image.png"), "second");
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, fileURL(temp / "Image 2.png"));
    EXPECT_EQ(contentOf(temp / "Image.png"), QByteArray("first"));
    EXPECT_EQ(contentOf(temp / "Image 2.png"), QByteArray("second"));
}

TEST_F(NewFilesTest, ANoteNameIsCleanedOfNulsAndControlsWhileAGivenNameHoldingOneMakesNoFile)
{
    // The disk reads a name only up to a NUL: "hello" and a NUL would be
    // the file "hello", taken or not. A name made up from the text drops it.
    const QString nul(QChar(u'\0'));
    // An escape character is dropped but the rest of its colour code is ordinary text, hence
    // "[31mred[0m alert". A vertical tab ends the line, so the name stops at "one".
    const struct {
        const char* what;
        QStringList before;
        QString text;
        QString note;
    } cases[] = {
        {"beside the file named up to the NUL", {"hello"}, "hello" + nul, "hello.txt"},
        {"where that name is free", {}, "hello" + nul + "world", "helloworld.txt"},
        {"nothing but controls", {}, nul + QStringLiteral("\x01\x7f\u009b"), "Note 2025-03-07 14-05-09.txt"},
        {"a terminal's colour codes", {}, QStringLiteral("\x1b[31mred\x1b[0m alert"), "[31mred[0m alert.txt"},
        {"a vertical tab and a next-line", {}, QStringLiteral("one\vtwo\u0085three"), "one.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a folder of its own, named after the row, so no row takes a name from
        // another.
        const QString folder = temp.folder(c.what);
        for (const QString& name : c.before)
            temp.file(QString(c.what) + u'/' + name, "mine");

        EXPECT_EQ(Clipboard::writeNote(c.text, fileURL(folder), moment), fileURL(folder + u'/' + c.note));
        // The cleaning applies to the name alone: the content keeps its control characters, the
        // NUL included.
        EXPECT_EQ(contentOf(folder + u'/' + c.note), c.text.trimmed().toUtf8());
        if (c.text.contains(nul)) {
            EXPECT_EQ(Clipboard::writeNewFile(fileURL(folder + u'/' + c.text + ".png"), "png"), std::nullopt);
        }

        // The folder must hold exactly the earlier files and the note, so the refused call above
        // has left nothing behind.
        QStringList after = c.before;
        after.append(c.note);
        after.sort();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), after);
        for (const QString& name : c.before)
            EXPECT_EQ(contentOf(folder + u'/' + name), QByteArray("mine"));
    }
}

} // namespace
