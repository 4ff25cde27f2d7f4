/*
 * Checks what is shown about one face: its information rows, its sample characters, the font it is
 * drawn in and the joined formats of a family. The faces are first read from files in the
 * temporary folder, and the later calls go back to those files by path and index, which is why
 * several tests replace or delete a file in between. A small font built by a Python script
 * supplies exact contents where DejaVu has too much.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"

#include "LibraryFixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QStringList labels(const QList<FontInfoRow>& rows)
{
    QStringList found;
    for (const FontInfoRow& row : rows)
        found.append(row.label);
    return found;
}

// Gives the first match, or an empty string for a label that has no row.
QString valueOf(const QList<FontInfoRow>& rows, const QString& label)
{
    for (const FontInfoRow& row : rows)
        if (row.label == label)
            return row.value;
    return {};
}

// A TrueType font fontTools builds with a glyph for every Basic Latin
// character and names for family, style and PostScript only.
QByteArray basicLatinFont(const QString& path)
{
    // The end of a Python range is left out, so the codes run from 0x20 to 0x7E, which is 95
    // characters. The .notdef glyph has no character, and one triangle serves as the outline of
    // each glyph.
    static const QString script = uR"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
codes = list(range(0x20, 0x7F))
names = ['.notdef'] + ['g%04X' % c for c in codes]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap({c: 'g%04X' % c for c in codes})
pen = TTGlyphPen(None)
pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((500, 700)); pen.closePath()
glyph = pen.glyph()
fb.setupGlyf({n: glyph for n in names})
fb.setupHorizontalMetrics({n: (600, 100) for n in names})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({'familyName': 'Latin', 'styleName': 'Regular', 'psName': 'Latin-Regular'})
fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.font.save(sys.argv[1])
)"_s;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
    // A Python that does not start, runs past a minute or ends with an error gives empty bytes,
    // which the callers assert against.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FontInformation : public test::LibraryFixture {};

TEST_F(FontInformation, AFaceOfACollectionIsFoundByIndexUntilTheFileNoLongerHasIt)
{
    const QByteArray mono = test::dejavu("DejaVuSansMono.ttf");
    ASSERT_FALSE(mono.isEmpty());
    // The mono font is third, so the rows for index 2 must name it and not the first member.
    const QString path = temp.file(u"Three.ttc"_s, test::collection({sans, serif, mono}));
    const QList<FontFace> faces = FontLibrary::faces(fileURL(path));
    ASSERT_EQ(faces.size(), 3);
    const QList<FontInfoRow> rows = FontLibrary::infoRows(faces[2]);
    EXPECT_EQ(valueOf(rows, u"PostScript"_s), u"DejaVuSansMono"_s);
    EXPECT_EQ(valueOf(rows, u"Weight"_s), u"400 · monospaced"_s);
    // "Three.ttc" and the separator make twelve characters; what follows them is left open.
    EXPECT_EQ(valueOf(rows, u"File"_s).left(12), u"Three.ttc · "_s);
    EXPECT_EQ(valueOf(rows, u"Glyphs"_s).toLongLong() > 1000, true);

    // The same path now holds two fonts. The face with index 2 is out of date and gets nothing,
    // not another member's data, while index 1 is still found.
    QFile::remove(path);
    temp.file(u"Three.ttc"_s, test::collection(sans, serif));
    EXPECT_TRUE(FontLibrary::infoRows(faces[2]).isEmpty());
    EXPECT_TRUE(FontLibrary::sampleCharacters(faces[2], 120).isEmpty());
    EXPECT_FALSE(FontLibrary::infoRows(faces[1]).isEmpty());
    QFile::remove(path);
    EXPECT_TRUE(FontLibrary::infoRows(faces[0]).isEmpty()) << "a deleted file has no rows";
}

TEST_F(FontInformation, OnlyTheNamesAFontHasGiveRowsInTheirOrderAndTheWeightRowTellsSlantAndPitch)
{
    const QByteArray latin = basicLatinFont(temp / u"built.ttf"_s);
    ASSERT_FALSE(latin.isEmpty()) << "fontTools could not build the font";
    FontFace face = FontLibrary::faces(fileURL(temp.file(u"Latin.ttf"_s, latin))).value(0);
    ASSERT_EQ(face.postScript, u"Latin-Regular"_s);
    QStringList found = labels(FontLibrary::infoRows(face));
    EXPECT_FALSE(found.contains(u"Designer"_s));
    EXPECT_FALSE(found.contains(u"Trademark"_s));
    // Taking the rest of the list from "Glyphs" on also shows that no other row follows "File".
    EXPECT_EQ(found.mid(found.indexOf(u"Glyphs"_s)), (QStringList{u"Glyphs"_s, u"Weight"_s, u"File"_s}));
    EXPECT_EQ(found.front(), u"PostScript"_s) << "the font has no full name";
    // DejaVu's names keep the order of the rows.
    const QStringList dejavu =
        labels(FontLibrary::infoRows(FontLibrary::faces(fileURL(temp.file(u"Sans.ttf"_s, sans))).value(0)));
    const QStringList order{u"Full name"_s, u"PostScript"_s, u"Designer"_s, u"Manufacturer"_s, u"Version"_s,
                            u"Copyright"_s, u"License"_s,   u"Trademark"_s, u"Glyphs"_s,       u"Weight"_s,
                            u"File"_s};
    // Filtering the full order by the labels found checks their sequence without fixing which
    // optional names this DejaVu has. A label missing from the order would also make the two lists
    // differ.
    QStringList kept = order;
    kept.removeIf([&](const QString& label) { return !dejavu.contains(label); });
    EXPECT_EQ(dejavu, kept);
    EXPECT_TRUE(dejavu.contains(u"Full name"_s) && dejavu.contains(u"Copyright"_s));
    // Only the record in memory changes, while the file still holds an upright regular font. The
    // row therefore takes weight and slant from the face, and 0.4 reads as class 700.
    face.weight = 0.4;
    face.italic = true;
    EXPECT_EQ(valueOf(FontLibrary::infoRows(face), u"Weight"_s), u"700 italic"_s);
}

TEST_F(FontInformation, SampleCharactersComeByBlockUpToTheLimitSpaceIncluded)
{
    const QByteArray latin = basicLatinFont(temp / u"built.ttf"_s);
    ASSERT_FALSE(latin.isEmpty());
    const FontFace basic = FontLibrary::faces(fileURL(temp.file(u"Latin.ttf"_s, latin))).value(0);
    const QStringList all = FontLibrary::sampleCharacters(basic, 120);
    // All 95 mapped characters come although the limit is 120, so the limit is an upper bound and
    // nothing is padded.
    ASSERT_EQ(all.size(), 95);
    EXPECT_EQ(all.front(), u" "_s);
    EXPECT_EQ(all.back(), u"~"_s);
    // With a limit of ten the characters are 0x20 to 0x29, from the space to the closing
    // parenthesis.
    EXPECT_EQ(FontLibrary::sampleCharacters(basic, 10).join(QString()), u" !\"#$%&'()"_s);

    const FontFace wide = FontLibrary::faces(fileURL(temp.file(u"Sans.ttf"_s, sans))).value(0);
    const QStringList many = FontLibrary::sampleCharacters(wide, 120);
    ASSERT_EQ(many.size(), 120);
    // Basic Latin fills indexes 0 to 94. The next character is U+00A0 at index 95, so index 119 is
    // 24 further on, at U+00B8.
    EXPECT_EQ(many[94], u"~"_s);
    EXPECT_EQ(many[95], QString(QChar(0x00A0)));
    EXPECT_EQ(many[119], QString(QChar(0x00B8)));
}

TEST_F(FontInformation, AFaceIsDrawnInItsOwnFontAddedOnceAndAFileGoneGivesNone)
{
    const QByteArray latin = basicLatinFont(temp / u"built.ttf"_s);
    ASSERT_FALSE(latin.isEmpty());
    auto fonts = library();
    const FontFace own = FontLibrary::faces(fileURL(temp.file(u"Latin.ttf"_s, latin))).value(0);
    const std::optional<QFont> drawn = fonts->font(own, 22);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(QFontInfo(*drawn).family(), u"Latin"_s) << "not installed: only the face's own bytes give it";
    EXPECT_EQ(drawn->pointSizeF(), 22);
    // Counted after the first call, so a family registered by the second size would show as a
    // difference.
    const int families = QFontDatabase::families().size();
    EXPECT_EQ(fonts->font(own, 40)->family(), drawn->family());
    EXPECT_EQ(QFontDatabase::families().size(), families) << "added once";

    const QList<FontFace> pair = FontLibrary::faces(fileURL(temp.file(u"Pair.ttc"_s, test::collection(sans, serif))));
    ASSERT_EQ(pair.size(), 2);
    // Serif is the second member, so the font must be chosen by index and not be the first one in
    // the file.
    const std::optional<QFont> member = fonts->font(pair[1], 12);
    ASSERT_TRUE(member);
    EXPECT_EQ(QFontInfo(*member).family(), u"DejaVu Serif"_s);

    // The bytes are those of Latin.ttf, which was drawn above under another path. The answer must
    // therefore come from the file that is gone and not from a family already loaded.
    const QString gone = temp.file(u"Gone.ttf"_s, latin);
    const FontFace goneFace = FontLibrary::faces(fileURL(gone)).value(0);
    QFile::remove(gone);
    EXPECT_FALSE(fonts->font(goneFace, 12));
    // The file exists but has two members, so index 5 gives no font and not a substitute.
    FontFace missingMember = pair[1];
    missingMember.index = 5;
    EXPECT_FALSE(fonts->font(missingMember, 12));
}

TEST(FontFormats, DistinctFormatsSortedAndJoined)
{
    FontFace ttf;
    ttf.format = u"TTF"_s;
    FontFace otf;
    otf.format = u"OTF"_s;
    FontFace ttc;
    ttc.format = u"TTC"_s;
    // The repeated TTF is dropped and the order of the faces does not matter; a family without
    // faces gives an empty string.
    EXPECT_EQ(FontLibrary::familyFormats({ttf, otf, ttf}), u"OTF/TTF"_s);
    EXPECT_EQ(FontLibrary::familyFormats({ttc, ttc}), u"TTC"_s);
    EXPECT_EQ(FontLibrary::familyFormats({}), QString());
}

} // namespace
} // namespace tarnwick
