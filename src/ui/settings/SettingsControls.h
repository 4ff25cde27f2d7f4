#pragma once

#include "platform/text/KeyHints.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/SmallSwitch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

namespace tarnwick {

class SettingsRow;
class SheetButton;

// The small pieces the settings pages build their rows from. Main thread.
namespace SettingsControls {

// The texts, each localized.
QStringList localizedAll(std::initializer_list<const char*> texts);
// A sheet button with the localized title that runs `pressed` on a click.
SheetButton* button(const char* title, SheetButtonStyle::Weight weight, std::function<void()> pressed);
// A label-less small switch on a getter and a setter.
SmallSwitch* smallSwitch(std::function<bool()> get, std::function<void(bool)> set);
// The localized text with its "%1" filled by the shortcut's key hint.
QString withKey(const char* text, Shortcut shortcut);
// A row whose note is built already (localized): the title is localized
// here, the note shown as given.
SettingsRow* builtRow(const char* title, const std::optional<QString>& note, QWidget* control);
// Moves the row's contents 22 points further in, under the row it belongs to.
SettingsRow* indented(SettingsRow* row);
// A dim text in place of a control that is not built yet: the stored value.
QWidget* storedValue(const QString& value);
// The path with the home folder at its start written "~" ("~/bin"), only
// as a whole component; any other path as it is.
QString homeAbbreviated(const QString& path);
// Shows the rows that should be shown, and a separator under every shown
// row but the last shown one, so the card ends with its own border.
void showRows(const QList<SettingsRow*>& rows, const QList<bool>& shown);

} // namespace SettingsControls

} // namespace tarnwick
