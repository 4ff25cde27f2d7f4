/*
 * Checks what text DocumentReader::readText gets out of PDFs, office packages, text files, web
 * pages, RTF and an old Word document. The tests write their documents into a temporary folder,
 * read them back and compare the optional that comes out. Two outcomes have to stay apart: nullopt
 * when a document gives nothing to read, and an empty string when it is accepted but yields no
 * words. A PDF page with too short a text layer goes through recognition instead, and the number
 * of pages treated that way is capped.
 */
#include "media/documents/DocumentIndex.h"
#include "media/documents/DocumentReader.h"
#include "media/documents/OfficeExport.h"
#include "media/documents/ScannedPages.h"
#include "platform/files/NativePath.h"
#include "search/files/DocumentFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::Page;
using test::TempFolderTest;
using test::writePages;

class DocumentReaderTest : public TempFolderTest {
protected:
    // Reads with the index's own limits, so a change to kMaxChars or kMaxOCRPages reaches these
    // tests too, including the eight pages expected further down.
    std::optional<QString> read(const QString& path, int maxOCRPages = DocumentIndex::kMaxOCRPages)
    {
        return DocumentReader::readText(fileURL(path), DocumentIndex::kMaxChars, maxOCRPages);
    }
};

// Numbers are what the recogniser reads the same in all three languages;
// Latin words may come back in Cyrillic letters that look alike.
TEST_F(DocumentReaderTest, APageWithFewerThanTwentyCharactersOfTextIsRecognizedInstead)
{
    // An entry holds a page's text layer, then the words it shows as a picture. The second and
    // third pages sit on either side of the limit, with 19 and 20 characters, and their pictures
    // carry different numbers, so the result tells which source was used.
    const QString pdf = temp / u"mixed.pdf"_s;
    writePages(pdf, {{u"The text layer of the opening page"_s, {}},
                     {u"nineteen characters"_s, u"Receipt 4711"_s},
                     {u"twenty characters ok"_s, u"Hidden 9090"_s}});
    const std::optional<QString> text = read(pdf);
    ASSERT_TRUE(text);
    // Pages are joined by a blank line. The size is asserted before indexing, since a missing page
    // would otherwise be read past the end of the list.
    const QStringList pages = text->split(u"\n\n"_s);
    ASSERT_EQ(pages.size(), 3) << text->toStdString();
    EXPECT_EQ(pages[0], u"The text layer of the opening page"_s);
    EXPECT_TRUE(pages[1].contains(u"4711"_s)) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains(u"nineteen"_s)) << pages[1].toStdString();
    // An exact match also proves that the picture's "Hidden 9090" was not added to a text layer
    // that was kept.
    EXPECT_EQ(pages[2], u"twenty characters ok"_s);
}

TEST_F(DocumentReaderTest, OnlyTheFirstEightScannedPagesAreRecognized)
{
    // These pages have no text layer, so whatever text comes back was recognised. Numbering from
    // 1001 to 1030 keeps the search below exact: a plain "1" would also be found in "10" or "21".
    QList<Page> pages;
    for (int number = 1; number <= 30; ++number)
        pages.append({{}, u"Page "_s + QString::number(1000 + number)});
    const QString pdf = temp / u"scans.pdf"_s;
    writePages(pdf, pages);
    // A nullopt becomes an empty string here, which splits into one part and fails the count of 8
    // instead of throwing.
    const QString text = read(pdf).value_or(QString());
    // The 22 pages past the limit must leave no empty parts behind, or the split would give more
    // than eight.
    EXPECT_EQ(text.split(u"\n\n"_s).size(), 8) << text.toStdString();
    for (int number = 1; number <= 30; ++number)
        EXPECT_EQ(text.contains(QString::number(1000 + number)), number <= 8) << number;
}

