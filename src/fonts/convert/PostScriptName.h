#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwick::FontConvert {

// The PostScript name FreeType finds in one font's bytes; none when it
// finds no face or an empty name. Any thread.
std::optional<QString> postScriptName(const QByteArray& font);

} // namespace tarnwick::FontConvert
