/*
 * Checks which colours a PDF is found to use, with documents assembled in memory so that each
 * content stream is known exactly. A page and its extra objects go through handWrittenPdf into a
 * temporary file, and the result is compared as a whole DocumentColor. The tests go from single
 * operators on one page to sums over many pages, then to damaged and oversized input. The last
 * ones check the labels and the reading of CMYK keys, which need no PDF.
 */
#include "media/documents/color/DocumentColor.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::TempFolderTest;

struct PdfPage {
    QByteArray content;
    QByteArray resources = "<< >>";
    QByteArray contentDictionary = {};  // extra entries, such as a filter
};

// A PDF written by hand: the catalog (1), the page tree (2), then
// `objects` numbered from 3 in order, then each page and its content.
QByteArray handWrittenPdf(const QList<PdfPage>& pages, const QList<QByteArray>& objects = {})
{
    QList<QByteArray> bodies;
    // Each page takes two numbers, its own and its content's. With one extra object as 3, the
    // first page is 4 with content 5, and the second is 6 with content 7. The page tree is written
    // before the pages, so their numbers have to be worked out ahead.
    const int firstPage = 3 + int(objects.size());
    QByteArray kids;
    for (int index = 0; index < pages.size(); ++index)
        kids += QByteArray::number(firstPage + 2 * index) + " 0 R ";
    bodies.append("<< /Type /Catalog /Pages 2 0 R >>");
    bodies.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
    bodies.append(objects);
    for (int index = 0; index < pages.size(); ++index) {
        const PdfPage& page = pages.at(index);
        bodies.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + page.resources
                      + " /Contents " + QByteArray::number(firstPage + 2 * index + 1) + " 0 R >>");
        // The length counts the bytes as stored, so content for a filter must be passed in already
        // packed.
        bodies.append("<< /Length " + QByteArray::number(page.content.size()) + page.contentDictionary
                      + " >>\nstream\n" + page.content + "\nendstream");
    }
    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> offsets;
    for (int index = 0; index < bodies.size(); ++index) {
        // The offset has to be taken before the object is appended, as the table must point at its
        // first byte.
        offsets.append(pdf.size());
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + bodies.at(index) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one more than the objects because entry 0, the head of the free list, belongs
    // to the table.
    pdf += "xref\n0 " + QByteArray::number(bodies.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes long: ten digits of offset, then ten more characters
    // including the space before the line break. Readers find an entry by multiplying its number.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray stream(const QByteArray& dictionary, const QByteArray& data = {})
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
           + "\nendstream";
}

// Takes the maps of uses first, unlike the struct, so that rows can leave out the zeros at the
// end. The family numbers count pages and the maps count single uses: three CMYK settings on one
// page are still cmyk 1.
DocumentColor page(QMap<QString, qint64> cmykUses = {}, QMap<QString, qint64> rgbUses = {}, qint64 cmyk = 0,
                   qint64 rgb = 0, qint64 gray = 0, QStringList spots = {}, QMap<QString, qint64> spotUses = {})
{
    return DocumentColor{cmyk, rgb, gray, spots, cmykUses, rgbUses, spotUses};
}

class DocumentColorTest : public TempFolderTest {
protected:
    // Gives std::nullopt when the document cannot be read or has no pages.
    std::optional<QList<DocumentColor>> pages(const QByteArray& pdf, int limit = 40)
    {
        return DocumentColor::perPage(fileURL(temp.file(u"doc.pdf"_s, pdf)), limit);
    }
};

TEST_F(DocumentColorTest, EachPageTellsItsColourFamiliesAndValues)
{
    // The #20 in the name is an escaped space, so the expected spot is "Spot Blue".
    const QByteArray separation = "<< /ColorSpace << /CS0 [/Separation /Spot#20Blue /DeviceCMYK null] >> >>";
    // Values are clamped and rounded: 0.125 becomes 13 percent, 1.5 becomes 100, and 0.5 in RGB
    // becomes 80 in hexadecimal. An operator with too few numbers adds no value, but selecting a
    // colour space already counts its family, as the row with three numbers for DeviceCMYK shows.
    // A page starts in gray, so a lone sc counts as gray.
    const struct {
        const char* what;
        // Numbers and operators inside strings, arrays, dictionaries or the data of an inline
        // picture must not count, while a colour after them must. The inline picture's own gray is
        // not counted either.
        PdfPage page;
        // The first extra object is number 3, which is why the rows refer to "3 0 R". One row lets
        // an Indexed space name itself as its base, so following the reference has to come to an
        // end.
        QList<QByteArray> objects;
        // Colour spaces without a readable value still count their family: Lab as RGB, Indexed and
        // Pattern as the space beneath them. ICCBased goes by its number of components, and two
        // match no family. The separations All and None are no spots, and neither an image mask
        // nor anything inside a form adds to the page.
        DocumentColor color;
    } table[] = {
        {"k", {"0.125 0 0 0 k 0 0 10 10 re f"}, {}, page({{u"13/0/0/0"_s, 1}}, {}, 1)},
        {"K clamped", {"-0.5 1.5 2 0.5 K 0.2 0.2 0.2 0.2 K 0.2 0.2 0.2 0.2 K"}, {},
         page({{u"0/100/100/50"_s, 1}, {u"20/20/20/20"_s, 2}}, {}, 1)},
        {"rg", {"1 0.5 0 rg 0 0 1 RG"}, {}, page({}, {{u"#FF8000"_s, 1}, {u"#0000FF"_s, 1}}, 0, 1)},
        {"too few", {"1 0 0 k 1 0 rg"}, {}, page()},
        {"cs DeviceCMYK, sc of three", {"/DeviceCMYK cs 1 0 0 sc"}, {}, page({}, {}, 1)},
        {"sc in the starting gray", {"0.5 sc"}, {}, page({}, {}, 0, 0, 1)},
        {"g and G", {"0.2 g 0.3 G"}, {}, page({}, {}, 0, 0, 1)},
        {"Separation painted twice", {"/CS0 cs 1 scn 0.5 scn", separation}, {},
         page({}, {}, 0, 0, 0, {u"Spot Blue"_s}, {{u"Spot Blue"_s, 2}})},
        {"Separation All", {"/CS0 cs 1 scn", "<< /ColorSpace << /CS0 [/Separation /All /DeviceCMYK null] >> >>"}, {},
         page()},
        {"Separation None", {"/CS0 CS 1 SCN", "<< /ColorSpace << /CS0 [/Separation /None /DeviceGray null] >> >>"},
         {}, page()},
        {"DeviceN", {"/CS0 cs 1 1 scn", "<< /ColorSpace << /CS0 [/DeviceN [/Orange /Green] /DeviceCMYK null] >> >>"},
         {}, page({}, {}, 0, 0, 0, {u"Orange/Green"_s}, {{u"Orange/Green"_s, 1}})},
        {"reals written short", {".5 1. 0 0 k"}, {}, page({{u"50/100/0/0"_s, 1}}, {}, 1)},
        {"numbers inside an array or a dictionary", {"[1 0 0] rg [0 0 0 1] k << /A 1 /B 0 /C 0 >> rg"}, {}, page()},
        {"operators inside strings", {"(1 0 0 rg) Tj (a (b) 0 0 1 rg \\) 1 0 0 RG) Tj <30> Tj"}, {}, page()},
        {"marked content around a colour", {"/Span << /MCID 0 /Alt (x [y) >> BDC 1 0 0 rg EMC"}, {},
         page({}, {{u"#FF0000"_s, 1}}, 0, 1)},
        {"an inline picture's data", {"BI /W 9 /H 1 /BPC 8 /CS /G ID 1 0 0 0 k\nEI 0 1 0 rg"}, {},
         page({}, {{u"#00FF00"_s, 1}}, 0, 1)},
        {"a name with an escape", {"/CS#30 cs 1 scn", separation}, {},
         page({}, {}, 0, 0, 0, {u"Spot Blue"_s}, {{u"Spot Blue"_s, 1}})},
        {"Pattern by name", {"/Pattern cs /P0 scn"}, {}, page()},
        {"Pattern over DeviceRGB", {"/CS1 cs 0.1 0.2 0.3 /P0 scn", "<< /ColorSpace << /CS1 [/Pattern /DeviceRGB] >> >>"},
         {}, page({}, {}, 0, 1)},
        {"ICCBased 3", {"/CS0 cs 1 0 0 sc", "<< /ColorSpace << /CS0 [/ICCBased 3 0 R] >> >>"}, {stream("/N 3")},
         page({}, {{u"#FF0000"_s, 1}}, 0, 1)},
        {"ICCBased 2", {"/CS0 cs 1 0 sc", "<< /ColorSpace << /CS0 [/ICCBased 3 0 R] >> >>"}, {stream("/N 2")}, page()},
        {"Lab", {"/CS0 cs", "<< /ColorSpace << /CS0 [/Lab << /WhitePoint [0.95 1 1.09] >>] >> >>"}, {},
         page({}, {}, 0, 1)},
        {"Indexed over CMYK", {"/CS0 cs 1 sc", "<< /ColorSpace << /CS0 [/Indexed /DeviceCMYK 1 <00000000FFFFFFFF>] >> >>"},
         {}, page({}, {}, 1)},
        {"Indexed over itself", {"/CS0 cs", "<< /ColorSpace << /CS0 3 0 R >> >>"},
         {"[/Indexed 3 0 R 1 <0000>]"}, page()},
        {"CMYK image", {"/Im0 Do", "<< /XObject << /Im0 3 0 R >> >>"},
         {stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK",
                 "\x00\x00\x00\x00")},
         page({}, {}, 1)},
        {"image mask", {"/Im0 Do", "<< /XObject << /Im0 3 0 R >> >>"},
         {stream("/Subtype /Image /Width 1 /Height 1 /ImageMask true /ColorSpace /DeviceRGB", "\x00")}, page()},
        {"colours inside a form only", {"/Fm0 Do", "<< /XObject << /Fm0 3 0 R >> >>"},
         {stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Im0 4 0 R >> >>",
                 "1 0 0 0 k /Im0 Do"),
          stream("/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK", "\x00\x00\x00\x00")},
         page()},
    };
    for (const auto& row : table) {
        const std::optional<QList<DocumentColor>> read = pages(handWrittenPdf({row.page}, row.objects));
        // Stops at the first row that cannot be read, since the lines below use the value.
        ASSERT_TRUE(read) << row.what;
        ASSERT_EQ(read->size(), 1) << row.what;
        EXPECT_EQ(read->first(), row.color) << row.what << "\n" << QJsonDocument(read->first().toJson()).toJson().toStdString();
    }
}

