/*
 * Writes small Office packages into a temporary folder, reads them back through sample() with the
 * layout readers, and checks the kind, fonts, text, colours and pictures that come out. Ordinary
 * packages go through packaged(), which writes and reads in one call. Packages that need links or
 * huge members go through writeEntries(), which only writes and leaves the reading to the test. A
 * picture is identified by its package's URL and its member name, so tests compare against the
 * same URL they read from.
 */
#include "checks/brand/LayoutSample.h"
#include "checks/brand/OfficeSample.h"
#include "platform/files/NativePath.h"
#include "search/files/DocumentFixtures.h"
#include "search/visual/LayoutReaders.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Members = QList<std::pair<QByteArray, QByteArray>>;

const QByteArray kTypes = "<Types/>";

class BrandOfficePackageTest : public test::TempFolderTest {
protected:
    // The result is empty when sample() can make nothing of the package, so callers assert it
    // before looking inside.
    std::optional<Sample> packaged(const QString& name, const Members& members)
    {
        const QString path = temp / name;
        test::writeZip(path, members);
        return sample(fileURL(path), VisualAnalysis::layoutReaders());
    }

    // A package whose entries are written one by one: a regular member of
    // `zeros` zero bytes (written a mebibyte at a time, never held) where
    // zeros is above 0, a link to `link` where that is set, else `content`.
    struct Entry {
        QByteArray name;
        QByteArray content;
        qint64 zeros = 0;
        QByteArray link;
    };
    QUrl writeEntries(const QString& name, const QList<Entry>& entries)
    {
        const QString path = temp / name;
        archive* zip = archive_write_new();
        // libarchive wants the format chosen before the file is opened, and a member's header
        // before its data.
        archive_write_set_format_zip(zip);
        EXPECT_EQ(archive_write_open_filename(zip, QFile::encodeName(path).constData()), ARCHIVE_OK);
        const QByteArray chunk(1 << 20, '\0');
        for (const Entry& item : entries) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, item.name.constData());
            archive_entry_set_filetype(entry, item.link.isEmpty() ? AE_IFREG : AE_IFLNK);
            archive_entry_set_perm(entry, 0644);
            if (!item.link.isEmpty())
                archive_entry_set_symlink(entry, item.link.constData());
            // The header carries the size ahead of the data, so it has to equal what is written
            // below: the zeros, the content, or 0 for a link, whose target is held by the entry
            // itself.
            archive_entry_set_size(entry, item.link.isEmpty() ? (item.zeros > 0 ? item.zeros : item.content.size()) : 0);
            EXPECT_EQ(archive_write_header(zip, entry), ARCHIVE_OK);
            // The last write is cut to what remains: 256 MiB takes 256 full chunks, while 1.5 MiB
            // would take one full chunk and one of half a mebibyte.
            for (qint64 done = 0; done < item.zeros; done += chunk.size())
                archive_write_data(zip, chunk.constData(), size_t(std::min<qint64>(chunk.size(), item.zeros - done)));
            if (item.zeros == 0 && item.link.isEmpty())
                archive_write_data(zip, item.content.constData(), size_t(item.content.size()));
            archive_entry_free(entry);
        }
        // Closing writes the zip's central directory, so the file is complete before its URL goes
        // back to the test.
        archive_write_close(zip);
        archive_write_free(zip);
        return fileURL(path);
    }
};

TEST_F(BrandOfficePackageTest, AWordFilesFontsAreItsOwnWithoutTheThemesReferences)
{
    // The two runs touch in the XML, so the space in "Hello brand" has to come from the reader.
    // "+mn-lt" and "+mj-lt" point at theme fonts and name no font themselves. Acme Sans stands in
    // both parts but is expected once.
    const QByteArray document =
        R"(<w:document><w:body><w:p><w:r><w:rPr><w:rFonts w:ascii="+mn-lt" w:hAnsi="+mn-lt"/></w:rPr>)"
        R"(<w:t>Hello</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii="Acme Sans"/></w:rPr><w:t>brand</w:t></w:r></w:p>)"
        R"(</w:body></w:document>)";
    const QByteArray theme = R"(<a:theme><a:majorFont><a:latin typeface="+mj-lt"/></a:majorFont>)"
                             R"(<a:minorFont><a:latin typeface="Acme Sans"/><a:ea typeface="Acme Serif"/>)"
                             R"(</a:minorFont></a:theme>)";
    const std::optional<Sample> word = packaged(
        u"letter.docx"_s, {{"[Content_Types].xml", kTypes}, {"word/document.xml", document}, {"word/theme/theme1.xml", theme}});
    ASSERT_TRUE(word);
    EXPECT_EQ(word->kind, u"DOCX"_s);
    EXPECT_EQ(word->fonts, (QStringList{u"Acme Sans"_s, u"Acme Serif"_s}));
    EXPECT_TRUE(word->text.simplified().contains(u"Hello brand"_s)) << word->text.toStdString();
    EXPECT_FALSE(word->text.contains(u'<'));
    EXPECT_FALSE(word->vector);
}

TEST_F(BrandOfficePackageTest, SrgbColoursCountTowardsTheirSharesInUpperCase)
{
    // Shares are pooled over all slides: E30613 is counted three times, once from lower case, and
    // 0057B8 once, giving 3/4 and 1/4. The five-digit value is left out of the total too, or the
    // shares would be 0.6 and 0.2.
    const QByteArray slide = R"(<p:sld><a:solidFill><a:srgbClr val="e30613"/></a:solidFill>)"
                             R"(<a:srgbClr val="E30613"/><a:srgbClr val="0057B8"/><a:srgbClr val="12345"/></p:sld>)";
    const std::optional<Sample> deck = packaged(
        u"deck.pptx"_s,
        {{"ppt/slides/slide1.xml", slide}, {"ppt/slides/slide2.xml", R"(<p:sld><a:srgbClr val="E30613"/></p:sld>)"}});
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->kind, u"PPTX"_s);
    EXPECT_EQ(deck->colors, (QList<Swatch>{{u"#E30613"_s, 0.75, {}}, {u"#0057B8"_s, 0.25, {}}}));
}

