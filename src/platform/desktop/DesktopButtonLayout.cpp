/*
 * Picks the source of the window-button layout once, at construction, and keeps the current layout
 * from it. KDE's is read a single time, while elsewhere each portal answer is parsed and passed to
 * take(), which signals real changes only.
 */
#include "platform/desktop/DesktopButtonLayout.h"

#include "platform/store/XdgFolders.h"

namespace tarnwick {

DesktopButtonLayout& DesktopButtonLayout::shared()
{
    static DesktopButtonLayout* layout = new DesktopButtonLayout(QDBusConnection::sessionBus());
    return *layout;
}

DesktopButtonLayout::DesktopButtonLayout(QDBusConnection bus, QObject* parent) : QObject(parent)
{
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(QStringLiteral("KDE"))) {
        if (const std::optional<WindowButtonLayout::Layout> kde = WindowButtonLayout::readKde(XdgFolders::configHome()))
            layout_ = *kde;
        // On KDE `gnome_` stays null, so the layout is fixed from here on and `changed` is not
        // emitted.
        return;
    }
    gnome_ = std::make_unique<PortalSetting>(std::move(bus), QStringLiteral("org.gnome.desktop.wm.preferences"),
                                             QStringLiteral("button-layout"));
    connect(gnome_.get(), &PortalSetting::answered, this, [this](const QVariant& value) {
        // An answer that cannot be parsed goes back to the standard layout instead of keeping the
        // previous one.
        take(WindowButtonLayout::fromGnome(value.toString()).value_or(WindowButtonLayout::standard()));
    });
}

void DesktopButtonLayout::take(const WindowButtonLayout::Layout& layout)
{
    if (layout == layout_)
        return;
    layout_ = layout;
    Q_EMIT changed(layout_);
}

} // namespace tarnwick
