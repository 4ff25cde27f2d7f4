/*
 * Checks how searchable text is drawn from files: plain text, PDF, DOCX, ODT, RTF, and old Word
 * documents through an outside program. Each test writes its files into a temporary folder and
 * asks for their text, mostly through textOf(), which turns a relative name into a URL and fills
 * in a default limit and no tools. A missing value means there is nothing to search, whether the
 * file is binary, empty, damaged, absent or not a regular file. The tests for old Word documents
 * put a shell script in the program's place, and one of them cancels the reading from a second
 * thread.
 */
#include "search/files/SearchableText.h"

#include "DocumentFixtures.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// 32 MiB, far above the size of the fixtures, so reading is cut short only where a test passes a
// smaller limit.
constexpr qint64 kLimit = 32 * 1024 * 1024;

class SearchableTextTest : public TempFolderTest {
protected:
    // With the default empty tools there is no program to read a .doc.
    std::optional<QString> textOf(const QString& relative, qint64 limit = kLimit, const TextTools& tools = {})
    {
        return searchableText(fileURL(temp / relative), limit, tools);
    }
};

// A byte order mark decides first. Without one, a zero byte near the start means binary; otherwise
// the bytes are read as UTF-8, and as Latin-1 if they are not valid UTF-8.
TEST_F(SearchableTextTest, PlainFilesAreDecodedByTheirMarkOrAsUtf8ThenLatin1)
{
    const QString text = QStringLiteral("Grüße, 東京");
    QByteArray little("\xFF\xFE", 2);
    // utf16() gives units in the machine's own byte order, so this matches the FF FE mark on a
    // little-endian host. size() counts units of two bytes each.
    little.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    temp.file("little.txt", little);
    QByteArray big("\xFE\xFF", 2);
    // High byte first: 東 is U+6771 and becomes 67 71.
    for (const QChar c : text)
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    temp.file("big.txt", big);
    temp.file("unmarked.txt", little.mid(2));             // UTF-16 holds zero bytes: binary
    temp.file("odd.txt", little + 'x');                   // half a unit at the end
    temp.file("utf8.txt", text.toUtf8());
    temp.file("latin1.txt", "caf\xe9 cr\xe8me");
    temp.file("empty.txt");
    // The zero sits at offset 8192, just past the first 8192 bytes. In early-zero.txt it is at
    // 8191, the last of them, and the file counts as binary.
    temp.file("late-zero.txt", QByteArray(8192, 'a') + '\0' + "tail");
    temp.file("early-zero.txt", QByteArray(8191, 'a') + '\0' + "tail");

    EXPECT_EQ(textOf("little.txt"), text);
    EXPECT_EQ(textOf("big.txt"), text);
    EXPECT_EQ(textOf("unmarked.txt"), std::nullopt);
    EXPECT_EQ(textOf("odd.txt"), std::nullopt);
    EXPECT_EQ(textOf("utf8.txt"), text);
    EXPECT_EQ(textOf("latin1.txt"), QStringLiteral("café crème"));
    EXPECT_EQ(textOf("empty.txt"), std::nullopt);
    ASSERT_TRUE(textOf("late-zero.txt"));
    EXPECT_TRUE(textOf("late-zero.txt")->endsWith(u"tail"));
    EXPECT_EQ(textOf("early-zero.txt"), std::nullopt);
    EXPECT_EQ(textOf("utf8.txt", 5), QStringLiteral("Grü")); // five bytes; the cut ü's half is Latin-1
}

// Opening a pipe without a writer waits, and /dev/zero has no end, so the kind of file must be
// known before reading. The kind that counts is that of a link's target.
TEST_F(SearchableTextTest, OnlyRegularFilesAreReadSoPipesAndDevicesNeverWaitAndALinkReadsWhereItLeads)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / "pipe.txt").constData(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(temp / "zero.txt").constData()), 0);
    // An extension that is read as a document, so the check has to cover that way of reading as
    // well as plain text.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(temp / "zero.rtf").constData()), 0);
    temp.file("real.txt", "needle");
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(temp / "link.txt").constData()), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(textOf("pipe.txt"), std::nullopt);
    EXPECT_EQ(textOf("zero.txt"), std::nullopt);
    EXPECT_EQ(textOf("zero.rtf"), std::nullopt);
    EXPECT_EQ(textOf("link.txt"), QStringLiteral("needle"));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(textOf("missing.txt"), std::nullopt);
}

