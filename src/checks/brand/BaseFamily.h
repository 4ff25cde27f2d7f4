#pragma once

#include <QString>

// The family part of a font name as a PDF embeds it, for the guide import.
namespace tarnwick::BrandImport {

// A six-character subset tag and its "+" dropped, then the text before the
// first "-"; case and every other character kept: ABCDEF+Montserrat-SemiBold
// gives Montserrat.
QString baseFamily(const QString& fontName);

} // namespace tarnwick::BrandImport
