#pragma once

#include <QIODevice>
#include <QString>

#include <optional>

namespace tarnwick {

// The text layer of the PDF read from `file` (open for reading), its pages
// in order joined by line feeds; none when it is no PDF, is locked, or holds
// no text (a scan). Any thread; one document at a time per device.
std::optional<QString> pdfText(QIODevice& file);

} // namespace tarnwick
