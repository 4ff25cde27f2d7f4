/*
 * Turns Markdown into a complete HTML page. render parses it with cmark-gfm, lets Writer walk the
 * tree and puts the result into page. Block nodes append their tags to html at once, while inline
 * nodes pass their attributes down to text, which holds back neighbouring pieces until flush wraps
 * and appends them. Whatever is written after inline text therefore needs a flush first, which
 * children and raw see to.
 */
#include "media/documents/MarkdownHTML.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <QByteArray>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::MarkdownHTML {
namespace {

// The formatting in force for a piece of text. It is handed down the tree by value, so what a node
// sets holds for its descendants and not for its siblings.
struct Inline {
    bool code = false;
    bool strong = false;
    bool emphasis = false;
    bool strike = false;
    QString link{};

    // Compares every field, so a field added here separates pieces in text without more work;
    // flush still needs a tag for it.
    bool operator==(const Inline&) const = default;
};

QString literal(cmark_node* node)
{
    return QString::fromUtf8(cmark_node_get_literal(node));
}

QString typeName(cmark_node* node)
{
    return QString::fromLatin1(cmark_node_get_type_string(node));
}

// Addresses a page opened in a browser would run as script.
bool runsScript(const QString& url)
{
    QString scheme = url.trimmed().toLower();
    // Browsers ignore tabs and line breaks inside an address, so "java", a line feed and "script:"
    // must compare as one word.
    scheme.remove(QRegularExpression(u"[\\s\\x00-\\x1f]"_s));
    // "data:" covers embedded pictures too: an image with a data:image/png address is written as
    // its alternative text.
    return scheme.startsWith(u"javascript:") || scheme.startsWith(u"vbscript:") || scheme.startsWith(u"data:");
}

// Writes one parsed document. Text with the same inline attributes is
// gathered into one piece before it is wrapped, so the tags do not depend on
// where the parser happened to split the text.
class Writer {
public:
    QString html;

    void block(cmark_node* node)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_DOCUMENT: children(node); return;
        case CMARK_NODE_HEADING: {
            const QString level = QString::number(cmark_node_get_heading_level(node));
            wrapped(node, u"<h"_s + level + u'>', u"</h"_s + level + u">\n"_s);
            return;
        }
        // A paragraph inside a list item keeps its own tags, in a tight list as well.
        case CMARK_NODE_PARAGRAPH: wrapped(node, u"<p>"_s, u"</p>\n"_s); return;
        case CMARK_NODE_LIST:
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST)
                wrapped(node, u"<ol>\n"_s, u"</ol>\n"_s);
            else
                wrapped(node, u"<ul>\n"_s, u"</ul>\n"_s);
            return;
        case CMARK_NODE_ITEM: wrapped(node, u"<li>"_s, u"</li>\n"_s); return;
        case CMARK_NODE_CODE_BLOCK: {
            // Only the first word of the fence's info string names the language: "cpp numbered"
            // gives the class language-cpp. An indented block has no info and gets no class.
            const QString hint = QString::fromUtf8(cmark_node_get_fence_info(node)).trimmed().section(u' ', 0, 0);
            html += u"<pre><code"_s;
            if (!hint.isEmpty())
                html += u" class=\"language-"_s + escape(hint) + u'"';
            // A code block holds its text itself and not in child nodes, so it is escaped here and
            // never passes through flush.
            html += u'>' + escape(literal(node)) + u"</code></pre>\n"_s;
            return;
        }
        case CMARK_NODE_BLOCK_QUOTE: wrapped(node, u"<blockquote>\n"_s, u"</blockquote>\n"_s); return;
        case CMARK_NODE_THEMATIC_BREAK: html += u"<hr>\n"_s; return;
        case CMARK_NODE_HTML_BLOCK: html += literal(node); return;
        default: break;
        }
        // The extensions' node types get their values at run time and cannot be case labels, so
        // they are told apart by name. A block of unknown type writes its children without a tag
        // of its own.
        const QString type = typeName(node);
        if (type == u"table") {
            wrapped(node, u"<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n"_s, u"</table>\n"_s);
        } else if (type == u"table_header" || type == u"table_row") {
            // Set before the row's cells are visited, since a cell cannot tell from its own type
            // whether it belongs to the header.
            headerRow_ = type == u"table_header";
            wrapped(node, u"<tr>"_s, u"</tr>\n"_s);
        } else if (type == u"table_cell") {
            const bool header = headerRow_;
            wrapped(node, header ? u"<th>"_s : u"<td>"_s, header ? u"</th>"_s : u"</td>"_s);
        } else {
            children(node);
        }
    }

