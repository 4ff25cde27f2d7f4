/*
 * Tests the check of one layout file against a brand guide, from the file on disk to the ordered
 * list of findings. Each test fills in the guide, writes a layout into a temporary folder, runs
 * the check to its end and compares the findings by code, status, value and fix. A file that
 * cannot be sampled gives one finding and nothing else. Otherwise the check's own findings on
 * colours, fonts, logos and texts come first, then those of the layout review, and last those of a
 * model when an ask is passed in.
 */
#include "checks/brand/LayoutCheck.h"

#include "ColourPdfs.h"
#include "GuideColours.h"
#include "SaidItems.h"
#include "platform/store/Defaults.h"
#include "search/visual/LayoutReaders.h"
#include "support/PdfPages.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

using test::Said;

// Without a prefix the whole list is compared, so such a test also proves that nothing else was
// reported. With one, only items whose code starts with it are compared.
QList<Said> saidOf(const QList<Preflight::Item>& items, const QString& codePrefix = {})
{
    return test::saidOf(items, &Preflight::Item::fix, codePrefix);
}

// A PDF page whose text is set in the named fonts, one line each, as an
// embedded subset or a standard font names them.
QByteArray fontPdf(const QList<QByteArray>& baseFonts)
{
    QByteArray fonts;
    QByteArray content;
    for (qsizetype index = 0; index < baseFonts.size(); ++index) {
        const QByteArray name = "F" + QByteArray::number(index);
        fonts += "/" + name + " << /Type /Font /Subtype /Type1 /BaseFont /" + baseFonts[index] + " >> ";
        // Baselines step down by 40 from 150, so two fonts sit at 150 and 110; a fifth would land
        // at -10.
        content += "BT /" + name + " 24 Tf 20 " + QByteArray::number(150 - 40 * index) + " Td (Summer sale) Tj ET\n";
    }
    return test::colourPdf({content}, "<< /Font << " + fonts + ">> >>");
}

