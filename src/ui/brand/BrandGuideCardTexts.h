#pragma once

#include "checks/brand/BrandGuide.h"

#include <QString>

// The guide card's own words: the note of where a guide was read from and
// the colours section's heading. Localised (phrases with values as one
// text, marked in the pseudo-language); the model's and the documents'
// names are shown as stored. Any thread.
namespace tarnwick::BrandGuideCardTexts {

// "Read by qwen3-vl from brand.pdf" for one document, else "Read by
// qwen3-vl from 3 documents" (0 included).
QString readingNote(const BrandGuide::Analysis& analysis);
// The documents' names, one a line.
QString readingNoteToolTip(const BrandGuide::Analysis& analysis);

// The colours section's caption, upper-cased as every caption is: "COLOURS"
// outside the editor; in it "COLOURS · ΔE ≤ 6" with the tolerance's whole
// part (6.9 shows 6, -2.5 shows -2). A tolerance that is no finite number,
// or too large for a whole number, has no honest whole part to show: the
// editor's caption is then "COLOURS" too, and the slider tells its end.
QString coloursCaption(bool editing, double tolerance);

} // namespace tarnwick::BrandGuideCardTexts
