/*
 * Supplies the localized texts of the header elements, a short name and a longer help line. Both
 * methods switch on the held value with no default case, so a new element needs a case in each.
 * Shortcut texts are fetched through keyHint() on each call, not written into the sentences.
 */
#include "core/layout/HeaderElement.h"

#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"

namespace tarnwick {

QString HeaderElement::label() const
{
    switch (value_) {
    case sidebarButton: return localized(QStringLiteral("Sidebar button"));
    case navigation: return localized(QStringLiteral("Back, forward, up"));
    case newFolderTrash: return localized(QStringLiteral("New folder and Trash"));
    case viewModes: return localized(QStringLiteral("View modes"));
    case filter: return localized(QStringLiteral("Top bar field"));
    case record: return localized(QStringLiteral("Quick buttons"));
    case appearance: return localized(QStringLiteral("Light / dark switch"));
    }
    Q_UNREACHABLE();
}

QString HeaderElement::help() const
{
    switch (value_) {
    case sidebarButton:
        // The text goes through localized() before arg() fills it, so the lookup sees the unfilled
        // "%1" and a translation can place the shortcut where its grammar needs it.
        return localized(QStringLiteral("Shows and hides the sidebar; %1 works without it"))
            .arg(keyHint(Shortcut::toggleSidebar));
    case navigation:
        return localized(QStringLiteral("%1 %2 %3 work without the buttons"))
            .arg(keyHint(Shortcut::back), keyHint(Shortcut::forward), keyHint(Shortcut::enclosingFolder));
    case newFolderTrash:
        return localized(QStringLiteral("%1 and %2 work without the buttons"))
            .arg(keyHint(Shortcut::newFolder), keyHint(Shortcut::moveToTrash));
    case viewModes:
        return localized(QStringLiteral("List, icons, previews, video… — also in the View menu"));
    case filter:
        // The adjacent literals join into one string at compile time, so localized() receives the
        // whole sentence, not two halves.
        return localized(QStringLiteral("AI agent, Find files or Visual search — chosen below; "
                                        "%1 filters the folder in each pane's path bar"))
            .arg(keyHint(Shortcut::filterFolder));
    case record:
        return localized(QStringLiteral("Up to five tools, chosen below — without them the tools stay in the "
                                        "Tools menu and on their shortcuts"));
    case appearance:
        return localized(QStringLiteral("Light, dark or system — also in Settings ▸ View"));
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