QImage flat(int width, int height, const QColor& colour)
{
    // A new QImage holds uninitialised pixels, so it has to be filled before anything is drawn on
    // it.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A red dot on white, the guide's logo.
QImage dotLogo()
{
    QImage logo = flat(200, 100, Qt::white);
    QPainter painter(&logo);
    painter.setBrush(QColor(u"#FF0033"_s));
    painter.drawEllipse(20, 10, 80, 80);
    // The painter must let go of the image before it is handed to the caller.
    painter.end();
    return logo;
}

// A PNG header that claims 100,000 × 100,000 pixels, and nothing after.
QByteArray hugeHeaderPng()
{
    // At four bytes a pixel the claimed picture would take 40 GB, though the file is a few dozen
    // bytes long. Memory must not be set aside on the header's word.
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452000186A0000186A00806000000");
    png += QByteArray(4, '\0');
    return png;
}

// The members are built in the order they stand: defaults and store need the folder, and store
// needs defaults. A test changes guide first and then calls checked, which reads the guide as it
// is at that moment.
class BrandCheckOfLayoutTest : public testing::Test {
protected:
    test::TempFolder temp;
    Defaults defaults{temp / u"defaults.json"_s};
    BrandStore store{temp / u"brands"_s, defaults};
    BrandGuide guide{u"G1"_s, u"Acme"_s};

    QUrl file(const QString& name, const QByteArray& content)
    {
        return QUrl::fromLocalFile(temp.file(name, content));
    }

    QUrl picture(const QString& name, const QImage& image)
    {
        // The suffix in the name picks the format: .png keeps the pixels exactly, .jpg does not.
        const QString path = temp / name;
        image.save(path);
        return QUrl::fromLocalFile(path);
    }

    QUrl textPdf(const QString& name, const QStringList& lines)
    {
        test::writePdf(temp / name, {{lines}}, {400, 300});
        return QUrl::fromLocalFile(temp / name);
    }

    Preflight::Report checked(const QUrl& layout, const VisualReaders& readers = VisualAnalysis::layoutReaders())
    {
        return test::runTask(check(layout, guide, store, readers));
    }
};

TEST_F(BrandCheckOfLayoutTest, AGuideWithNothingToCheckSaysNothing)
{
    const QUrl layout = textPdf(u"poster.pdf"_s, {u"Summer sale"_s});
    const Preflight::Report report = checked(layout);
    EXPECT_EQ(report.url, layout);
    // A PDF is reported as an image too, and the guide's name serves as the profile name.
    EXPECT_EQ(report.kind, Preflight::Kind::image);
    EXPECT_EQ(report.profileName, u"Acme"_s);
    EXPECT_TRUE(report.items.isEmpty()) << report.plainText().toStdString();
    EXPECT_FALSE(report.safeZone);
}

TEST_F(BrandCheckOfLayoutTest, AFileWithoutASampleIsTheOneFinding)
{
    // Colours, fonts, legal text and margins are all set, so each could add a finding. The rows
    // below show that none does once the file gives no sample.
    guide.colors = {test::colour(u"#FF0033"_s, u"Acme Red"_s, u"primary"_s)};
    guide.fonts = {u"Inter"_s};
    guide.legalText = {u"© Acme"_s};
    guide.layout.emplace().edgeRatio = 0.05;
    const struct {
        QUrl layout;
        Said said;
    } table[] = {
        {QUrl::fromLocalFile(temp / u"gone.pdf"_s),
         {u"BRAND_UNREADABLE"_s, Status::fail, u"file not found"_s, u"Check the file is still there"_s}},
        {file(u"empty.png"_s, {}),
         {u"BRAND_UNREADABLE"_s, Status::fail, u"file is empty (0 bytes)"_s, u"Export the file again"_s}},
        {file(u"notes.txt"_s, "Summer sale\n"), {u"BRAND_UNREADABLE"_s, Status::warn, u"cannot be analysed"_s, {}}},
    };
    for (const auto& row : table) {
        const Preflight::Report report = checked(row.layout);
        EXPECT_EQ(saidOf(report.items), QList<Said>{row.said}) << row.layout.toString().toStdString();
    }
    const Preflight::Report text = checked(file(u"notes.txt"_s, "Summer sale\n"));
    EXPECT_EQ(text.items.first().note, u"Supported: images (incl. CMYK PSD/TIFF), video, PDF, AI, PPTX, DOCX, XLSX"_s);
}

TEST_F(BrandCheckOfLayoutTest, APictureIsNeverJudgedByItsColoursOrFonts)
{
    guide.colors = {test::colour(u"#FF0033"_s, u"Acme Red"_s, u"primary"_s)};
    guide.fonts = {u"Inter"_s};
    // The green is nowhere near the brand red, yet the result is info and not a warning: a raster
    // picture is not held to the palette.
    const Preflight::Report report = checked(picture(u"banner.png"_s, flat(300, 200, QColor(u"#00AA44"_s))));
    EXPECT_EQ(saidOf(report.items),
              (QList<Said>{{u"BRAND_COLORS"_s, Status::info, u"not checked in raster images"_s, {}},
                           {u"BRAND_FONTS"_s, Status::info, u"not checkable in raster files"_s, {}}}));
}

TEST_F(BrandCheckOfLayoutTest, SwatchesCountFromAFortiethAndWithinTheTolerance)
{
    const QString red = u"#FF0033"_s;
    const QString nearRed = u"#F5103A"_s;
    guide.colors = {test::colour(red, u"Acme Red"_s, u"primary"_s)};
    // Using the measured distance itself as the tolerance tests the limit: equal still matches,
    // 0.01 less does not. The share has such a limit too, as 0.04 counts and 0.0399 does not. The
    // passing text names the guide's red, not the shade found.
    const double distance = *BrandGuide::deltaE(red, nearRed);
    const struct {
        double share;
        double tolerance;
        Said said;
    } table[] = {
        {0.04, distance, {u"BRAND_COLORS"_s, Status::pass, u"on palette: #FF0033"_s, {}}},
        {0.0399, distance,
         {u"BRAND_COLORS"_s, Status::warn, u"no brand colours used"_s, u"The layout uses none of the brand colours"_s}},
        {0.3, distance - 0.01,
         {u"BRAND_COLORS"_s, Status::warn, u"no brand colours used"_s, u"The layout uses none of the brand colours"_s}},
    };
    const QUrl layout = textPdf(u"poster.pdf"_s, {u"Summer sale"_s});
    for (const auto& row : table) {
        guide.colorTolerance = row.tolerance;
        // The page's colours as the visual analysis would give them; a grey
        // is never judged.
        VisualReaders readers = VisualAnalysis::layoutReaders();
        // Only the swatches are replaced; the other readers stay real. The lambda refers to row,
        // which works because checked finishes the task within the same pass of the loop.
        readers.swatches = [&](const QImage&, int) {
            return QList<Swatch>{{u"#FFFFFF"_s, 0.6, {}}, {nearRed, row.share, {}}};
        };
        EXPECT_EQ(saidOf(checked(layout, readers).items), QList<Said>{row.said}) << row.share;
    }
}

TEST_F(BrandCheckOfLayoutTest, OneOffPaletteNoteOutweighsTheColoursOnIt)
{
    BrandGuide::Color red = test::colour(u"#FF0033"_s, u"Acme Red"_s, u"primary"_s);
    red.cmyk = QList<qint64>{0, 100, 80, 0};
    guide.colors = {red};
    // The PDF gives ink from 0 to 1, the guide in percent. The first box is the exact red; the
    // second has 80 magenta where the guide has 100, hence Δ20. The prefix would also let a
    // BRAND_COLORS pass through, so its absence is tested.
    const QUrl layout =
        file(u"flyer.pdf"_s, test::colourPdf({"0 1 0.8 0 k 0 0 100 100 re f 0 0.8 0.8 0 k 100 100 50 50 re f"}));
    EXPECT_EQ(saidOf(checked(layout).items, u"BRAND_COLOR"_s),
              (QList<Said>{{u"BRAND_COLOR_OFF"_s, Status::fail,
                            u"C0 M80 Y80 K0 instead of C0 M100 Y80 K0 for Acme Red (Δ20 pts)"_s,
                            u"Use the exact brand values from the guide"_s}}));
}

TEST_F(BrandCheckOfLayoutTest, FontsByFamily)
{
    // Both names come down to the family Helvetica, which is why each finding names it once.
    const QUrl layout = file(u"fonts.pdf"_s, fontPdf({"ABCDEF+Helvetica-Bold", "Helvetica"}));
    const struct {
        QStringList fonts;
        QStringList forbidden;
        QList<Said> said;
    } table[] = {
        {{u"Helvetica Neue"_s}, {}, {{u"BRAND_FONTS"_s, Status::pass, u"Helvetica"_s, {}}}},
        {{u"Inter"_s, u"Source Serif"_s},
         {},
         {{u"BRAND_FONT_OFF"_s, Status::fail, u"Helvetica used instead of Inter/Source Serif"_s,
           u"Replace with the brand typeface"_s}}},
        // A guide font of no letters excuses nothing.
        {{u"—"_s},
         {},
         {{u"BRAND_FONT_OFF"_s, Status::fail, u"Helvetica used instead of —"_s, u"Replace with the brand typeface"_s}}},
        {{},
         {u"Comic Sans"_s, u"Helvetica"_s},
         {{u"BRAND_FONT_FORBIDDEN"_s, Status::fail, u"Helvetica is forbidden by the guide"_s, {}}}},
    };
    // “Helvetica Neue” in the guide accepts Helvetica, so part of a name is enough. That is why
    // “—” needs a rule of its own: without letters it becomes an empty text, and an empty text is
    // part of every name.
    for (const auto& row : table) {
        guide.fonts = row.fonts;
        guide.forbiddenFonts = row.forbidden;
        EXPECT_EQ(saidOf(checked(layout).items, u"BRAND_FONT"_s), row.said) << row.fonts.join(u',').toStdString();
    }

    // With typography the review measures the runs: only forbidden fonts
    // are judged here.
    guide.fonts = {u"Inter"_s};
    // Inter alone would bring BRAND_FONT_OFF, as in the second row above; typography holds that
    // finding back.
    guide.forbiddenFonts = {u"Helvetica"_s};
    guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"headline"_s, 1, std::nullopt}};
    const QList<Preflight::Item> items = checked(layout).items;
    EXPECT_EQ(saidOf(items, u"BRAND_FONT"_s),
              (QList<Said>{{u"BRAND_FONT_FORBIDDEN"_s, Status::fail, u"Helvetica is forbidden by the guide"_s, {}}}));
    EXPECT_FALSE(saidOf(items, u"BRAND_TYPE_HEADLINE"_s).isEmpty()) << "the review's type checks ran";
}

