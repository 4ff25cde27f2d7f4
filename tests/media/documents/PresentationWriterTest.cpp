/*
 * Checks the building of a presentation from page pictures, first in memory and then on disk. The
 * parts function gives the package as an ordered list of paths and bytes, which the tests compare
 * by path, by fragments of XML and by parsing. The write function puts the same parts into a file,
 * and the file tests read that package back and compare it with a freshly built list. They also
 * check that a refused write leaves the older file alone.
 */
#include "media/documents/PresentationWriter.h"

#include "media/documents/ConvertError.h"
#include "media/documents/PackageReading.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::PresentationWriter {
namespace {

using Parts = QList<std::pair<QString, QByteArray>>;

// Keeps the order of the parts, so comparing two of these lists checks their sequence as well as
// their names.
QStringList paths(const Parts& parts)
{
    QStringList list;
    for (const auto& part : parts)
        list.append(part.first);
    return list;
}

// A missing path is reported as a failure here, so a check that expects some text to be absent
// cannot pass unnoticed on the empty bytes returned.
QByteArray part(const Parts& parts, const QString& path)
{
    for (const auto& each : parts) {
        if (each.first == path)
            return each.second;
    }
    ADD_FAILURE() << "no part " << path.toStdString();
    return {};
}

// The moment of writing, which differs from one call to the next.
QByteArray withoutDates(QByteArray xml)
{
    // Two calls may fall into different seconds, so their timestamps have to go before the bytes
    // are compared. Just the form with seconds and a final Z is removed; a date written in another
    // way would still count as a difference.
    return QString::fromUtf8(xml).remove(QRegularExpression(u"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"_s)).toUtf8();
}

// The order is part of the expectation: the content types come first, and the parts of the slides
// follow after the theme.
const QStringList kFixedParts{
    u"[Content_Types].xml"_s,
    u"_rels/.rels"_s,
    u"docProps/core.xml"_s,
    u"docProps/app.xml"_s,
    u"ppt/presentation.xml"_s,
    u"ppt/_rels/presentation.xml.rels"_s,
    u"ppt/slideMasters/slideMaster1.xml"_s,
    u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s,
    u"ppt/slideLayouts/slideLayout1.xml"_s,
    u"ppt/slideLayouts/_rels/slideLayout1.xml.rels"_s,
    u"ppt/theme/theme1.xml"_s,
};

// A portrait page followed by the same page in landscape, in points, so the second cannot fill a
// slide sized for the first. The bytes are no real pictures; they are expected to pass through as
// they are, and the format becomes the extension of the media part.
QList<Slide> letterDeck()
{
    return {{"png bytes", u"png"_s, 612, 792}, {"jpeg bytes", u"jpeg"_s, 792, 612}};
}

TEST(PresentationWriterTest, TheSlideSizeIsThePictureInEmuBetweenOneAndFiftySixInches)
{
    // A point is 12,700 EMU and an inch 914,400, so 612 points give 7,772,400. Outside the limits
    // both sides scale together: 5000 points would be 63,500,000, over the 51,206,400 of 56
    // inches, so both sides shrink by 0.8064 and 3000 points end at 30,723,840. 20 x 10 points
    // grow by 7.2 until the short side reaches an inch.
    const struct {
        double width;
        double height;
        Size expected;
    } cases[] = {
        {612, 792, {7'772'400, 10'058'400}},
        {960, 540, {12'192'000, 6'858'000}},
        {5000, 3000, {51'206'400, 30'723'840}},
        {20, 10, {1'828'800, 914'400}},
        {0.5, 0.5, {914'400, 914'400}},
        {72, 72, {914'400, 914'400}},
        // Brought up to an inch, the long side passes 56 inches and is cut
        // on its own.
        {1, 100, {914'400, 51'206'400}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(slideSize(each.width, each.height), each.expected) << each.width << " x " << each.height;
}

TEST(PresentationWriterTest, WithoutSlidesThePackageHasOnlyItsFixedPartsOnTheWideDefaultSize)
{
    const Parts parts = PresentationWriter::parts({}, false, u"Empty"_s);
    EXPECT_EQ(paths(parts), kFixedParts);
    EXPECT_TRUE(part(parts, u"docProps/app.xml"_s).contains("<Slides>0</Slides>"));
    const QByteArray presentation = part(parts, u"ppt/presentation.xml"_s);
    EXPECT_TRUE(presentation.contains("<p:sldSz cx=\"12192000\" cy=\"6858000\"/>"));
    // The list element stays in the XML even when it has no entries.
    EXPECT_TRUE(presentation.contains("<p:sldIdLst></p:sldIdLst>"));
    const QByteArray links = part(parts, u"ppt/_rels/presentation.xml.rels"_s);
    // The master takes the first id and the theme the one after the last slide. Without slides
    // that is rId2; with two slides, which take rId2 and rId3, it is rId4.
    EXPECT_TRUE(links.contains("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/slideMaster\" Target=\"slideMasters/slideMaster1.xml\""));
    EXPECT_TRUE(links.contains("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/theme\" Target=\"theme/theme1.xml\""));
    EXPECT_FALSE(part(parts, u"[Content_Types].xml"_s).contains("/ppt/slides/"));
}

TEST(PresentationWriterTest, EverySlideHasItsThreePartsAndItsPictureFittedAndCentredOnTheFirstSlidesSize)
{
    const Parts parts = PresentationWriter::parts(letterDeck(), false, u"Letters"_s);
    const QStringList slideParts{
        u"ppt/slides/slide1.xml"_s, u"ppt/slides/_rels/slide1.xml.rels"_s, u"ppt/media/image1.png"_s,
        u"ppt/slides/slide2.xml"_s, u"ppt/slides/_rels/slide2.xml.rels"_s, u"ppt/media/image2.jpeg"_s,
    };
    // The three parts of one slide stand together, slide after slide, behind the fixed parts.
    EXPECT_EQ(paths(parts), kFixedParts + slideParts);
    EXPECT_EQ(part(parts, u"ppt/media/image2.jpeg"_s), "jpeg bytes");
    EXPECT_TRUE(part(parts, u"ppt/presentation.xml"_s).contains("<p:sldSz cx=\"7772400\" cy=\"10058400\"/>"));
    // Slide ids start at 256, the lowest value the format allows. The r:id values must match the
    // ids in the relationships part, where rId1 is the master.
    EXPECT_TRUE(part(parts, u"ppt/presentation.xml"_s)
                    .contains("<p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/>"));
    EXPECT_TRUE(part(parts, u"ppt/_rels/presentation.xml.rels"_s).contains("Id=\"rId4\" Type=\"http://schemas."
                                                                           "openxmlformats.org/officeDocument/2006/"
                                                                           "relationships/theme\""));
    // The first picture sets the slide size, so it fills its slide without an offset.
    EXPECT_TRUE(part(parts, u"ppt/slides/slide1.xml"_s)
                    .contains("<a:off x=\"0\" y=\"0\"/><a:ext cx=\"7772400\" cy=\"10058400\"/>"));
    // 612 × 7,772,400 / 792 = 6,005,945.45: letterboxed, (10,058,400 −
    // 6,005,945) / 2 from the top.
    EXPECT_TRUE(part(parts, u"ppt/slides/slide2.xml"_s)
                    .contains("<a:off x=\"0\" y=\"2026227\"/><a:ext cx=\"7772400\" cy=\"6005945\"/>"));
    EXPECT_TRUE(part(parts, u"ppt/slides/slide2.xml"_s).contains("name=\"Page 2\""));
    EXPECT_TRUE(part(parts, u"ppt/slides/_rels/slide2.xml.rels"_s).contains("Target=\"../media/image2.jpeg\""));
    EXPECT_TRUE(part(parts, u"docProps/app.xml"_s).contains("<Slides>2</Slides>"));
    EXPECT_TRUE(part(parts, u"[Content_Types].xml"_s)
                    .contains("<Override PartName=\"/ppt/slides/slide2.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>"));

    // Parses each XML part to its end, since a fragment found by the checks above says nothing
    // about the rest. The declaration must be the very first bytes, with no byte order mark before
    // it. The media parts are skipped.
    for (const auto& [path, bytes] : parts) {
        if (!path.endsWith(u".xml"_s) && !path.endsWith(u".rels"_s))
            continue;
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<"))
            << path.toStdString();
        QXmlStreamReader reader(bytes);
        // The reader also counts as being at the end after an error, so the loop stops on broken
        // XML and hasError tells the two apart.
        while (!reader.atEnd())
            reader.readNext();
        EXPECT_FALSE(reader.hasError()) << path.toStdString() << ": " << reader.errorString().toStdString();
    }
}

TEST(PresentationWriterTest, TheTitleIsEscapedExceptForApostrophesAndTheSlideShowDiffersOnlyInOneContentType)
{
    const QString title = u"Tom & Jerry's <\"best\">"_s;
    const Parts deck = PresentationWriter::parts(letterDeck(), false, title);
    const Parts show = PresentationWriter::parts(letterDeck(), true, title);
    // Double quotes become entities although element text does not require it, while the
    // apostrophe stays as typed.
    EXPECT_TRUE(part(deck, u"docProps/core.xml"_s)
                    .contains("<dc:title>Tom &amp; Jerry's &lt;&quot;best&quot;&gt;</dc:title>"));
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(paths(deck), paths(show));
    for (qsizetype index = 0; index < deck.size(); ++index) {
        // Swapping the main content type in the deck has to give the slide show's part byte for
        // byte. The replacement works on a copy, as the list is const.
        if (deck[index].first == u"[Content_Types].xml"_s)
            EXPECT_EQ(QByteArray(deck[index].second)
                          .replace("presentationml.presentation.main+xml", "presentationml.slideshow.main+xml"),
                      show[index].second);
        else
            EXPECT_EQ(withoutDates(deck[index].second), withoutDates(show[index].second)) << index;
    }
    // Without this check the comparison above would also pass if neither package held the type
    // being replaced.
    EXPECT_TRUE(part(show, u"[Content_Types].xml"_s).contains("presentationml.slideshow.main+xml"));
}

class PresentationWriterFileTest : public test::TempFolderTest {};

// Refuses every write into a file beside the output.
class RefusedWrites : public FileSystemFaults {
public:
    // Writes fail as on a full disk, while other calls get 0, which stands for no error.
    int error(Call call, const QString&) override { return call == Call::write ? ENOSPC : 0; }
};

TEST_F(PresentationWriterFileTest, ThePackageStartsWithItsContentTypesAndHoldsEveryPartUnchanged)
{
    const QString output = temp / u"deck.pptx"_s;
    write(letterDeck(), false, u"Letters"_s, fileURL(output));
    const Parts read = test::packageMembers(output);
    const Parts built = PresentationWriter::parts(letterDeck(), false, u"Letters"_s);
    // Compares names and order before the contents, so the loop can pair the members by index.
    ASSERT_EQ(paths(read), paths(built));
    for (qsizetype index = 0; index < read.size(); ++index)
        EXPECT_EQ(withoutDates(read[index].second), withoutDates(built[index].second)) << index;
}

TEST_F(PresentationWriterFileTest, AnExistingOutputIsReplacedWholeAndAFailedWriteLeavesItAsItWas)
{
    // The older content is no package at all, so reading members back shows that it was replaced
    // and not added to.
    const QString output = temp.file(u"deck.pptx"_s, "an older deck");
    write(letterDeck(), true, u"Letters"_s, fileURL(output));
    // Eleven fixed parts and three for each of the two slides make 17.
    EXPECT_EQ(test::packageMembers(output).size(), kFixedParts.size() + 6);

    // Reads the finished package before the refused write. Comparing bytes instead of members also
    // shows a change in the archive itself.
    const QByteArray before = [&] {
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        // Lives just for this block, so the faults are gone before the file is read back.
        RefusedWrites refused;
        try {
            write({{"other", u"png"_s, 100, 100}}, false, u"Other"_s, fileURL(output));
            ADD_FAILURE() << "the write went through";
        } catch (const DocumentConvert::ConvertError& error) {
            EXPECT_EQ(error.reason(), DocumentConvert::ConvertError::Reason::failed);
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"deck.pptx: "_s)) << error.what();
        }
    }
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Hidden entries are listed too, so a temporary file left beside the output by the failed
    // write would show up.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"deck.pptx"_s});
}

} // namespace
} // namespace tarnwick::PresentationWriter
