#include "media/documents/IndexedText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(IndexedTextTest, CleaningFoldsBlanksAndBlankLinesDropsNulsTrimsAndCutsAtCharacters)
{
    const struct {
        QString text;
        qint64 maxChars;
        QString kept;
    } table[] = {
        {u"a  \t b\t\tc"_s, 100, u"a b c"_s},
        {u"one\n\n\n\n\n\ntwo"_s, 100, u"one\n\ntwo"_s},  // five blank lines become one
        {u"one\n\ntwo"_s, 100, u"one\n\ntwo"_s},          // one blank line stays
        {u"  \n padded \n\t "_s, 100, u"padded"_s},
        {u"nu"_s + QChar(u'\0') + u"ll"_s, 100, u"null"_s},
        {u"abcdef"_s, 3, u"abc"_s},
        // A letter with its combining accent is one character, never split.
        {u"e\u0301e\u0301e\u0301"_s, 2, u"e\u0301e\u0301"_s},
        {u"short"_s, 300000, u"short"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(IndexedText::cleaned(row.text, row.maxChars), row.kept) << row.text.toStdString();
}

TEST(IndexedTextTest, CharactersAreCountedAsAPersonCountsThem)
{
    EXPECT_EQ(IndexedText::characterCount(u"e\u0301t\u00e9"_s), 3);
    EXPECT_EQ(IndexedText::characterCount(u"\U0001F44D\U0001F3FD"_s), 1);  // a thumb with its skin tone
    EXPECT_EQ(IndexedText::characterCount(QString()), 0);
}

TEST(IndexedTextTest, PackageXmlBecomesLinesWithEntitiesReadOnce)
{
    const struct {
        QString xml;
        QString text;
    } table[] = {
        {u"<a:p><a:r><a:t>Title</a:t></a:r></a:p><a:p><a:t>Body</a:t></a:p>"_s, u"Title\nBody\n"_s},
        {u"<a:t>one</a:t><a:br/><a:t>two</a:t>"_s, u"one\ntwo"_s},
        {u"<si><t>Q1</t></si><si><t>Q2</t></si>"_s, u"Q1\nQ2\n"_s},
        {u"<text:h>Head</text:h><text:p>Para</text:p>"_s, u"Head\nPara\n"_s},
        {u"<w:p><w:t>A &lt;b&gt; &quot;c&quot; &apos;d&apos;</w:t></w:p>"_s, u"A <b> \"c\" 'd'\n"_s},
        // Escaped twice stays escaped once: "&amp;" is read last.
        {u"<t>Fish &amp;amp; chips &amp;lt;</t>"_s, u"Fish &amp; chips &lt;"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(IndexedText::plainTextFromXML(row.xml), row.text) << row.xml.toStdString();
}

TEST(IndexedTextTest, WebPagesNeedUtf8AndLoseTheirTags)
{
    EXPECT_EQ(IndexedText::htmlText("<p>Price <b>12 \xe2\x82\xac</b></p>"), u" Price  12 \u20ac  "_s);
    // Latin-1 bytes are no UTF-8: the page keeps no text at all.
    EXPECT_EQ(IndexedText::htmlText("<p>caf\xe9</p>"), QString());
}

TEST(IndexedTextTest, PlainTextIsUtf8ElseLatin1)
{
    EXPECT_EQ(IndexedText::plainText("caf\xc3\xa9"), u"caf\u00e9"_s);
    EXPECT_EQ(IndexedText::plainText("caf\xe9 cr\xe8me"), u"caf\u00e9 cr\u00e8me"_s);
    // A head cut inside a character is still read as UTF-8.
    EXPECT_EQ(IndexedText::plainText("caf\xc3\xa9 \xc3"), u"caf\u00e9 "_s);
}

} // namespace
} // namespace tarnwick