TEST_F(BrandCheckOfLayoutTest, LegalAndForbiddenTextsAreFoundWhateverTheirPunctuation)
{
    // A quoted text is shown whole up to 40 characters. The one of 41 is cut to its first 38 and
    // an ellipsis.
    const QString forty = u"All offers valid until the end of August"_s;
    ASSERT_EQ(forty.size(), 40);
    const QString fortyOne = u"Terms apply: see acme.example/terms today"_s;
    ASSERT_EQ(fortyOne.size(), 41);
    const QUrl layout = textPdf(u"poster.pdf"_s, {u"ALL OFFERS VALID — UNTIL the end of   August."_s,
                                                  u"Terms apply (see acme example terms) today!"_s,
                                                  u"Prices are the cheapest in town"_s});
    // The blank entries and the absent “free” give no finding. One wrong letter, “tawn” for
    // “town”, makes a legal text missing: case, punctuation and spacing are forgiven, spelling is
    // not.
    guide.legalText = {forty, fortyOne, u"  "_s, u"Prices are the cheapest in tawn"_s};
    guide.forbiddenText = {u"CHEAPEST in town"_s, u"free"_s, u""_s};
    EXPECT_EQ(saidOf(checked(layout).items),
              (QList<Said>{
                  {u"BRAND_LEGAL_OK"_s, Status::pass, u"“"_s + forty + u"”"_s, {}},
                  {u"BRAND_LEGAL_OK"_s, Status::pass, u"“Terms apply: see acme.example/terms to…”"_s, {}},
                  {u"BRAND_LEGAL_MISSING"_s, Status::fail, u"“Prices are the cheapest in tawn”"_s,
                   u"Add the mandatory text"_s},
                  {u"BRAND_TEXT_FORBIDDEN"_s, Status::fail, u"contains “CHEAPEST in town”"_s,
                   u"Remove — forbidden by the guide"_s},
              }));
}

