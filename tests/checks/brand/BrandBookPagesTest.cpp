#include "checks/brand/BookPages.h"
#include "support/PdfPages.h"
#include "support/TempFolder.h"

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandAnalyzer::Page;
using BrandAnalyzer::Topic;

QUrl fileAt(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// googletest builds a new fixture for every test, so recognised starts at 0 each time. Within a
// test it runs on across files and calls: the number in a text tells which call made it, not which
// page it is.
class BrandBookPagesTest : public testing::Test {
protected:
    test::TempFolder temp;
    CancelFlag going;
    int recognised = 0;
    // Each recognised page reads differently, so no line repeats.
    BrandImport::Recognizer recognizer = [this](const QImage&) {
        return QStringList{u"Scanned page %1"_s.arg(++recognised)};
    };
};

TEST_F(BrandBookPagesTest, AScannedBookHasItsFirstFortyPagesRecognised)
{
    const QString path = temp / u"Acme Brand Book.v2.pdf"_s;
    test::writePdf(path, QList<test::PdfPage>(60));
    const QList<Page> pages = BrandAnalyzer::pages({fileAt(path)}, going, recognizer);
    ASSERT_EQ(pages.size(), 60);
    // The 20 pages past the fortieth are still listed, with their numbers but an empty text.
    // Recognised text follows a line break because it is appended to the page's own text, empty
    // here.
    EXPECT_EQ(recognised, 40);
    EXPECT_EQ(pages[0], (Page{u"Acme Brand Book.v2"_s, 1, u"\nScanned page 1"_s}));
    EXPECT_EQ(pages[39], (Page{u"Acme Brand Book.v2"_s, 40, u"\nScanned page 40"_s}));
    EXPECT_EQ(pages[40], (Page{u"Acme Brand Book.v2"_s, 41, QString()}));
    EXPECT_EQ(pages[59].number, 60);
}

TEST_F(BrandBookPagesTest, EveryFileHasABudgetOfItsOwnAndOnlyPdfsGivePages)
{
    const QString first = temp / u"one.pdf"_s;
    const QString second = temp / u"two.pdf"_s;
    test::writePdf(first, QList<test::PdfPage>(41));
    test::writePdf(second, {{{u"Colour palette and its swatches, page one"_s}}, {}}, {600, 150});
    // A PDF header without a page tree, a folder named like a PDF and a path never written give no
    // pages, and must not stop the files listed after them.
    const QString damaged = temp.file(u"damaged.pdf"_s, "%PDF-1.7\n1 0 obj << /Type /Catalog >>\ntrailer");
    const QString folder = temp.folder(u"folder.pdf"_s);
    const QList<Page> pages = BrandAnalyzer::pages(
        {fileAt(damaged), fileAt(first), fileAt(folder), fileAt(second), fileAt(temp / u"gone.pdf"_s)}, going,
        recognizer);
    // 41 pages and 2 pages, so index 41 is page 1 of the second file. Its own text is long enough
    // to need no recogniser; the blank page after it makes call 41.
    ASSERT_EQ(pages.size(), 43);
    EXPECT_EQ(recognised, 41) << "40 of the first, then 1 of the second";
    EXPECT_EQ(pages[41].doc, u"two"_s);
    EXPECT_EQ(pages[41].number, 1);
    EXPECT_TRUE(pages[41].text.contains(u"Colour palette"_s));
    EXPECT_EQ(pages[42].text, u"\nScanned page 41"_s);

    EXPECT_TRUE(BrandAnalyzer::pages({fileAt(damaged)}, going, recognizer).isEmpty());
    CancelFlag stopped;
    stopped.cancel();
    EXPECT_TRUE(BrandAnalyzer::pages({fileAt(first)}, stopped, recognizer).isEmpty());
}

TEST_F(BrandBookPagesTest, AnEmptyRecognitionAddsOneLineBreak)
{
    const QString path = temp / u"blank.pdf"_s;
    test::writePdf(path, {{{u"Logo"_s}}});
    const QList<Page> pages = BrandAnalyzer::pages({fileAt(path)}, going, [](const QImage&) { return QStringList(); });
    ASSERT_EQ(pages.size(), 1);
    // A null rectangle asks Poppler for the whole page's text. “Logo” is short enough that the
    // page still goes to the recogniser, whose empty answer leaves just the joining line break.
    const QString own = Poppler::Document::load(path)->page(0)->text(QRectF());
    EXPECT_TRUE(own.contains(u"Logo"_s));
    EXPECT_EQ(pages[0].text, own + u'\n');
}

// `count` pages "Body of page N", with `line` added to the pages listed.
QStringList pagesWith(int count, const QString& line, const QList<int>& carrying)
{
    // The added line sits between blanks, so it counts as repeated only if lines are compared
    // trimmed.
    QStringList texts;
    for (int page = 1; page <= count; ++page)
        texts.append(u"Body of page %1"_s.arg(page) + (carrying.contains(page) ? u"\n  "_s + line + u"\t"_s : QString()));
    return texts;
}

QList<int> firstPages(int count)
{
    QList<int> pages;
    for (int page = 1; page <= count; ++page)
        pages.append(page);
    return pages;
}

TEST(BrandBookRepeatedLinesTest, RunningLinesGoWhereEnoughPagesCarryThem)
{
    // Two limits show here. Five of five pages keep the line and six of six lose it, so a short
    // book is left alone. After that the share decides: 3 of 9 (33%) and 9 of 25 (36%) stay, 10 of
    // 25 (40%) and 4 of 9 (44%) go.
    const struct {
        const char* what;
        int pages;
        int carrying;
        bool removed;
    } cases[] = {
        {"five of five pages", 5, 5, false},
        {"six of six pages", 6, 6, true},
        {"three of nine pages", 9, 3, false},
        {"four of nine pages", 9, 4, true},
        {"nine of 25 pages", 25, 9, false},
        {"ten of 25 pages", 25, 10, true},
    };
    const QString footer = u"© Acme 2026 · Brand guidelines"_s;
    for (const auto& c : cases) {
        const QStringList texts = pagesWith(c.pages, footer, firstPages(c.carrying));
        const QStringList cleaned = BrandAnalyzer::removingRepeatedLines(texts);
        ASSERT_EQ(cleaned.size(), texts.size()) << c.what;
        EXPECT_EQ(cleaned.join(u'|').contains(footer), !c.removed) << c.what;
        EXPECT_EQ(cleaned, c.removed ? pagesWith(c.pages, footer, {}) : texts) << c.what;
    }
}

TEST(BrandBookRepeatedLinesTest, OneCharacterLinesAndTheRestStayAsTheyWere)
{
    QStringList texts;
    for (int page = 1; page <= 8; ++page)
        texts.append(u"  Heading %1  \n7\n\nAcme"_s.arg(page));
    // "7" is on every page but one character long; "Acme" repeats and goes;
    // the kept lines keep their blanks.
    const QStringList cleaned = BrandAnalyzer::removingRepeatedLines(texts);
    // Of the four lines the empty third one is kept, which is why the text still ends in a line
    // break.
    EXPECT_EQ(cleaned[0], u"  Heading 1  \n7\n"_s);
    EXPECT_EQ(cleaned[7], u"  Heading 8  \n7\n"_s);
}

TEST(BrandBookTopicsTest, TopicWordsCountInsideLongerWordsWithoutOverlap)
{
    // Each hit adds one whatever its case, so “%%%” scores 3 for rules. The list sizes are pinned
    // below: adding a topic word means changing them too.
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::typography, u"Our FONTS"_s), 1);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::typography, u"Typography"_s), 1);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::typography, u"Headline, subheadline, body copy"_s), 4);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::colours, u"Colour colours COLOR; Pantone CMYK"_s), 5);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::colours, u"Цвета и палитра"_s), 2);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::rules, u"%%%"_s), 3);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::rules, u"Don’t stretch; don't tilt"_s), 2);
    EXPECT_EQ(BrandAnalyzer::topicScore(Topic::logoLayout, u"Nothing here"_s), 0);
    EXPECT_EQ(BrandAnalyzer::topicWords(Topic::colours).size(), 11);
    EXPECT_EQ(BrandAnalyzer::topicWords(Topic::typography).size(), 18);
    EXPECT_EQ(BrandAnalyzer::topicWords(Topic::logoLayout).size(), 25);
    EXPECT_EQ(BrandAnalyzer::topicWords(Topic::rules).size(), 30);

    EXPECT_TRUE(BrandAnalyzer::mentionsTypography(u"SCHRIFTEN"_s));
    EXPECT_TRUE(BrandAnalyzer::mentionsTypography(u"Písmo"_s));
    EXPECT_FALSE(BrandAnalyzer::mentionsTypography(u"Colours and logos"_s));
}