TEST_F(DocumentColorTest, PagesAddUpInOrderUpToForty)
{
    // One page more than the limit of 40, so the sum of 40 shows that the last page was left out.
    QList<PdfPage> cmykPages;
    for (int index = 0; index < 41; ++index)
        cmykPages.append({"0 0 0 1 k"});
    const QString many = temp.file(u"many.pdf"_s, handWrittenPdf(cmykPages));
    const std::optional<DocumentColor> sum = DocumentColor::analyze(fileURL(many));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->cmyk, 40);
    EXPECT_EQ(sum->cmykUses, (QMap<QString, qint64>{{u"0/0/0/100"_s, 40}}));
    EXPECT_EQ(DocumentColor::perPage(fileURL(many), 3)->size(), 3);

    // The spots of one page are sorted, and a later page appends the ones not yet seen. The first
    // page gives Black and Varnish; the second adds Alpha behind them and does not repeat Black.
    const QByteArray spots = "<< /ColorSpace << /V [/Separation /Varnish /DeviceCMYK null] /B [/Separation /Black "
                             "/DeviceCMYK null] /A [/Separation /Alpha /DeviceCMYK null] >> >>";
    const std::optional<DocumentColor> ordered = DocumentColor::analyze(fileURL(temp.file(
        u"spots.pdf"_s, handWrittenPdf({{"/V cs /B CS", spots}, {"/A cs 1 scn /B cs 1 scn", spots}}))));
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered->spots, (QStringList{u"Black"_s, u"Varnish"_s, u"Alpha"_s}));
    // Varnish is missing because it was selected but never given a value; a use is counted at scn,
    // not at cs.
    EXPECT_EQ(ordered->spotUses, (QMap<QString, qint64>{{u"Alpha"_s, 1}, {u"Black"_s, 1}}));
}