TEST_F(BrandCheckOfLayoutTest, NormalisedTexts)
{
    // Letters are lowered, each run of other characters becomes one space, and the ends are
    // trimmed. A text of punctuation alone ends up empty.
    EXPECT_EQ(normalizedText(u"  Ünïcode—Text,  2024!  "_s), u"ünïcode text 2024"_s);
    EXPECT_EQ(normalizedText(u"…"_s), u""_s);
    // A subset tag in a PDF is six letters and a plus, so “ABCDEF+” goes and “ABC+” stays. The
    // style after the hyphen goes in both.
    EXPECT_EQ(fontDisplayName(u"ABCDEF+Helvetica-Bold"_s), u"Helvetica"_s);
    EXPECT_EQ(fontDisplayName(u"ABC+Helvetica-Bold"_s), u"ABC+Helvetica"_s);
    EXPECT_EQ(fontDisplayName(u"Inter"_s), u"Inter"_s);
}

TEST_F(BrandCheckOfLayoutTest, ADocumentWithoutPicturesIsNoLogoWarning)
{
    const QImage logo = dotLogo();
    logo.save(temp / u"acme-logo.png"_s);
    store.addLogo(temp / u"acme-logo.png"_s, guide);

    // The page holds text but no picture, so there is nothing to compare with the logo: that is
    // info, while a picture without a match is a warning.
    const Preflight::Report pdf = checked(textPdf(u"poster.pdf"_s, {u"Summer sale"_s}));
    EXPECT_EQ(saidOf(pdf.items), (QList<Said>{{u"BRAND_LOGO_UNKNOWN"_s, Status::info, u"no images to check"_s, {}}}));
    EXPECT_EQ(pdf.overallStatus(), Status::info);

    // The logo file checked as a layout is recognised.
    guide.minLogoWidthPx = 400;
    EXPECT_EQ(saidOf(checked(picture(u"logo-copy.png"_s, logo)).items),
              (QList<Said>{{u"BRAND_LOGO"_s, Status::pass, u"matches acme-logo"_s, {}},
                           {u"BRAND_LOGO_SMALL"_s, Status::fail, u"logo-copy.png 200 px < 400 px"_s,
                            u"Scale the logo up to the minimum width"_s}}));
}

TEST_F(BrandCheckOfLayoutTest, AnUnreadableLogoRecognisesNothing)
{
    // The file is added but cannot be decoded, so the banner has nothing to match and gets the
    // usual warning.
    store.addLogo(temp.file(u"broken-logo.png"_s, "not a picture"), guide);
    EXPECT_EQ(saidOf(checked(picture(u"banner.png"_s, flat(300, 200, Qt::red))).items),
              (QList<Said>{{u"BRAND_LOGO_UNKNOWN"_s, Status::warn, u"no approved logo variant recognised"_s, {}}}));
}

TEST_F(BrandCheckOfLayoutTest, AHugeHeaderIsUnreadableNotACrash)
{
    const QByteArray png = hugeHeaderPng();
    guide.colors = {test::colour(u"#FF0033"_s, u"Acme Red"_s, u"primary"_s)};
    EXPECT_EQ(saidOf(checked(file(u"huge.png"_s, png)).items),
              (QList<Said>{{u"BRAND_UNREADABLE"_s, Status::warn, u"cannot be analysed"_s, {}}}));
}

