/*
 * Renders Markdown through MarkdownHTML and compares the result with exact HTML. The first test
 * cuts the body out of each finished page, so its table holds only the tags that one piece of
 * Markdown gives. The second renders an empty text to look at the page around the body, and the
 * last calls the escaping alone.
 */
#include "media/documents/MarkdownHTML.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QString body(const QString& page)
{
    // The marker is seven characters long, six for the tag and one for the line feed, so start is
    // the first character after it. The end is searched from the back, so a closing tag quoted in
    // the content would not cut the body short.
    const qsizetype start = page.indexOf(u"<body>\n"_s) + 7;
    return page.mid(start, page.lastIndexOf(u"</body></html>"_s) - start);
}

TEST(MarkdownHTMLTest, BlocksAndInlinesBecomeTheirTags)
{
    // Raw HTML comes through as written, while text, code, attributes and the language of a fence
    // are escaped. A javascript: or data: target, in whatever case, costs the link or picture its
    // tag but keeps its words.
    const struct {
        const char* markdown;
        const char* body;
    } table[] = {
        {"## Intro", "<h2>Intro</h2>\n"},
        {"one\ntwo", "<p>one\ntwo</p>\n"},
        {"one  \ntwo", "<p>one<br>\ntwo</p>\n"},
        {"**`x`**", "<p><strong><code>x</code></strong></p>\n"},
        {"~~***x***~~", "<p><del><em><strong>x</strong></em></del></p>\n"},
        {"[*a*](http://e.org/?a=1&b=2)", "<p><a href=\"http://e.org/?a=1&amp;b=2\"><em>a</em></a></p>\n"},
        {"a [b] c", "<p>a [b] c</p>\n"},
        {"```html\n<b>\n```", "<pre><code class=\"language-html\">&lt;b&gt;\n</code></pre>\n"},
        {"```a\"b\nx\n```", "<pre><code class=\"language-a&quot;b\">x\n</code></pre>\n"},
        {"    code", "<pre><code>code\n</code></pre>\n"},
        {"- item", "<ul>\n<li><p>item</p>\n</li>\n</ul>\n"},
        {"1. a\n2. b", "<ol>\n<li><p>a</p>\n</li>\n<li><p>b</p>\n</li>\n</ol>\n"},
        {"> q", "<blockquote>\n<p>q</p>\n</blockquote>\n"},
        {"---", "<hr>\n"},
        {"| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |",
         "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr><th>a</th><th>b</th></tr>\n"
         "<tr><td>1</td><td>2</td></tr>\n<tr><td>3</td><td>4</td></tr>\n</table>\n"},
        {"a <span class=\"x\">b</span>", "<p>a <span class=\"x\">b</span></p>\n"},
        {"<div>\nraw & <b>bold</b>\n</div>", "<div>\nraw & <b>bold</b>\n</div>\n"},
        {"![a \"pic\"](img/p.png)", "<p><img src=\"img/p.png\" alt=\"a &quot;pic&quot;\"></p>\n"},
        {"5 < 6 & \"q\"", "<p>5 &lt; 6 &amp; &quot;q&quot;</p>\n"},
        {"[click](javascript:alert(1))", "<p>click</p>\n"},
        {"[x](JavaScript:alert(1)) ![y](data:text/html,x)", "<p>x y</p>\n"},
        {"", ""},
    };
    for (const auto& row : table)
        EXPECT_EQ(body(MarkdownHTML::render(QString::fromUtf8(row.markdown), u"t"_s)).toStdString(), row.body)
            << row.markdown;
}

TEST(MarkdownHTMLTest, ThePageHasTheEscapedTitleTheStyleSheetAndForbidsScripts)
{
    const QString page = MarkdownHTML::render(QString(), u"A & B"_s);
    EXPECT_TRUE(page.startsWith(u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"<title>A &amp; B</title>\n<style>\nbody { font-family: Helvetica"_s));
    EXPECT_TRUE(page.contains(u"img { max-width: 100%; }\n</style></head><body>\n</body></html>"_s));
    EXPECT_TRUE(page.endsWith(u"<body>\n</body></html>"_s));
    EXPECT_TRUE(page.contains(u"script-src 'none'"_s));
}

TEST(MarkdownHTMLTest, EscapeReplacesTheAmpersandFirst)
{
    // The input holds an entity and a bare bracket. Were the ampersand replaced after the bracket,
    // "<" would first become "&lt;" and then "&amp;lt;".
    EXPECT_EQ(MarkdownHTML::escape(u"&lt; <a href=\"x\">"_s), u"&amp;lt; &lt;a href=&quot;x&quot;&gt;"_s);
}

} // namespace
} // namespace tarnwick
