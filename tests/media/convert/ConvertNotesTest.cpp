/*
 * Checks the short texts that stand beside conversion choices: notes on pictures, sound, documents
 * and fonts, option titles, menu labels and result counts. The tests call free functions with
 * plain values and compare the answers exactly, so a changed dash, dot or space fails them.
 * Sources are passed as URLs built by files(), and nothing is written to disk. The expected texts
 * therefore follow from file names, the target and, for documents, a function that says whether
 * LibreOffice is there.
 */
#include "media/convert/ConvertNotes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ConvertNotes {
namespace {

QList<QUrl> files(const QStringList& names)
{
    // The paths need not exist: "a.png" becomes /work/in/a.png, and a note that had to open its
    // file would fail here.
    QList<QUrl> urls;
    for (const QString& name : names)
        urls.append(QUrl::fromLocalFile(u"/work/in/"_s + name));
    return urls;
}

TEST(ConvertNotesTest, PictureNoteJoinsTheTargetsNoteAndTheFlatteningOfTransparency)
{
    struct Case {
        ImageFormat target;
        bool toPDF;
        QStringList names;
        std::optional<QString> note;
    };
    // nullopt stands for no note at all. One source that may be transparent is enough for the
    // flattening text: a.jpg with b.png gets it, a.jpg with b.JPEG does not. The EPS row has both
    // a target note and flattening, which are joined by " · ".
    const Case cases[] = {
        {ImageFormat::webp, true, {u"a.png"_s}, std::nullopt},
        {ImageFormat::png, false, {u"a.jpg"_s}, std::nullopt},
        {ImageFormat::jpeg, false, {u"a.jpg"_s, u"b.png"_s}, u"transparency is flattened on white"_s},
        {ImageFormat::heic, false, {u"a.psd"_s}, u"About half the size of JPEG; opens on Apple devices"_s},
        {ImageFormat::bmp, false, {u"a.jpg"_s, u"b.JPEG"_s}, std::nullopt},
        {ImageFormat::eps, false, {u"logo.svg"_s},
         u"Raster, Photoshop-compatible · transparency is flattened on white"_s},
        // A camera picture is read but keeps no transparency.
        {ImageFormat::jpeg, false, {u"shot.cr2"_s}, std::nullopt},
        {ImageFormat::bmp, false, {u"scan.heics"_s}, u"transparency is flattened on white"_s},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.target.rawValue().toStdString() + " " + item.names.join(u',').toStdString());
        EXPECT_EQ(imageNote(item.target, item.toPDF, files(item.names)), item.note);
    }
}

TEST(ConvertNotesTest, QualityIsOfferedForLossyTargetsOutsideThePdfAndShownInWholePercent)
{
    // Two conditions must hold: a lossy target and no PDF. JPEG meets both here and loses the
    // control once the PDF flag is true.
    EXPECT_TRUE(showsQuality(ImageFormat::jpeg, false));
    EXPECT_FALSE(showsQuality(ImageFormat::jpeg, true));
    EXPECT_FALSE(showsQuality(ImageFormat::png, false));
    EXPECT_EQ(qualityText(0.1), u"10%"_s);
    EXPECT_EQ(qualityText(1.0), u"100%"_s);
    // 0.875 gives 87.5, which must round to 88; cutting off the fraction would show 87%.
    EXPECT_EQ(qualityText(0.875), u"88%"_s);
    EXPECT_EQ(qualityText(0.9), u"90%"_s);
}

TEST(ConvertNotesTest, OptionTitlesAreBuiltFromTheirNumbers)
{
    EXPECT_EQ(fpsTitle(24), u"24 fps"_s);
    EXPECT_EQ(scaleTitle(0.25), u"25%"_s);
    EXPECT_EQ(bitrateTitle(320000), u"320 kbit/s"_s);
    EXPECT_EQ(dpiTitle(300), u"300"_s);
    // Sizes count in powers of ten: 12,300,000 / 1,000,000 = 12.3. Dividing by 1024 twice would
    // give 11.7.
    EXPECT_EQ(totalText(12'300'000), u"≈ 12.3 MB total"_s);
}

TEST(ConvertNotesTest, SoundLineNamesTheSourcesAndTheTargetsNote)
{
    // b.wav and c.WAV differ in letter case alone and are named once, as WAV.
    EXPECT_EQ(audioLine(files({u"a.mp3"_s, u"b.wav"_s, u"c.WAV"_s}), MediaConvert::AudioFormat::aac),
              u"From MP3, WAV · Up to 48 kHz and 8 channels — higher rates are converted"_s);
    EXPECT_EQ(audioLine(files({u"a.wav"_s}), MediaConvert::AudioFormat::flac), u"From WAV"_s);
    // The names come out sorted, not in file order, and "aif" is shown as AIFF.
    EXPECT_EQ(audioSourceSummary(files({u"a.m4a"_s, u"b.aif"_s})), u"AIFF, M4A"_s);
    // Four different formats are counted instead of listed.
    EXPECT_EQ(audioSourceSummary(files({u"a.mp3"_s, u"b.wav"_s, u"c.flac"_s, u"d.ogg"_s})), u"4 formats"_s);
    EXPECT_EQ(audioSourceSummary({}), QString());
}

