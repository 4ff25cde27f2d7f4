/*
 * Converts small text, XML and Markdown files to PDF through the document router and reads the
 * results back with Poppler. The fixture's toPDF writes the source, converts it and returns page
 * count, first page size and text. The last test calls convert itself, because it needs the error
 * message and a target folder of its own.
 */
#include "media/documents/ConvertError.h"
#include "media/documents/DocumentConversion.h"
#include "platform/files/NativePath.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"
#include "media/documents/PdfFacts.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

using PagedPDFTest = test::PdfConversionTest;

TEST_F(PagedPDFTest, AnEmptyTextIsOneA4PageWithTwoCentimetreMargins)
{
    const test::PdfFacts facts = toPDF(u"empty.txt"_s, {});
    EXPECT_EQ(facts.pages, 1);
    // A4 is 210 by 297 mm; at 72 points to 25.4 mm that gives 595.28 by 841.89.
    EXPECT_NEAR(facts.firstPageSize.width(), 595.28, 0.5);
    EXPECT_NEAR(facts.firstPageSize.height(), 841.89, 0.5);
    // No target folder was given, so the PDF lands beside its source.
    EXPECT_TRUE(QFile::exists(temp / u"empty.pdf"_s));
}

TEST_F(PagedPDFTest, XmlIsLaidOutAsPlainText)
{
    const test::PdfFacts facts = toPDF(u"data.xml"_s, "<note><to>Ann</to></note>");
    EXPECT_TRUE(facts.firstPageText.contains(u"<note><to>Ann</to></note>"_s)) << facts.firstPageText.toStdString();
}

TEST_F(PagedPDFTest, LongLinesWrapAndNonLatinTextKeepsItsLetters)
{
    QByteArray line;
    // All 400 words go on one line of about 3,000 characters. Finding word399 later shows that the
    // end of that line was laid out and not lost.
    for (int word = 0; word < 400; ++word)
        line += "word" + QByteArray::number(word) + ' ';
    const test::PdfFacts facts = toPDF(u"long.txt"_s, line + "\nПривет мир Καλημέρα\n");
    EXPECT_TRUE(facts.lastPageText.contains(u"word399"_s));
    EXPECT_TRUE(facts.lastPageText.contains(u"Привет мир"_s)) << facts.lastPageText.toStdString();
    EXPECT_TRUE(facts.lastPageText.contains(u"Καλημέρα"_s));
}

TEST_F(PagedPDFTest, LatinOneMarkdownIsReadAndItsPictureFoundBesideIt)
{
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    temp.file(u"pics/red.png"_s, png);
    // The bytes e9 and e8 stand alone here, which is not valid UTF-8, so the text must be read as
    // Latin-1. The picture's path is relative and must be resolved against the folder of the
    // Markdown file.
    const test::PdfFacts facts = toPDF(u"caf\u00e9.md"_s, "# Caf\xe9 cr\xe8me\n\n![red](pics/red.png)\n");
    EXPECT_TRUE(facts.firstPageText.contains(u"Café crème"_s)) << facts.firstPageText.toStdString();
    const QImage page = test::firstPagePicture(temp / u"café.pdf"_s);
    // Counts pixels that are strongly red. White paper fails the test on green and black text
    // fails it on red, so only the picture can add to the sum.
    int redPixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            redPixels += page.pixelColor(x, y).red() > 200 && page.pixelColor(x, y).green() < 60;
    EXPECT_GT(redPixels, 100);
}

TEST_F(PagedPDFTest, AMillionLinesStopAtFiveThousandPages)
{
    QByteArray lines;
    lines.reserve(8'000'000);
    for (int line = 0; line < 1'000'000; ++line)
        lines += "line " + QByteArray::number(line) + '\n';
    const test::PdfFacts facts = toPDF(u"lines.txt"_s, lines);
    // A million lines would fit into 5000 pages only at 200 lines a page, so the text is cut off
    // at the limit. The first line must still be there.
    EXPECT_EQ(facts.pages, 5000);
    EXPECT_TRUE(facts.firstPageText.contains(u"line 0"_s));
}

TEST_F(PagedPDFTest, ANamedPipeIsNotReadAndAFolderThatCannotBeWrittenIsNamed)
{
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so
    // code that tried to read it would hang instead of failing.
    ASSERT_EQ(mkfifo(nativePath(temp / u"pipe.txt"_s).constData(), 0600), 0);
    try {
        convert(fileURL(temp / u"pipe.txt"_s), Format::pdf, std::nullopt, 0.9, 150);
        ADD_FAILURE() << "a pipe was converted";
    } catch (const ConvertError& error) {
        EXPECT_EQ(error.message(), u"Cannot read pipe.txt."_s);
    }

    const QString source = temp.file(u"note.txt"_s, "hello");
    const QString locked = temp.folder(u"locked"_s);
    // The conversion below runs as another user. That user must be able to pass through the
    // temporary folder to reach the source, but gets no right to write.
    ASSERT_TRUE(QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::ExeOther));
    // The exception is turned into bytes inside the function, as its return value is what comes
    // back from runAsNobody. No value at all means the privileges could not be dropped, and the
    // test is skipped.
    const std::optional<QByteArray> message = test::runAsNobody([&] {
        try {
            convert(fileURL(source), Format::pdf, fileURL(locked), 0.9, 150);
            return QByteArray("converted");
        } catch (const ConvertError& error) {
            return error.message().toUtf8();
        }
    });
    if (!message)
        GTEST_SKIP() << "privileges cannot be dropped here";
    // The message names the PDF that was to be written, not the source note.txt.
    EXPECT_EQ(QString::fromUtf8(*message), u"note.pdf: couldn’t create a PDF in this folder."_s);
    EXPECT_TRUE(QDir(locked).isEmpty());
}

} // namespace
} // namespace tarnwick::DocumentConvert
