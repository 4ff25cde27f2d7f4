#include "checks/specs/FoldedForm.h"

#include <gtest/gtest.h>

#include <span>

using namespace tarnwick;
using namespace tarnwick::SpecSheet;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString text;
    QString folded;
};

// Plain ASCII texts take a shorter road than the rest.
const Case asciiCases[] = {
    {u"Max Size"_s, u"max size"_s},
    {u"  NAMING CONVENTION \n"_s, u"naming convention"_s},
    {u"\r\n\t\v\fDuration\r\n"_s, u"duration"_s},
    {u"H.264 / AAC"_s, u"h.264 / aac"_s},
    {u"[N/A]"_s, u"[n/a]"_s},
    {u"a  b"_s, u"a  b"_s},
    {u"\x1fx\x1f"_s, u"\x1fx\x1f"_s},
    {u"   "_s, u""_s},
    {u""_s, u""_s},
    {u"@[`{"_s, u"@[`{"_s},
    {u"AZaz09"_s, u"azaz09"_s},
};

const Case otherCases[] = {
    {u"Maximální velikost "_s, u"maximalni velikost"_s},
    {u"  Имя ФАЙЛА"_s, u"имя фаила"_s},  // the breve goes as every diacritic does
    {u"Й"_s, u"и"_s},
    {u"STRASSE Straße"_s, u"strasse strasse"_s},
    {u"\u00a0Café\u2003"_s, u"cafe"_s},
    {u"BEZPEČNÁ ZÓNA"_s, u"bezpecna zona"_s},
    {u"15–30 S"_s, u"15–30 s"_s},
    {u"✓"_s, u"✓"_s},
};

} // namespace

TEST(FoldedFormTest, TextsFoldToLowerCaseWithoutDiacriticsAndTrimmed)
{
    for (const auto& cases : {std::span<const Case>(asciiCases), std::span<const Case>(otherCases)}) {
        for (const Case& c : cases) {
            EXPECT_EQ(foldedForm(c.text), c.folded) << c.text.toStdString();
            // Asked again, as a column's repeated cells are.
            EXPECT_EQ(foldedForm(c.text), c.folded) << c.text.toStdString();
        }
    }
}

TEST(FoldedFormTest, AsciiTextsFoldAsTheyDoBesideOtherLetters)
{
    // A no-break space or an em space folds to nothing at an end, so the
    // same ASCII text then takes the road of every other text.
    for (const Case& c : asciiCases) {
        for (const QString& pad : {u"\u00a0"_s, u"\u2003"_s}) {
            EXPECT_EQ(foldedForm(QString(pad + c.text)), foldedForm(c.text)) << c.text.toStdString();
            EXPECT_EQ(foldedForm(QString(c.text + pad)), foldedForm(c.text)) << c.text.toStdString();
        }
        // Lower-case letters in the middle fold alike whatever surrounds them.
        EXPECT_EQ(foldedForm(QString(c.text + u"É"_s)), foldedForm(c.text + u"E"_s)) << c.text.toStdString();
    }
}

TEST(FoldedFormTest, FormsStayRightPastTheNumberEachThreadRemembers)
{
    // Enough distinct texts beyond ASCII to fill and clear what a thread
    // keeps, then the first ones again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5'000; ++i)
            ASSERT_EQ(foldedForm(QString(u" Č%1 "_s.arg(i))), u"c%1"_s.arg(i));
    }
}

TEST(FoldedFormTest, NoTextIsKeptOverMemoryThatGoes)
{
    // Run under the address sanitizer, a text kept over the freed buffer
    // would be read by the next call.
    {
        QString owner = u"Max Size"_s;
        owner.detach();
        EXPECT_EQ(foldedForm(QString::fromRawData(owner.constData(), owner.size())), u"max size"_s);
    }
    EXPECT_EQ(foldedForm(u"Max Size"_s), u"max size"_s);
    QString changing = u"Ďuration"_s;
    EXPECT_EQ(foldedForm(changing), u"duration"_s);
    changing[0] = u'Ř';
    EXPECT_EQ(foldedForm(changing), u"ruration"_s);
}
