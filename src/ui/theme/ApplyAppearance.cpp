#include "ui/theme/ApplyAppearance.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "ui/kit/SurfacePalette.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tarnwick::Theme {
namespace {

// The desktop's changes repaint only while `system` is the applied mode.
QMetaObject::Connection following;

constexpr char kTakesAppearance[] = "tarnwickTakesAppearance";

bool takesThemeBackground(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return type != Qt::Tool && type != Qt::Popup && type != Qt::ToolTip
           && (!window.windowFlags().testFlag(Qt::FramelessWindowHint)
               || window.property(kTakesAppearance).toBool());
}

void paint(bool dark)
{
    const bool switched = dark != isDark();
    setDark(dark);
    const QColor background = base().resolve(dark);
    // Alerts and dialogs draw from the application palette alone: its inks
    // go with its ground, or dark text would lie on a dark window.
    QApplication::setPalette(surfacePalette(QApplication::palette(), background, elevated().resolve(dark)));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!takesThemeBackground(*window))
            continue;
        QPalette own = window->palette();
        own.setColor(QPalette::Window, background);
        window->setPalette(own);
        window->setAutoFillBackground(true);
    }
    // Every colour a view resolved belongs to the appearance it left.
    if (switched)
        Q_EMIT ThemeNotifier::shared().didChange();
}

} // namespace

void applyAppearance(AppearanceMode mode) { applyAppearance(mode, DesktopColorScheme::shared()); }

void applyAppearance(AppearanceMode mode, DesktopColorScheme& desktop)
{
    if (!qApp)
        return;
    QObject::disconnect(following);
    switch (mode) {
    case AppearanceMode::light: paint(false); return;
    case AppearanceMode::dark: paint(true); return;
    case AppearanceMode::system:
        following = QObject::connect(&desktop, &DesktopColorScheme::changed, qApp, [](bool dark) { paint(dark); });
        paint(desktop.isDark());
        desktop.refresh();
        return;
    }
}

void takeAppearance(QWidget& window) { window.setProperty(kTakesAppearance, true); }

bool showsTitleBarSeparator(const QWidget&)
{
    // Every window shares the program's appearance here.
    return !isDark() && !resolved().glass;
}

} // namespace tarnwick::Theme
