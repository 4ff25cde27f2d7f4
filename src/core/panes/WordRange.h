#pragma once

#include "core/panes/TextRange.h"

#include <QString>

namespace tarnwick {

// The word a double click or a by-word selection takes in a file-name
// editor: a run of letters and digits (any script), so the parts of a name
// between dots, dashes, underscores and spaces are taken one at a time.
// `position` counts UTF-16 code units and is clamped into the text, so a
// position at or past the end means the last character. Characters are whole
// grapheme clusters: a letter with combining accents counts as one letter,
// and a position inside a cluster or a surrogate pair means the whole
// cluster. A character that is no letter or digit is a range of its own. An
// empty text gives the empty range at 0.
TextRange wordRange(const QString& text, qsizetype position);

} // namespace tarnwick
