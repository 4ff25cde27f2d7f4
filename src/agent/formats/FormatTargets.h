#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The output format a conversion command names, in the many forms people
// say it ("в джипег", "to png", "как гифку", "в формат эксель"). Pure text
// work over a table built once; any thread.
namespace tarnwick::Agent {

// Format words, Latin or Cyrillic and lower case, to the output format's
// name ("джипег" → "jpg", "гифку" → "gif", "эксель" → "xlsx").
const QHash<QString, QString>& formatWords();

// The target format of a lower-cased command: the last format phrase (a
// preposition or "формат…" before a format word) that names one, else the
// last format word anywhere; none when there is neither.
std::optional<QString> targetFormat(const QString& command);

// The lower-cased command with its target format taken out: the last
// format phrase that names a format, else the last format word, replaced by
// one blank; unchanged when there is neither.
QString removingTargetFormat(const QString& command);

} // namespace tarnwick::Agent
