#pragma once

#include <QString>

// Markdown turned into one self-contained HTML page with a fixed style
// sheet: headings, paragraphs, lists, fenced code, block quotes, rules,
// tables, emphasis, strikethrough, code, breaks, raw HTML, images and links.
// Pure; any thread.
namespace tarnwick::MarkdownHTML {

// The complete page of `markdown` under `title`. Raw HTML is copied as it
// stands, but the page forbids scripts, and a link or picture whose address
// would run script ("javascript:", "vbscript:", "data:") is written as its
// text alone. Never fails.
QString render(const QString& markdown, const QString& title);

// `text` with "&", "<", ">" and the double quote as entities ("&" first, so
// nothing is escaped twice).
QString escape(const QString& text);

// The page around `body`: the document head with the escaped title and the
// style sheet, the body, and the closing tags. Tables printed to PDF share
// it.
QString page(const QString& title, const QString& body);

} // namespace tarnwick::MarkdownHTML
