#pragma once

#include "core/theme/TextWeight.h"
#include "platform/fonts/FontCatalog.h"

#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The fonts every view draws text with, resolved from the current theme's
// one font family (`fontFamily`), size adjustment (`fontSizeAdjust`) and
// text weight (`textWeight`). Views never build fonts: they ask for a size
// and a weight in one of three roles, main (`font`), content
// (`contentFont`) and narrow (`narrowFont`). All three resolve the same
// family; they differ in their caches and in the fallback they attach.
//
// Weights are Qt's nine: Thin stands for the lightest (ultra light) and
// ExtraLight for the next (thin). A theme family that is not installed
// leaves every role with system fonts. Fixed-width digits cannot be asked
// of Qt 6.4, so they are left out.
//
// Main thread only. `start()` reloads at once and at every
// ThemeNotifier::didChange; each reload empties the caches, registers the
// program's own fonts and writes the resolved families into the standard
// Defaults ("resolvedFontFamily", "resolvedContentFamily",
// "resolvedNarrowFamily") for diagnosis.
namespace tarnwick::Typography {

// Main role; also the fallback of the other two.
QFont font(double size, QFont::Weight weight = QFont::Normal);
// The text of most sheets, decks, cards and settings.
QFont contentFont(double size, QFont::Weight weight = QFont::Normal);
// File and media tables.
QFont narrowFont(double size, QFont::Weight weight = QFont::Normal);
// Column headers: the face of this PostScript name at the size, taking the
// glyphs it lacks from its fallback face ("Technotype34_EP-series_FX-MIC-Bold"
// from "AvenirNextCondensed-DemiBold", "Futura-Bold" from "AvenirNext-Bold");
// without a name, or when the face is not installed, the bold (`bold`) or
// the medium system font at the size. Not cached: a theme switch asks once.
QFont headerFont(const std::optional<QString>& postScriptName, bool bold, double size);

void start();
void reload();
// Registers the font files (otf, ttf, ttc) of <prefix>/share/tarnwick/Fonts
// beside the program; a missing folder or a file that fails is ignored.
void registerAppFonts();

// The lower-case words that make a family named "<family> <word>" a weight
// of that family ("Futura Light").
const QSet<QString>& weightWords();

// The installed family that a theme's family name stands for: the first
// equal to it ignoring case, else the shortest that begins with it (the
// first listed among equally long ones); none for an empty name.
std::optional<QString> resolveFamily(const QString& name, const QStringList& installed);
// The faces a family lists itself, as the table holds them.
QList<FontMember> members(const QString& family, const FontTable& table);
// A family's own faces, then those of its installed siblings named after a
// weight ("X Light"), restyled with that weight ("Light", "Light Italic").
QList<FontMember> faces(const std::optional<QString>& family, const FontTable& table);
// The faces the content and narrow lookups choose from by weight: those of
// the family each role resolved (weight siblings included), filled by every
// reload; empty before the first and when the family is not installed.
const QList<FontMember>& contentMembers();
const QList<FontMember>& narrowMembers();
// The PostScript name of the face that best matches a weight: an exact
// style match for any of the weight's words in order, then a style that
// contains one, else the first face; none for no faces.
std::optional<QString> pickFace(const QList<FontMember>& faces, QFont::Weight weight);
// The weight a regular request is drawn in under a theme text weight.
QFont::Weight themeWeight(TextWeight textWeight);

// What the current reload resolved; none before the first and when the
// theme's family is not installed.
std::optional<QString> mainFamily();
std::optional<QString> contentFamily();
std::optional<QString> narrowFamily();
// The family that supplies glyphs missing from the resolved main family.
std::optional<QString> fallbackFamily();

} // namespace tarnwick::Typography