// The name goes in as a URL from files.at(), because building the path as text in textOf() could
// lose bytes that are not UTF-8.
TEST_F(SearchableTextTest, ANameThatIsNotUtf8IsReadByItsBytes)
{
    ByteFiles files(temp.folder("bytes"));
    files.write(kLatin1Name, "inside");
    EXPECT_EQ(searchableText(files.at(kLatin1Name), kLimit, {}), QStringLiteral("inside"));
}

TEST_F(SearchableTextTest, PdfTextComesFromItsTextLayer)
{
    writePdf(temp / "letter.pdf", QStringLiteral("Invoice 4711"));
    // A PDF written with empty text: a missing text layer gives no value rather than an empty
    // string.
    writePdf(temp / "scan.pdf", QString());
    temp.file("broken.pdf", "%PDF-1.4 not really");
    const std::optional<QString> letter = textOf("letter.pdf");
    ASSERT_TRUE(letter);
    EXPECT_TRUE(letter->contains(u"Invoice 4711")) << letter->toStdString();
    EXPECT_EQ(textOf("scan.pdf"), std::nullopt);
    EXPECT_EQ(textOf("broken.pdf"), std::nullopt);
}

// For a file of 1000 bytes the limits are 251 and 249: four times the first is 1004, enough to
// open it, and four times the second is 996, too little.
TEST_F(SearchableTextTest, ADocumentFourTimesTheLimitIsNotOpened)
{
    writePdf(temp / "letter.pdf", QStringLiteral("Invoice 4711"));
    const qint64 size = QFile(temp / "letter.pdf").size();
    EXPECT_TRUE(textOf("letter.pdf", size / 4 + 1));
    EXPECT_EQ(textOf("letter.pdf", size / 4 - 1), std::nullopt);
}

TEST_F(SearchableTextTest, WordProcessorDocumentsGiveTheirParagraphsOnLines)
{
    // Runs of one paragraph are joined without a gap, paragraphs are separated by a line break,
    // and the escaped <, > and & come back as characters.
    writeDocx(temp / "memo.docx", docxBody({{QStringLiteral("Dear "), QStringLiteral("client,")},
                                            {QStringLiteral("the <total> is 5 & 6.")}}));
    // Field codes and deleted text are no part of what the document shows.
    writeDocx(temp / "fields.docx",
              R"(<w:document xmlns:w="w"><w:body><w:p><w:r><w:instrText>PAGE</w:instrText></w:r>)"
              R"(<w:r><w:delText>gone</w:delText></w:r><w:r><w:t>kept</w:t><w:tab/><w:t>after</w:t></w:r></w:p>)"
              R"(</w:body></w:document>)");
    // Blanks are elements in this format: text:s with a count of 3 gives three spaces, text:tab a
    // tab and text:line-break a new line.
    writeZip(temp / "essay.odt",
             {{"mimetype", "application/vnd.oasis.opendocument.text"},
              {"content.xml",
               R"(<office:document-content xmlns:office="o" xmlns:text="t"><office:body><office:text>)"
               R"(<text:h>Title</text:h><text:p>one<text:s text:c="3"/>two<text:tab/>three</text:p>)"
               R"(<text:p>next <text:span>span</text:span><text:line-break/>line</text:p>)"
               R"(</office:text></office:body></office:document-content>)"}});
    // Three ways to fail: an archive without the main document, a file that is no archive, and XML
    // that breaks off wrongly. The last gives no text even though an "a" came before the error.
    writeZip(temp / "nobody.docx", {{"word/other.xml", "<x/>"}});
    temp.file("notzip.odt", "plain words");
    writeDocx(temp / "broken.docx", "<w:document><w:p><w:t>a</w:p>");

    EXPECT_EQ(textOf("memo.docx"), QStringLiteral("Dear client,\nthe <total> is 5 & 6."));
    EXPECT_EQ(textOf("fields.docx"), QStringLiteral("kept\tafter"));
    EXPECT_EQ(textOf("essay.odt"), QStringLiteral("Title\none   two\tthree\nnext span\nline"));
    EXPECT_EQ(textOf("nobody.docx"), std::nullopt);
    EXPECT_EQ(textOf("notzip.odt"), std::nullopt);
    EXPECT_EQ(textOf("broken.docx"), std::nullopt);
}

