#pragma once

#include <QList>
#include <QString>

#include <optional>

// Where the desktop puts a window's buttons, for a window that draws its
// own: GNOME's "button-layout" ("appmenu:minimize,maximize,close", the
// buttons before the colon at the left, after it at the right) and KDE's
// "ButtonsOnLeft" / "ButtonsOnRight" of kwinrc (letters: I minimise, A
// maximise, X close; other letters are buttons this window does not have).
// Any thread; the readers read files and run nothing.
namespace tarnwick::WindowButtonLayout {

enum class Button { close, minimize, maximize };

struct Layout {
    QList<Button> left;
    QList<Button> right;

    friend bool operator==(const Layout&, const Layout&) = default;
};

// Minimise, maximise and close at the right: what most Linux desktops show.
Layout standard();

// GNOME's form. Unknown names are left out; a text without a colon puts
// every button at the left. None for a text naming no button at all.
std::optional<Layout> fromGnome(const QString& text);
// KDE's form, the two sides apart. None when neither names a button.
std::optional<Layout> fromKde(const QString& left, const QString& right);

// KDE's layout from kwinrc in the given configuration folder
// ($XDG_CONFIG_HOME): its [org.kde.kdecoration2] group, KDE's defaults
// ("MS", "HIAX") for a key it lacks. None when the file is missing.
std::optional<Layout> readKde(const QString& configFolder);

} // namespace tarnwick::WindowButtonLayout
