#pragma once

#include "fonts/library/FontFamily.h"
#include "fonts/library/FontLibrarySection.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;
class FontLibrary;
class MenuModel;

// The font entries of the file context menu: adding font files to the
// library and activating them, activating or deactivating fonts the library
// knows, adding folders that hold fonts, and opening the font manager on a
// font or a folder. Main thread only; the look into folders runs on the
// work pool while the menu is open.
namespace FontMenu {

// Appends the entries for the selected `urls` (in selection order) to the
// menu being built. Each action keeps what it needs from now.
void addEntries(MenuModel& menu, AppState& app, const QList<QUrl>& urls, FontLibrary& library);
// Gives the file context menu its font entries, on the shared library.
void install(AppState& app);

// Asks the font manager to show the section (and the family in it), and
// shows the font manager.
void reveal(AppState& app, FontLibrary& library, const FontLibrarySection& section,
            const std::optional<QString>& family);
// The notice after an add, activate or deactivate: the library's last
// failure, else the title and the families acted on, with Show.
void showResult(AppState& app, FontLibrary& library, const QList<FontFamily>& families, const QString& title);
// "Activated: A (4 styles) · B", the title localised.
QString resultText(const QString& title, const QList<FontFamily>& families);

} // namespace FontMenu
} // namespace tarnwick