private:
    void children(cmark_node* node)
    {
        for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
            // The class bits in the type also sort the nodes that extensions add.
            if ((cmark_node_get_type(child) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_INLINE)
                inlineNode(child, {});
            else
                block(child);
        }
        // The last piece of text must be out before the caller writes its closing tag, or it would
        // land behind that tag.
        flush();
    }

    void wrapped(cmark_node* node, const QString& opening, const QString& closing)
    {
        html += opening;
        children(node);
        html += closing;
    }

    // Passes the attributes gathered on the way down to the text at the leaves. "~~a **b**~~"
    // becomes <del>a </del><del><strong>b</strong></del>: each piece is wrapped on its own.
    void inlineNode(cmark_node* node, Inline attributes)
    {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT: text(literal(node), attributes); return;
        case CMARK_NODE_CODE:
            attributes.code = true;
            text(literal(node), attributes);
            return;
        // raw ends the pending piece, so a break stands outside the formatting: emphasis over two
        // lines becomes two <em> elements.
        case CMARK_NODE_SOFTBREAK: raw(u"\n"_s); return;
        case CMARK_NODE_LINEBREAK: raw(u"<br>\n"_s); return;
        case CMARK_NODE_HTML_INLINE: raw(literal(node)); return;
        case CMARK_NODE_IMAGE: {
            const QString url = QString::fromUtf8(cmark_node_get_url(node));
            // The description is a subtree of inline nodes, but an alt attribute can hold only
            // text.
            const QString altText = plainText(node);
            if (runsScript(url))
                text(altText, attributes);
            else
                raw(u"<img src=\""_s + escape(url) + u"\" alt=\""_s + escape(altText) + u"\">"_s);
            return;
        }
        case CMARK_NODE_STRONG: attributes.strong = true; break;
        case CMARK_NODE_EMPH: attributes.emphasis = true; break;
        case CMARK_NODE_LINK: {
            const QString url = QString::fromUtf8(cmark_node_get_url(node));
            // For a refused address link keeps its former value, and the words of the link are
            // still written.
            if (!runsScript(url))
                attributes.link = url;
            break;
        }
        default:
            if (typeName(node) == u"strikethrough")
                attributes.strike = true;
            break;
        }
        for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child))
            inlineNode(child, attributes);
    }

    // Collects the text below a node without its formatting: "a *b*" followed by a line break and
    // "c" gives "a b c". Raw inline HTML has no children and adds nothing.
    static QString plainText(cmark_node* node)
    {
        QString collected;
        for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
            const cmark_node_type type = cmark_node_get_type(child);
            if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)
                collected += literal(child);
            else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
                collected += u' ';
            else
                collected += plainText(child);
        }
        return collected;
    }

    void text(const QString& piece, const Inline& attributes)
    {
        // The old attributes count only while a piece is pending; after a flush they are left over
        // from the piece before.
        if (pending_ && pendingAttributes_ != attributes)
            flush();
        pending_ = true;
        pendingAttributes_ = attributes;
        pendingText_ += piece;
    }

    // Appends finished HTML without escaping it; the flush first keeps it behind the text that
    // came before.
    void raw(const QString& piece)
    {
        flush();
        html += piece;
    }

    // Tags are added from the inside out: code, strong, em, del, then the link. A link with mixed
    // formatting becomes several <a> elements in a row with the same address.
    void flush()
    {
        if (!pending_)
            return;
        // Escaping comes before the tags are put round the text, or they would be escaped as well.
        QString t = escape(pendingText_);
        if (pendingAttributes_.code)
            t = u"<code>"_s + t + u"</code>"_s;
        if (pendingAttributes_.strong)
            t = u"<strong>"_s + t + u"</strong>"_s;
        if (pendingAttributes_.emphasis)
            t = u"<em>"_s + t + u"</em>"_s;
        if (pendingAttributes_.strike)
            t = u"<del>"_s + t + u"</del>"_s;
        if (!pendingAttributes_.link.isEmpty())
            t = u"<a href=\""_s + escape(pendingAttributes_.link) + u"\">"_s + t + u"</a>"_s;
        html += t;
        pending_ = false;
        pendingText_.clear();
    }

    bool headerRow_ = false;
    bool pending_ = false;
    Inline pendingAttributes_{};
    QString pendingText_{};
};

// The tree and the parser come from a C library and must go back to its own free functions;
// unique_ptr does not call a deleter for null.
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};

} // namespace

QString escape(const QString& text)
{
    QString escaped = text;
    // The ampersand must be first: after the others it would turn the "&lt;" made from "<" into
    // "&amp;lt;". Single quotes stay, so an attribute value built with this must stand in double
    // quotes.
    escaped.replace(u'&', u"&amp;"_s);
    escaped.replace(u'<', u"&lt;"_s);
    escaped.replace(u'>', u"&gt;"_s);
    escaped.replace(u'"', u"&quot;"_s);
    return escaped;
}

// The title is plain text and is escaped here; the body must already be HTML.
QString page(const QString& title, const QString& body)
{
    // Begins by closing the <title> that the return statement opens, so the escaped title has to
    // come directly before it.
    static const QString style = uR"(</title>
<style>
body { font-family: Helvetica, Arial, sans-serif; font-size: 15px; line-height: 1.5; max-width: 46em; margin: 2em auto; padding: 0 1em; color: #111; }
pre, code { font-family: Menlo, monospace; font-size: 13px; background: #f3f3f3; }
pre { padding: 0.8em; overflow-x: auto; }
blockquote { margin-left: 0; padding-left: 1em; border-left: 3px solid #ccc; color: #444; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 4px 8px; }
img { max-width: 100%; }
</style></head><body>
)"_s;
    // Raw HTML from a document is copied as it stands; the policy keeps any
    // script in it from running when the page is opened in a browser.
    return u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\"><title>"_s
           + escape(title) + style + body + u"</body></html>"_s;
}

QString render(const QString& markdown, const QString& title)
{
    // Must come before the lookups below, which find only registered extensions; repeated calls do
    // no harm.
    cmark_gfm_core_extensions_ensure_registered();
    const std::unique_ptr<cmark_parser, ParserFree> parser(
        cmark_parser_new(CMARK_OPT_UNSAFE | CMARK_OPT_VALIDATE_UTF8));
    for (const char* name : {"table", "strikethrough"}) {
        // If an extension is not found, its syntax stays ordinary text in the output.
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
    const QByteArray bytes = markdown.toUtf8();
    cmark_parser_feed(parser.get(), bytes.constData(), size_t(bytes.size()));
    const std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));
    // Without a tree the reader still gets the Markdown source, escaped and preformatted.
    if (!document)
        return page(title, u"<pre>"_s + escape(markdown) + u"</pre>"_s);
    Writer writer;
    writer.block(document.get());
    return page(title, writer.html);
}

} // namespace tarnwick::MarkdownHTML