TEST(BrandBookTopicsTest, LinesCompactAndColourLinesDrop)
{
    EXPECT_EQ(BrandAnalyzer::compactLines(u"  Logo \n\n\tClear space\t\n "_s), u"Logo / Clear space"_s);
    // A value in CMYK, hex or Pantone takes its whole line with it; a colour's plain name, as in
    // “Do use blue”, does not.
    EXPECT_EQ(BrandAnalyzer::withoutColourLines(u"Do use blue\nCMYK 100 0 0 0\nuse #0A3D62 only\nPantone 286\nNever tilt"_s),
              u"Do use blue\nNever tilt"_s);
}

Page page(qint64 number, const QString& text)
{
    return {u"book"_s, number, text};
}

TEST(BrandBookSelectionTest, PagesAreChosenByScoreWithinTheBudgetAndComeBackInPageOrder)
{
    // Six pages of high score whose blocks hold 1610 characters each, and
    // one of lower score whose block holds 500: five long blocks fit 9000,
    // the sixth does not, the short one still does.
    QList<Page> pages;
    // These 10 characters open the block of any one-digit page. Taking them off in body makes
    // length the size of the finished block, header included.
    const QString header = u"[book p1] "_s;
    const auto body = [&](qsizetype length, const QString& words) {
        return words + QString(length - header.size() - words.size(), u'x');
    };
    pages.append(page(1, body(500, u"font "_s)));
    for (int number = 2; number <= 7; ++number)
        pages.append(page(number, body(1610, u"font font "_s)));
    pages.append(page(8, u"font and twenty char"_s.left(20)));
    // Pages 2 to 7 score 2 and page 1 scores 1, so the long ones go first: five take 8050, a sixth
    // would make 9660. Page 1 brings the sum to 8550. Page 8 would still fit, so only its length
    // keeps it out.
    const QString chosen = BrandAnalyzer::selectPages(pages, Topic::typography, 9000, 1600, false);
    const QStringList blocks = chosen.split(u'\n');
    ASSERT_EQ(blocks.size(), 6);
    EXPECT_TRUE(blocks[0].startsWith(u"[book p1] font x"_s));
    for (int index = 1; index < 6; ++index)
        EXPECT_TRUE(blocks[index].startsWith(u"[book p%1] font font"_s.arg(index + 1))) << index;
    EXPECT_FALSE(chosen.contains(u"[book p7]"_s));
    EXPECT_FALSE(chosen.contains(u"[book p8]"_s)) << "a 20-character page is never chosen";
    EXPECT_EQ(chosen.size() - 5, 5 * 1610 + 500);

    // The page limit cuts each block.
    const QString limited = BrandAnalyzer::selectPages({pages[1]}, Topic::typography, 9000, 30, false);
    EXPECT_EQ(limited, u"[book p2] font font "_s + QString(20, u'x'));
    EXPECT_TRUE(BrandAnalyzer::selectPages({page(1, u"Nothing on the topic at all"_s)}, Topic::typography, 9000,
                                           1600, false)
                    .isEmpty());
}

TEST(BrandBookSelectionTest, ARulesTextHoldsNoColourValueLine)
{
    const QList<Page> pages{page(1, u"Never stretch the logo.\nCMYK 100/0/0/0 always\nAlways use #0A3D62 for headlines\n"
                                    u"Avoid placing it on busy photographs."_s)};
    const QString dropped = BrandAnalyzer::selectPages(pages, Topic::rules, 14000, 1400, true);
    EXPECT_EQ(dropped, u"[book p1] Never stretch the logo. / Avoid placing it on busy photographs."_s);
    const QString kept = BrandAnalyzer::selectPages(pages, Topic::rules, 14000, 1400, false);
    EXPECT_TRUE(kept.contains(u"#0A3D62"_s));
}

} // namespace
} // namespace tarnwick