// A content stream of "0 0 0 1 k" lines that inflates to `size` bytes
// from a few hundred kilobytes.
QByteArray flateStream(qint64 size)
{
    z_stream zip{};
    deflateInit(&zip, 9);
    // Ten bytes repeated 100,000 times make a chunk of 1,000,000, so the size is rounded up to
    // whole chunks: 200 MiB become 210 of them.
    const QByteArray chunk = QByteArray("0 0 0 1 k\n").repeated(100000);
    QByteArray packed;
    QByteArray out(1 << 20, '\0');
    for (qint64 written = 0; written < size; written += chunk.size()) {
        // The input pointer of zlib may be declared without const, though deflate just reads from
        // it.
        zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
        zip.avail_in = uInt(chunk.size());
        // One call may fill the output before it has taken all the input, so it is repeated with
        // an emptied buffer until nothing is left to read.
        do {
            zip.next_out = reinterpret_cast<Bytef*>(out.data());
            zip.avail_out = uInt(out.size());
            deflate(&zip, Z_NO_FLUSH);
            packed.append(out.constData(), out.size() - zip.avail_out);
        } while (zip.avail_in > 0);
    }
    int state = Z_OK;
    // The compressor still holds data after the last chunk. Z_FINISH has to be repeated with fresh
    // output space until the end of the stream is reported, or the packed data would be cut short.
    while (state != Z_STREAM_END) {
        zip.next_out = reinterpret_cast<Bytef*>(out.data());
        zip.avail_out = uInt(out.size());
        state = deflate(&zip, Z_FINISH);
        packed.append(out.constData(), out.size() - zip.avail_out);
    }
    deflateEnd(&zip);
    return packed;
}