TEST_F(BrandOfficePackageTest, OnlyPicturesInMediaFoldersAreTakenAndTheyStayInMemory)
{
    // Both the folder and the suffix decide: notes.txt fails by suffix, the embedded picture and
    // the thumbnail by folder. The suffix is compared without regard to case, yet the member name
    // is reported as written.
    const std::optional<Sample> deck = packaged(u"deck.pptx"_s, {{"ppt/slides/slide1.xml", "<p:sld/>"},
                                                                 {"ppt/media/image1.png", "png bytes"},
                                                                 {"ppt/media/notes.txt", "words"},
                                                                 {"ppt/embeddings/image2.png", "elsewhere"},
                                                                 {"docProps/thumbnail.jpeg", "thumbnail"},
                                                                 {"xl/media/IMAGE3.JPEG", "jpeg bytes"}});
    ASSERT_TRUE(deck);
    const QUrl file = fileURL(temp / u"deck.pptx"_s);
    EXPECT_EQ(deck->images, (QList<Picture>{{file, u"ppt/media/image1.png"_s, "png bytes"},
                                            {file, u"xl/media/IMAGE3.JPEG"_s, "jpeg bytes"}}));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"deck.pptx"_s})
        << "nothing unpacked beside it";
}

TEST_F(BrandOfficePackageTest, ABombAndLinkEntriesAreRefusedAndTheRestRead)
{
    // The refused entries stand between readable ones, so "After" and image1.png are found only if
    // reading goes on past each refusal.
    const QUrl file =
        writeEntries(u"hostile.pptx"_s, {{"ppt/slides/slide1.xml", R"(<p:sld><a:t>Before</a:t></p:sld>)", 0, {}},
                                         {"ppt/slides/slide2.xml", {}, 256ll << 20, {}},
                                         {"ppt/slides/slide3.xml", {}, 0, "/etc/passwd"},
                                         {"ppt/media/image9.png", {}, 0, "/etc/shadow"},
                                         {"ppt/media/image1.png", "png bytes", 0, {}},
                                         {"ppt/slides/slide4.xml", R"(<p:sld><a:t>After</a:t></p:sld>)", 0, {}}});
    // 256 MiB of zeros packs into less than 2 MiB, so the size on disk says nothing about what a
    // member unpacks to.
    ASSERT_LT(QFileInfo(temp / u"hostile.pptx"_s).size(), 2 << 20);
    const std::optional<Sample> deck = sample(file, VisualAnalysis::layoutReaders());
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->text.simplified(), u"Before After"_s) << "the bomb skipped, the linked part never read";
    EXPECT_EQ(deck->images, (QList<Picture>{{file, u"ppt/media/image1.png"_s, "png bytes"}}));
}

TEST_F(BrandOfficePackageTest, ALongPartIsReadToItsEnd)
{
    // A report of 50,000 runs, each with its font and colour: 7 MiB, just
    // under a part's bound.
    QByteArray body = "<w:document><w:body>";
    for (int run = 0; run < 50000; ++run)
        body += R"(<w:r><w:rPr><w:rFonts w:ascii="Acme Sans"/><w:color><a:srgbClr val="E30613"/></w:color>)"
                R"(</w:rPr><w:t>word</w:t></w:r><w:r><w:t>)" + QByteArray::number(run) + "</w:t></w:r>";
    body += "</w:body></w:document>";
    // A body above the bound would test the refusal of large parts instead of reading to the end.
    ASSERT_LT(body.size(), kXmlPartBytes);
    const std::optional<Sample> word = packaged(u"report.docx"_s, {{"word/document.xml", body}});
    ASSERT_TRUE(word);
    // Each pass of the loop adds two words, "word" and its number, so 50,000 passes give 100,000
    // words and the last is 49999.
    const QStringList words = word->text.simplified().split(u' ');
    ASSERT_EQ(words.size(), 100000);
    EXPECT_EQ(words.last(), u"49999"_s);
    EXPECT_EQ(word->colors, (QList<Swatch>{{u"#E30613"_s, 1, {}}}));
    EXPECT_EQ(word->fonts, QStringList{u"Acme Sans"_s});
}

TEST_F(BrandOfficePackageTest, PartsThatAreNoUtf8AreSkippedAndWhatIsNoZipGivesNothing)
{
    // A lone E9 byte followed by "<" is broken UTF-8. The whole part is dropped, "Caf" included,
    // while the workbook part is still read.
    const std::optional<Sample> sheet =
        packaged(u"book.xlsx"_s, {{"xl/sharedStrings.xml", "<t>Caf\xe9</t>"}, {"xl/workbook.xml", "<t>Sales</t>"}});
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->kind, u"XLSX"_s);
    EXPECT_EQ(sheet->text.simplified(), u"Sales"_s);

    // A file of no bytes and one of plain text give no sample at all, rather than a sample with
    // empty fields.
    for (const QString& name : {u"empty.docx"_s, u"text.pptx"_s}) {
        const QString path = temp.file(name, name == u"empty.docx"_s ? QByteArray() : "just some text");
        EXPECT_FALSE(sample(fileURL(path), VisualAnalysis::layoutReaders())) << name.toStdString();
    }
}

} // namespace
} // namespace tarnwick::BrandCheck
