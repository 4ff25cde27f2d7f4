#pragma once

#include <QByteArrayView>
#include <QString>

namespace tarnwick {

// The plain text of an RTF document: what its groups show, with "\par" and
// "\line" as line feeds and "\tab" as a tab, "\'hh" read in the document's
// code page ("\ansicpgN", Windows-1252 when it names none) and "\uN" as the
// UTF-16 unit N (its stand-in characters skipped), while tables of fonts,
// colours and styles, document information, pictures, headers, footers,
// field instructions and every "{\*…}" destination are left out. Never
// fails: what is not RTF comes out as whatever text it holds. Any thread.
QString rtfText(QByteArrayView rtf);

} // namespace tarnwick
