/*
 * Checks what can be learnt from office files without opening them in an office program: page or
 * slide counts and the page size in points. The fixture builds real zip archives from small XML
 * parts, and the reader under test picks out the parts it needs and searches them as plain text.
 * The tests go from the text search alone, through presentations and documents, to files that have
 * nothing to tell. They tell a result without facts apart from no result at all.
 */
#include "media/info/MediaInfoReaders.h"
#include "media/info/OfficeInfo.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace tarnwick::OfficeInfo {
namespace {

class OfficeInfoTest : public test::TempFolderTest {
protected:
    // A zip archive of the given parts, made by the zip program.
    QString archive(const QString& name, const QList<std::pair<QString, QByteArray>>& parts)
    {
        // Each archive gets a parts folder of its own, so parts written for one cannot end up in
        // another within the same test.
        const QString folder = temp.folder("parts-" + name);
        QStringList names;
        for (const auto& [part, content] : parts) {
            temp.file("parts-" + name + "/" + part, content);
            names.append(part);
        }
        QProcess zip;
        // The names handed to zip are relative to this folder. Run from elsewhere, zip would not
        // find the parts under the names the reader looks for, such as docProps/app.xml.
        zip.setWorkingDirectory(folder);
        zip.start("/usr/bin/zip", QStringList{"-q", "-r", temp / name} + names);
        // A failed start or a timeout makes waitForFinished false, and the exit code is looked at
        // only after that. The expectation does not end the helper, so the path is returned even
        // when zip failed.
        EXPECT_TRUE(zip.waitForFinished(30'000) && zip.exitCode() == 0) << zip.readAllStandardError().toStdString();
        return temp / name;
    }
};

TEST(XmlReadersTest, TagsAndAttributesAreFoundAsPlainText)
{
    // The content must be a whole number once trimmed: trailing words, a missing end tag or a tag
    // in other case give no value rather than zero.
    EXPECT_EQ(xmlTagInt(u"Slides", u"<Properties><Slides>12</Slides></Properties>"), 12);
    EXPECT_EQ(xmlTagInt(u"Slides", u"<Slides> \t12 </Slides>"), 12) << "spaces and tabs are trimmed";
    EXPECT_FALSE(xmlTagInt(u"Slides", u"<Slides>\n12\n</Slides>")) << "line breaks are not";
    EXPECT_EQ(xmlTagInt(u"Pages", u"<Pages>-3</Pages>"), -3);
    EXPECT_FALSE(xmlTagInt(u"Pages", u"<Pages>3 pages</Pages>"));
    EXPECT_FALSE(xmlTagInt(u"Pages", u"<Pages>3"));
    EXPECT_FALSE(xmlTagInt(u"Pages", u"<pages>3</pages>")) << "case counts";

    // The value between the quotes must be a number as a whole. Unlike tag content it is not
    // trimmed, so the leading space further down already rules it out.
    EXPECT_EQ(xmlAttributeDouble(u"cx", u"<p:sldSz cx=\"9144000\" cy=\"6858000\"/>"), 9144000);
    EXPECT_EQ(xmlAttributeDouble(u"w:w", u"<a w:w=\"1.5\"/><w:pgSz w:w=\"11906\"/>"), 1.5)
        << "the first occurrence, whatever carries it";
    EXPECT_FALSE(xmlAttributeDouble(u"cx", u"<p:sldSz cx=\"wide\"/>"));
    EXPECT_FALSE(xmlAttributeDouble(u"cx", u"<p:sldSz cx=\" 12\"/>"));
    EXPECT_FALSE(xmlAttributeDouble(u"cx", u"<p:sldSz cx=\"12"));
}

TEST_F(OfficeInfoTest, APresentationTellsItsSlidesAndSlideSize)
{
    const QString stated = archive("deck.pptx", {{"docProps/app.xml", "<Properties><Slides>12</Slides></Properties>"},
                                                 {"ppt/presentation.xml",
                                                  "<p:presentation><p:sldSz cx=\"9144000\" cy=\"6858000\"/>"}});
    // The slide size is stored in units of 12700 to the point: 9144000 / 12700 = 720 and 6858000 /
    // 12700 = 540.
    EXPECT_EQ(read(stated), (Facts{12, std::pair{720.0, 540.0}}));

    // A stated count of 0 is not believed, and the slide parts are counted instead. The
    // relationships part under _rels also has slide1.xml in its name but must not be counted,
    // which leaves 2. Without ppt/presentation.xml there is no size.
    const QString listed = archive("slides.PPTX", {{"docProps/app.xml", "<Properties><Slides>0</Slides></Properties>"},
                                                   {"ppt/slides/slide1.xml", "<p:sld/>"},
                                                   {"ppt/slides/slide2.xml", "<p:sld/>"},
                                                   {"ppt/slides/_rels/slide1.xml.rels", "<r/>"}});
    EXPECT_EQ(read(listed), (Facts{2, std::nullopt})) << "the slide parts the archive lists";
}

TEST_F(OfficeInfoTest, ADocumentTellsItsPagesAndPageSize)
{
    const QString docx = archive("letter.docx", {{"docProps/app.xml", "<Properties><Pages>4</Pages></Properties>"},
                                                 {"word/document.xml",
                                                  "<w:document><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"}});
    const std::optional<Facts> facts = read(docx);
    // Stops the test here if there is no size, because the lines below dereference both optionals.
    ASSERT_TRUE(facts && facts->size);
    EXPECT_EQ(facts->pages, 4);
    // Word stores page sizes in twentieths of a point: 11906 / 20 = 595.3 and 16838 / 20 = 841.9,
    // which is A4 in points.
    EXPECT_NEAR(facts->size->first, 595.3, 0.01);
    EXPECT_NEAR(facts->size->second, 841.9, 0.01);
    EXPECT_EQ(MediaInfoReaders::readDocInfo(docx).sizeText(), "A4");
}

TEST_F(OfficeInfoTest, OtherFilesTellNothingAndAnUnreadableArchiveNothingAtAll)
{
    const QString odt = archive("notes.odt", {{"content.xml", "<office:document-content/>"}});
    // An empty Facts is still a result. The two-byte file below gives no value at all, whereas
    // plain text named as a presentation gives empty facts again.
    EXPECT_EQ(read(odt), (Facts{})) << "OpenDocument keeps its counts elsewhere";
    EXPECT_FALSE(read(temp.file("sheet.xlsx", "PK")));
    EXPECT_EQ(read(temp.file("broken.pptx", "not a zip archive")), (Facts{}));
    EXPECT_EQ(MediaInfoReaders::readDocInfo(temp.file("slides.key", "whatever")), DocInfo());
}

} // namespace
} // namespace tarnwick::OfficeInfo
