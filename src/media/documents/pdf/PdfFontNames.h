#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The names of the fonts a PDF's pages use, as the pages' own resources
// give them. Blocking; any thread but the main one.
namespace tarnwick::PdfFontNames {

// For every page from the first, the BaseFont name of each font of the
// page's Resources/Font dictionary, in order of first appearance without
// repeats (exact text); subset tags ("ABCDEF+") stay. Fonts used only
// inside forms or patterns are not visited. Empty when the file is no PDF
// that opens.
QStringList baseFonts(const QUrl& pdf);

} // namespace tarnwick::PdfFontNames