TEST_F(DocumentReaderTest, RecognitionReadsOnePageOfAPdf)
{
    const QString pdf = temp / u"two.pdf"_s;
    writePages(pdf, {{u"a text layer long enough to keep"_s, {}}, {{}, u"Invoice 2024 total"_s}});
    // Page numbers count from 0, so 1 is the second page and 2 is already past the end. Both a
    // page that is not there and a PDF that does not open give nullopt.
    EXPECT_EQ(DocumentIndex::recognizeText(fileURL(pdf), 1), u"Invoice 2024 total"_s);
    EXPECT_EQ(DocumentIndex::recognizeText(fileURL(pdf), 2), std::nullopt);
    EXPECT_EQ(DocumentIndex::recognizeText(fileURL(temp.file(u"no.pdf"_s, "%PDF-1.7 cut")), 0), std::nullopt);
}

TEST_F(DocumentReaderTest, APdfThatDoesNotOpenHasNoTextAndOneWithoutWordsAnEmptyOne)
{
    const QString blank = temp / u"blank.pdf"_s;
    writePages(blank, {{}, {}});
    // Comparing with QString() fails on nullopt, so this demands a value that is present and
    // empty.
    EXPECT_EQ(read(blank), QString());
    QFile whole(blank);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The first third of the file keeps the PDF header but loses the trailer at the end, where a
    // reader looks for the cross-reference table.
    EXPECT_EQ(read(temp.file(u"cut.pdf"_s, bytes.left(bytes.size() / 3))), std::nullopt);
    EXPECT_EQ(read(temp.file(u"drawing.ai"_s, "not a PDF at all")), std::nullopt);
}