TEST(ConvertNotesTest, DocumentNoteFollowsTheRouteOfTheDocuments)
{
    using Format = DocumentConvert::Format;
    struct Case {
        Format target;
        QStringList names;
        bool officeInstalled;
        std::optional<QString> note;
    };
    // The old.xls rows differ in officeInstalled alone, which turns "need LibreOffice" into "go
    // through LibreOffice". CSV and XLSX sources have notes that hold without it.
    const Case cases[] = {
        {Format::pdf, {u"deck.key"_s}, true, u"Exported by LibreOffice"_s},
        {Format::png, {u"deck.key"_s}, true, u"Exported by LibreOffice, one image per slide"_s},
        {Format::pdf, {u"deck.pptx"_s}, false, u"Needs LibreOffice — nothing built in reads these"_s},
        {Format::html, {u"notes.md"_s}, false, u"Markdown is formatted — headings, lists, bold, links, tables"_s},
        {Format::pdf, {u"letter.docx"_s}, false, u"A4 layout with pictures and tables; text stays selectable"_s},
        {Format::pdf, {u"table.csv"_s}, false, u"Drawn as a table — no LibreOffice needed"_s},
        {Format::xlsx, {u"table.csv"_s}, false, u"No LibreOffice needed"_s},
        {Format::tsv, {u"book.xlsx"_s}, false, u"No LibreOffice needed — one file per sheet"_s},
        {Format::csv, {u"old.xls"_s}, false, u"XLS and Numbers files need LibreOffice"_s},
        {Format::csv, {u"old.xls"_s}, true, u"XLS and Numbers files go through LibreOffice"_s},
        {Format::txt, {u"scan.pdf"_s}, false, u"Scanned pages are read by text recognition"_s},
        {Format::png, {u"scan.pdf"_s}, false, u"One image per page, as the default viewer shows it"_s},
        {Format::rtf, {u"letter.docx"_s}, false, std::nullopt},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.target.rawValue().toStdString() + " " + item.names.join(u',').toStdString());
        // The answer is the same whatever name is asked for, so the result does not depend on what
        // the test machine has installed.
        const auto installed = [&](const QString&) { return item.officeInstalled; };
        EXPECT_EQ(documentNote(item.target, files(item.names), installed), item.note);
    }
}

TEST(ConvertNotesTest, FontNoteCountsTheFilesAlreadyInTheTarget)
{
    using Format = FontConvert::Format;
    // The desktop target covers both TTF and OTF, so all three files count as already converted
    // and the text says "all" instead of a number.
    EXPECT_EQ(fontNote(Format::desktop, files({u"a.ttf"_s, u"b.ttf"_s, u"c.otf"_s})),
              u"TTF or OTF — whichever matches the font's outlines · all are TTF / OTF already"_s);
    EXPECT_EQ(fontNote(Format::woff2, files({u"a.ttf"_s, u"b.ttf"_s, u"c.woff"_s})),
              u"For the web — smallest, every current browser"_s);
    // One of two files is already WOFF2, hence the count; the call above has none and gets no
    // suffix.
    EXPECT_EQ(fontNote(Format::woff2, files({u"a.woff2"_s, u"b.otf"_s})),
              u"For the web — smallest, every current browser · 1 already WOFF2, skipped"_s);
    EXPECT_EQ(fontNote(Format::woff, files({u"set.ttc"_s, u"other.TTC"_s})),
              u"For the web — older browsers · a collection (TTC) becomes one file per style"_s);
}

TEST(ConvertNotesTest, MenuTextsAndTheRunsResult)
{
    ConvertChoice choice;
    choice.title = u"AAC"_s;
    choice.subtitle = u"Compressed"_s;
    EXPECT_EQ(menuItemText(choice), u"AAC — Compressed"_s);
    choice.title = u"MP4 H.264"_s;
    // The same choice is reused, so the subtitle must be cleared or "Compressed" would still be
    // appended.
    choice.subtitle.reset();
    EXPECT_EQ(menuItemText(choice), u"MP4 H.264"_s);
    // Four and five are the two sides of the limit at which the title changes and the chevron
    // appears.
    EXPECT_EQ(formatMenuTitle(4), u"Format"_s);
    EXPECT_FALSE(formatMenuHasChevron(4));
    EXPECT_EQ(formatMenuTitle(5), u"Select format"_s);
    EXPECT_TRUE(formatMenuHasChevron(5));
    EXPECT_EQ(createdText(1), u"1 file created"_s);
    EXPECT_EQ(createdText(3), u"3 files created"_s);
    EXPECT_EQ(failedText(2), u"2 failed"_s);
}

} // namespace
} // namespace tarnwick::ConvertNotes