TEST_F(BrandCheckOfLayoutTest, AnUnreadablePictureIsTheOneFindingThoughLogosAreLookedFor)
{
    // The logos are searched for while a picture is sampled: a picture the
    // sample cannot read keeps that search's findings out of the report.
    const QImage logo = dotLogo();
    logo.save(temp / u"acme-logo.png"_s);
    store.addLogo(temp / u"acme-logo.png"_s, guide);
    guide.layout.emplace().edgeRatio = 0.05;
    QByteArray cut;
    {
        // The block closes the buffer before the array is cut: a QBuffer's array must not be
        // changed behind its back while it is open.
        QBuffer buffer(&cut);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "JPEG");
    }
    cut.truncate(40);
    const Said unreadable{u"BRAND_UNREADABLE"_s, Status::warn, u"cannot be analysed"_s, {}};
    for (const QUrl& layout : {file(u"huge.png"_s, hugeHeaderPng()), file(u"cut.jpg"_s, cut)})
        EXPECT_EQ(saidOf(checked(layout).items), QList<Said>{unreadable}) << layout.toString().toStdString();
    // The same logo readable as a layout is found by that search.
    EXPECT_EQ(saidOf(checked(picture(u"logo-copy.jpg"_s, logo)).items, u"BRAND_LOGO"_s),
              (QList<Said>{{u"BRAND_LOGO"_s, Status::pass, u"matches acme-logo"_s, {}}}));
}

TEST_F(BrandCheckOfLayoutTest, TheReviewsItemsComeLast)
{
    guide.legalText = {u"Summer sale"_s};
    // On this page of 400 × 300 points the ratio asks for 0.01 × 400 = 4 points, the “≥ 4 pt” that
    // the next test reads in the prompt.
    guide.layout.emplace().edgeRatio = 0.01;
    EXPECT_EQ(saidOf(checked(textPdf(u"poster.pdf"_s, {u"Summer sale"_s})).items),
              (QList<Said>{{u"BRAND_LEGAL_OK"_s, Status::pass, u"“Summer sale”"_s, {}},
                           {u"BRAND_MARGINS"_s, Status::pass, u"text keeps the margin on all sides"_s, {}}}));
}

TEST_F(BrandCheckOfLayoutTest, WithAnAskTheModelLooksLastAtThePageAndTheReviewsMeasures)
{
    guide.legalText = {u"Summer sale"_s};
    guide.layout.emplace().edgeRatio = 0.01;
    QStringList prompts;
    // The lambda is a coroutine that reaches prompts through its capture, so ask is kept in a
    // variable that lives until the task has ended. It answers only when an image comes along, so
    // the two review findings also prove that the page was sent as a picture.
    const ReviewAsk ask = [&prompts](const QString&, const QString& prompt,
                                     const QString& image) -> QCoro::Task<QString> {
        prompts.append(prompt);
        co_return image.isEmpty() ? QString() : uR"({"hierarchy": "unclear", "good": ["Calm and clear"]})"_s;
    };
    const Preflight::Report report =
        test::runTask(check(textPdf(u"poster.pdf"_s, {u"Summer sale"_s}), guide, store,
                            VisualAnalysis::layoutReaders(), ask));
    EXPECT_EQ(saidOf(report.items),
              (QList<Said>{{u"BRAND_LEGAL_OK"_s, Status::pass, u"“Summer sale”"_s, {}},
                           {u"BRAND_MARGINS"_s, Status::pass, u"text keeps the margin on all sides"_s, {}},
                           {u"BRAND_REVIEW_HIERARCHY"_s, Status::info, u"no clear reading order"_s, {}},
                           {u"BRAND_REVIEW"_s, Status::pass, u"Calm and clear"_s, {}}}));
    ASSERT_EQ(prompts.size(), 1);
    // The model hears the review's measures, not the check's own findings.
    EXPECT_TRUE(prompts[0].contains(u"\n- Margins: text keeps the margin on all sides (guide: ≥ 4 pt) — ok\n"_s))
        << prompts[0].toStdString();
    EXPECT_FALSE(prompts[0].contains(u"Legal text"_s));
    EXPECT_TRUE(prompts[0].endsWith(u"Layout file: poster.pdf"_s));
}

} // namespace
} // namespace tarnwick::BrandCheck