TEST_F(DocumentReaderTest, OfficePackagesGiveTheTextOfTheirMembers)
{
    // The first paragraph wraps its text in a run and the second does not; both must be found, and
    // the &amp; entity must come out as a plain ampersand.
    const QByteArray slide1 = "<p:sld><a:p><a:r><a:t>Quarterly</a:t></a:r></a:p><a:p><a:t>Sales &amp; costs</a:t></a:p></p:sld>";
    const QByteArray slide2 = "<p:sld><a:p><a:t>Second slide</a:t></a:p></p:sld>";
    const QByteArray notes = "<p:notes><a:p><a:t>Speaker notes</a:t></a:p></p:notes>";
    // The notes are expected straight after their slide and before the next one. The content types
    // and the relationships part must add nothing, so the word "rels" would show up as a failure.
    test::writeZip(temp / u"deck.pptx"_s, {{"[Content_Types].xml", "<Types/>"},
                                           {"ppt/slides/slide1.xml", slide1},
                                           {"ppt/notesSlides/notesSlide1.xml", notes},
                                           {"ppt/slides/slide2.xml", slide2},
                                           {"ppt/slides/_rels/slide1.xml.rels", "<Relationships>rels</Relationships>"}});
    test::writeZip(temp / u"plain.pptx"_s, {{"ppt/slides/slide1.xml", slide1}});
    // The text comes from the shared strings, one line per entry; the cell value 1 in the
    // worksheet stays out.
    test::writeZip(temp / u"sheet.xlsx"_s, {{"xl/worksheets/sheet1.xml", "<c>1</c>"},
                                            {"xl/sharedStrings.xml", "<sst><si><t>Revenue</t></si><si><t>2024</t></si></sst>"}});
    test::writeZip(temp / u"talk.odp"_s, {{"content.xml", "<office:text><text:h>Head</text:h><text:p>Line</text:p></office:text>"},
                                          {"styles.xml", "<text:p>Style words</text:p>"}});
    // The inner lists are runs and the outer list is paragraphs: "Dear " and "reader" join without
    // a separator, while "Regards" starts a new line.
    test::writeDocx(temp / u"letter.docx"_s, test::docxBody({{u"Dear "_s, u"reader"_s}, {u"Regards"_s}}));
    test::writeZip(temp / u"letter.odt"_s, {{"content.xml", "<text:p>Open letter</text:p>"}});
    const struct {
        QString name;
        std::optional<QString> text;
    } table[] = {
        {u"deck.pptx"_s, u"Quarterly\nSales & costs\nSpeaker notes\nSecond slide"_s},
        // No speaker notes at all: the slides still give their text.
        {u"plain.pptx"_s, u"Quarterly\nSales & costs"_s},
        {u"sheet.xlsx"_s, u"Revenue\n2024"_s},
        {u"talk.odp"_s, u"Head\nLine"_s},
        {u"letter.docx"_s, u"Dear reader\nRegards"_s},
        {u"letter.odt"_s, u"Open letter"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(read(temp / row.name), row.text) << row.name.toStdString();
    EXPECT_EQ(read(temp.file(u"fake.docx"_s, "plain text, no zip")), std::nullopt);
    // This one is a proper zip, but without shared strings it gives nullopt and not an empty text.
    test::writeZip(temp / u"empty.xlsx"_s, {{"xl/workbook.xml", "<workbook/>"}});
    EXPECT_EQ(read(temp / u"empty.xlsx"_s), std::nullopt);
}

TEST_F(DocumentReaderTest, TextFilesWebPagesAndRtfAreReadByTheirKind)
{
    // Covers a font table, whose "Times" must not reach the text, bold switches that vanish, and
    // \par, which becomes a line break.
    const QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Times;}}\f0 Rich \b text\b0\par second line})";
    // An .rtfd document is a folder with its text in TXT.rtf, so it is read below by the folder's
    // path and must give the same text as the single file.
    temp.file(u"bundle.rtfd/TXT.rtf"_s, rtf);
    // The literal "\xdf" "e" is split because a hex escape takes in every hex digit that follows,
    // here the e as well. The JSON sample gives its length, 11, because it would otherwise end at
    // the NUL inside it; that NUL is dropped from the text. In the Markdown sample six line breaks
    // shrink to two and four spaces to one.
    const struct {
        QString name;
        QByteArray content;
        std::optional<QString> text;
    } table[] = {
        {u"latin.txt"_s, "Stra\xdf" "e und Caf\xe9", u"Stra\u00dfe und Caf\u00e9"_s},
        {u"utf8.md"_s, "# Caf\xc3\xa9\n\n\n\n\n\nspaced    out", u"# Caf\u00e9\n\nspaced out"_s},
        {u"page.html"_s, "<html><body><h1>Title</h1><p>Body text</p></body></html>", u"Title Body text"_s},
        // Not UTF-8: the page is kept, with no text.
        {u"latin.htm"_s, "<p>Caf\xe9</p>", QString()},
        {u"letter.rtf"_s, rtf, u"Rich text\nsecond line"_s},
        {u"data.json"_s, QByteArray("{\"a\":\"b\0c\"}", 11), u"{\"a\":\"bc\"}"_s},
        {u"photo.jpg"_s, "jpeg", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(read(temp.file(row.name, row.content)), row.text) << row.name.toStdString();
    EXPECT_EQ(read(temp / u"bundle.rtfd"_s), u"Rich text\nsecond line"_s);
    EXPECT_EQ(read(temp / u"missing.txt"_s), std::nullopt);
}

TEST_F(DocumentReaderTest, AnOldWordDocumentIsReadThroughLibreOffice)
{
    // The .doc is made from RTF on the spot, so the test needs a working office conversion before
    // it can read anything. The closing \par must not leave a line break at the end of the text.
    const QString rtf = temp.file(u"source.rtf"_s, R"({\rtf1\ansi Contract for the spring season\par})");
    const QString folder = temp.folder(u"out"_s);
    const QString doc = DocumentConvert::convertWithOffice(fileURL(rtf), DocumentConvert::Format::doc, folder);
    EXPECT_EQ(read(doc), u"Contract for the spring season"_s);
}

} // namespace
} // namespace tarnwick
