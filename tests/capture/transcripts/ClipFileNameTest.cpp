/*
 * Checks how ClipFinder::fileName builds a clip's file name from the video's URL, a zero-based
 * index, a title and an extension. The name is the video's base name, the number, then a dash and
 * the title. Two limits act on it: 60 characters for the title and 255 bytes for the whole name.
 * The cases move from cleaning the title, through cutting by characters and by bytes, to input
 * that gives no name.
 */
#include "capture/transcripts/ClipFileName.h"

#include "platform/files/NewName.h"
#include "platform/text/Graphemes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QUrl video(const QString& name) { return QUrl::fromLocalFile(u"/home/me/Videos/"_s + name); }

TEST(ClipFileName, TheVideoNameNumberAndCleanedTitle)
{
    struct Case {
        QString video;
        qsizetype index;
        QString title;
        QString ext;
        QString name;
    };
    // Index 0 becomes 01 and 99 becomes 100, so two digits are a minimum. A title with nothing
    // left after cleaning takes its dash with it. Only the last suffix of the video's name is
    // removed, as Talk.final shows, and line breaks or tabs inside a title turn into spaces.
    const std::vector<Case> cases{
        {u"Interview.mov"_s, 0, u"Why: we ship"_s, u"mp4"_s, u"Interview 01 – Why we ship.mp4"_s},
        {u"Interview.mov"_s, 6, u""_s, u"mov"_s, u"Interview 07.mov"_s},
        {u"Interview.mov"_s, 99, u"  \t "_s, u"mp4"_s, u"Interview 100.mp4"_s},
        {u"Interview.mov"_s, 2, u"/:\\?%*|\"<>"_s, u"mp4"_s, u"Interview 03.mp4"_s},
        {u"Talk.final.mp4"_s, 0, u" a/b "_s, u"mp4"_s, u"Talk.final 01 – ab.mp4"_s},
        {u"Interview.mov"_s, 0, u"First line\nsecond\tthird\u2028fourth"_s, u"mp4"_s,
         u"Interview 01 – First line second third fourth.mp4"_s},
        {u"Interview.mov"_s, 0, u"\r\nAhoj světe\u0000\n"_s, u"mp4"_s, u"Interview 01 – Ahoj světe.mp4"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipFinder::fileName(video(c.video), c.index, c.title, c.ext), c.name) << c.title.toStdString();
}

TEST(ClipFileName, LongTitlesAreCutByWholeCharacters)
{
    // 60 characters of 4 bytes and 2 UTF-16 units each fit the name whole.
    QString smiles;
    for (int at = 0; at < 70; ++at)
        smiles += u"🙂"_s;
    const std::optional<QString> sixty = ClipFinder::fileName(video(u"C.mov"_s), 0, smiles, u"mp4"_s);
    ASSERT_TRUE(sixty);
    EXPECT_EQ(*sixty, u"C 01 – "_s + smiles.left(60 * 2) + u".mp4"_s);
    // 9 bytes up to the title, as the dash alone takes 3, then 240 for the title and 4 for the
    // extension.
    EXPECT_EQ(sixty->toUtf8().size(), 253);

    // A thumb with its skin tone is one character of two code points: the
    // byte limit cuts between characters, never between the two.
    QString thumbs;
    for (int at = 0; at < 70; ++at)
        thumbs += u"👍🏽"_s;
    const std::optional<QString> cut = ClipFinder::fileName(video(u"C.mov"_s), 0, thumbs, u"mp4"_s);
    ASSERT_TRUE(cut);
    // Each thumb takes 8 bytes and 4 UTF-16 units. 255 - 9 - 4 leaves 242 bytes, so 30 fit and the
    // byte limit acts before the character limit.
    EXPECT_EQ(*cut, u"C 01 – "_s + thumbs.left(30 * 4) + u".mp4"_s);
    EXPECT_TRUE(isUsableName(*cut));

    const QString accents = QString(80, u'e').replace(u'e', u"é"_s);
    EXPECT_EQ(ClipFinder::fileName(video(u"Clip.mov"_s), 0, accents, u"mp4"_s),
              u"Clip 01 – "_s + accents.left(60) + u".mp4"_s);
}

TEST(ClipFileName, TheWholeNameFitsTheLimitWithItsExtension)
{
    const QString longBase(250, u'b');
    const std::optional<QString> cut = ClipFinder::fileName(video(longBase + u".mov"_s), 0, u"Title"_s, u"mp4"_s);
    ASSERT_TRUE(cut);
    // " 01.mp4" takes 7 of the 255 bytes, so the base is cut to 248 and the title is dropped.
    EXPECT_EQ(*cut, QString(248, u'b') + u" 01.mp4"_s);
    EXPECT_TRUE(isUsableName(*cut));

    // 13 bytes are left for the title, cut before a two-byte letter it
    // cannot hold whole.
    const QString base(230, u'b');
    // Base 230, number 3, spaced dash 5 and extension 4 make 242 bytes. "Breakfast ok" fills 12 of
    // the 13 left, and the next letter would need 14.
    const std::optional<QString> partly =
        ClipFinder::fileName(video(base + u".mov"_s), 0, u"Breakfast okélair"_s, u"mp4"_s);
    ASSERT_TRUE(partly);
    EXPECT_EQ(*partly, base + u" 01 – Breakfast ok.mp4"_s);

    // Multi-byte names are measured in bytes, not characters.
    const QString wide(100, u'ж');  // 200 bytes
    const std::optional<QString> measured = ClipFinder::fileName(video(wide + u".mov"_s), 4, QString(60, u'ж'), u"mp4"_s);
    ASSERT_TRUE(measured);
    EXPECT_LE(measured->toUtf8().size(), maximumNameBytes);
    EXPECT_TRUE(measured->startsWith(wide + u" 05 – ж"_s));
    EXPECT_TRUE(measured->endsWith(u"ж.mp4"_s));
}

TEST(ClipFileName, ANameThatCannotBeUsedIsNone)
{
    // A slash is stripped from a title, but in an extension it makes the name unusable. An
    // extension of 300 bytes exceeds the limit by itself.
    EXPECT_EQ(ClipFinder::fileName(video(u"Clip.mov"_s), 0, u"T"_s, u"m/p4"_s), std::nullopt);
    EXPECT_EQ(ClipFinder::fileName(video(u"Clip.mov"_s), 0, u"T"_s, QString(300, u'x')), std::nullopt);
}

} // namespace
} // namespace tarnwick
