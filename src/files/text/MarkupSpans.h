#pragma once

#include "files/text/SyntaxToken.h"

#include <QList>
#include <QStringView>

// The coloured spans of XML and HTML, found by one scan from left to right:
// a comment ("<!--" to the first "-->"), a CDATA section (to the first
// "]]>") as a string, and a tag ("<", an optional "/", "!" or "?", a letter
// or "_", then anything up to the first ">" outside quotes), each tried in
// that order at every "<"; one that does not close is no span and the scan
// goes on after its "<". Of a tag: its "<" and name ("\w", ":", ".", "-"),
// each attribute name followed by "=" and its quoted value, and the
// closing mark ("/", "?" before the last ">").
//
// Contract: the spans come sorted by location, at `offset` plus their place
// in `text`; the scan is linear in the text's length. Pure; any thread.
namespace tarnwick::MarkupSpans {

void append(QStringView text, qsizetype offset, QList<SyntaxSpan>& spans);

} // namespace tarnwick::MarkupSpans