TEST_F(DocumentColorTest, HostileAndBrokenDocumentsGiveNothingOrAnEmptyPage)
{
    const QByteArray good = handWrittenPdf({{"1 0 0 rg"}});
    EXPECT_EQ(pages(good.left(good.size() / 4)), std::nullopt);
    EXPECT_EQ(pages("not a PDF at all"), std::nullopt);
    // A valid document without pages gives no value, not an empty list.
    EXPECT_EQ(pages(handWrittenPdf({})), std::nullopt);

    // 200 MiB of content: that page adds nothing, the others still count.
    const QList<PdfPage> bombed{{flateStream(200ll << 20), "<< >>", " /Filter /FlateDecode"},
                                {"0 1 0 rg"},
                                {flateStream(1000000), "<< >>", " /Filter /FlateDecode"}};
    // The third page is packed the same way but inflates to 1,000,000 bytes, so it is read in
    // full: 100,000 uses on one page. This shows that the first page is left out for its size and
    // not for its filter.
    const std::optional<QList<DocumentColor>> read = pages(handWrittenPdf(bombed));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (QList<DocumentColor>{page(), page({}, {{u"#00FF00"_s, 1}}, 0, 1),
                                           page({{u"0/0/0/100"_s, 100000}}, {}, 1)}));
}

TEST(DocumentColorLabelTest, LabelsNameTheFamiliesAndCountThem)
{
    // The short label names gray just when it stands alone, so 3 CMYK and 5 gray pages read
    // "CMYK". The detailed label keeps gray with its count and lists spots by name without one. A
    // page without colours gets a dash and an empty detail.
    const struct {
        DocumentColor color;
        QString shortLabel;
        QString detailLabel;
    } table[] = {
        {page({}, {}, 3, 0, 5), u"CMYK"_s, u"CMYK ×3 · Gray ×5"_s},
        {page({}, {}, 0, 0, 2), u"Gray"_s, u"Gray ×2"_s},
        {page({}, {}, 1, 0, 0, {u"Black"_s}), u"CMYK + Spot"_s, u"CMYK ×1 · Spot: Black"_s},
        {page({}, {}, 1, 3), u"CMYK + RGB"_s, u"CMYK ×1 · RGB ×3"_s},
        {page({}, {}, 3, 0, 5, {u"Black"_s, u"Varnish"_s}), u"CMYK + Spot"_s, u"CMYK ×3 · Gray ×5 · Spot: Black, Varnish"_s},
        {page(), u"—"_s, QString()},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.color.shortLabel(), row.shortLabel);
        EXPECT_EQ(row.color.detailLabel(), row.detailLabel);
    }
}

TEST(DocumentColorLabelTest, CmykKeysReadBackAsFourPercentages)
{
    EXPECT_EQ(DocumentColor::cmykValues(u"0/100/100/0"_s), (QList<qint64>{0, 100, 100, 0}));
    EXPECT_EQ(DocumentColor::cmykValues(u"#FF8000"_s), QList<qint64>{});
    // Empty and non-numeric pieces are dropped, leaving 5 and 7. A result can therefore have fewer
    // than four values, and its size must be checked before it is used as a CMYK colour.
    EXPECT_EQ(DocumentColor::cmykValues(u"/5//x/7"_s), (QList<qint64>{5, 7}));
    EXPECT_FALSE(page().hasUses());
    // The maps decide, not the page counts: rgb is still 0 here.
    EXPECT_TRUE(page({}, {{u"#FF8000"_s, 1}}).hasUses());
}

} // namespace
} // namespace tarnwick
