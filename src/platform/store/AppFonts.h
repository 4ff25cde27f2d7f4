#pragma once

#include <QString>
#include <QStringList>

// Fonts the user keeps for this program alone, in the fonts folder of the
// application-data folder, are registered for this process at start-up.
namespace tarnwick::AppFonts {

// $XDG_DATA_HOME/Tarnwick/fonts; not created, not checked.
QString folder();

// Registers each file of the folder (not below it) whose extension, in
// lower case, is "ttf", "otf" or "ttc" with the application's font
// database. Files that do not register are passed over; a missing folder
// registers nothing. Answers the paths registered. Main thread, after the
// application object exists.
QStringList registerAll();

} // namespace tarnwick::AppFonts
