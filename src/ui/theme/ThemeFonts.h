#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The families the theme editor offers and what it tells about the one a
// theme names.
namespace tarnwick::ThemeFonts {

// The installed families (fontconfig's list, the program's own fonts
// included) without those whose name begins with ".", in the file lists'
// order (case ignored, digits by value). Gathered once per process, on
// first use, from any thread; a family installed later is not in it.
const QStringList& installedFamilies();

// Whether the first face of the family has both Ж (U+0416) and д (U+0434).
// A family without faces, or whose first face cannot be made, answers true.
bool hasCyrillic(const QString& family);

// The Font row's note: "Not installed — the system font is used instead"
// for a family missing from installedFamilies (exact comparison, the empty
// name included), "No Cyrillic — Russian names fall back to the system
// font" for one without those letters, else none. Untranslated: the row
// localizes it.
std::optional<QString> fontNote(const QString& family);

} // namespace tarnwick::ThemeFonts