// A body of 24 MiB of XML that packs into a few kilobytes: the reading stops
// at the limit instead of unpacking it all.
TEST_F(SearchableTextTest, AZipBombDocumentIsReadOnlyToTheLimit)
{
    // Each paragraph is 1033 bytes, of which 1000 are letters, so the text found stays close to
    // the amount of XML read.
    QByteArray paragraph = "<w:p><w:r><w:t>" + QByteArray(1000, 'a') + "</w:t></w:r></w:p>";
    QByteArray body = R"(<w:document xmlns:w="w"><w:body>)";
    body.reserve(24 * 1024 * 1024 + 100);
    while (body.size() < 24 * 1024 * 1024)
        body += paragraph;
    body += "</w:body></w:document>";
    writeDocx(temp / "bomb.docx", body);
    // The packed file must be smaller than the limit, or the check on file size could refuse it
    // before any unpacking.
    ASSERT_LT(QFile(temp / "bomb.docx").size(), 256 * 1024);
    const qint64 limit = 256 * 1024;
    const std::optional<QString> text = textOf("bomb.docx", limit);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), limit);
    // More than half the limit shows that the text read so far is returned, not dropped, when
    // reading stops.
    EXPECT_GT(text->size(), limit / 2);
}

TEST_F(SearchableTextTest, RtfIsReadAsADocumentWhateverTheCaseOfItsExtension)
{
    const QByteArray rtf = R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Helvetica;}}{\colortbl;\red0\green0\blue0;})"
                           R"({\*\generator Writer;}\f0 Caf\'e9 \b bold\b0\par )"
                           R"(Price \u8364? 5\tab end})";
    temp.file("note.rtf", rtf);
    temp.file("NOTE.RTF", rtf);
    const QString expected = QStringLiteral("Café bold\nPrice € 5\tend");
    EXPECT_EQ(textOf("note.rtf"), expected);
    EXPECT_EQ(textOf("NOTE.RTF"), expected);
}

// A stand-in for the outside program that prints what it was given.
class WordDocTest : public SearchableTextTest {
protected:
    // The script is written first, since chmod needs an existing file, and without the execute bit
    // it could not be started.
    QString tool(const QByteArray& body)
    {
        const QString path = temp / "bin/catdoc";
        temp.file("bin/catdoc", "#!/bin/sh\n" + body);
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }
};

TEST_F(WordDocTest, OldWordDocumentsAreReadByTheToolWithTheNameAfterTheOptions)
{
    // The empty loop leaves the last argument in $last. Printing each argument in brackets shows
    // where one ends, so a path split in two would be noticed.
    const TextTools tools{tool(R"(for last; do :; done; printf 'args:'; printf ' [%s]' "$@"; printf '\ntext of %s' "$last")")};
    // The name begins with a hyphen. The path is passed whole and after --, so it cannot be taken
    // for an option.
    temp.file("-report.doc", "binary word");
    const std::optional<QString> text = textOf("-report.doc", kLimit, tools);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("args: [-d] [utf-8] [-w] [--] [%1]\ntext of %1").arg(temp / "-report.doc"));
}

TEST_F(WordDocTest, AMissingFailingSilentOrStoppedToolGivesNoText)
{
    temp.file("memo.doc", "binary word");
    EXPECT_EQ(textOf("memo.doc", kLimit, TextTools{}), std::nullopt);
    EXPECT_EQ(textOf("memo.doc", kLimit, TextTools{temp / "bin/none"}), std::nullopt);
    // A failing exit status throws away what was already printed.
    EXPECT_EQ(textOf("memo.doc", kLimit, TextTools{tool("echo partial; exit 1")}), std::nullopt);
    EXPECT_EQ(textOf("memo.doc", kLimit, TextTools{tool("exit 0")}), std::nullopt);

    // exec puts sleep in the shell's place, so ending the started process ends the sleep too and
    // leaves no child holding the output open.
    const TextTools hanging{tool("echo early; exec sleep 60")};
    CancelFlag cancel;
    QElapsedTimer clock;
    clock.start();
    // The 300 ms give the script time to print "early"; a cancelled reading must not return that
    // part.
    QThread* stopper = QThread::create([&] {
        QThread::msleep(300);
        cancel.cancel();
    });
    stopper->start();
    // Called directly, because textOf() has no way to pass a cancel flag.
    EXPECT_EQ(searchableText(fileURL(temp / "memo.doc"), kLimit, hanging, &cancel), std::nullopt);
    // Well under the 60 seconds of sleep, so only the cancellation can have ended the wait.
    EXPECT_LT(clock.elapsed(), 8000);
    // The thread uses the local cancel flag, and a QThread must not be deleted while it runs, so
    // it has to finish first.
    stopper->wait();
    delete stopper;
}

} // namespace
} // namespace tarnwick::test
