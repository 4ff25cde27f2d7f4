#pragma once

#include "fonts/library/FontFamily.h"
#include "ui/kit/ActivationSwitch.h"

#include <QDBusConnection>
#include <QList>
#include <QString>

namespace tarnwick {

class AppState;
class FontLibrary;
class FontManagerState;
class MenuModel;

// What the font manager does to a family as a whole, for its row menu, its
// card menu, the action row under its styles and the information panel.
// A family comes as its name and faces, never looked up again.
//
// Contract:
// - A face is active when the library activated its file or it is a
//   system font; a family is on when every face is (or it has none),
//   partial when some are, off when none is.
// - The toggle activates every face when one is inactive, else deactivates
//   every face; the library leaves system fonts as they are.
// - Show in Panes sends the active pane's active tab to the first face's
//   folder with history, asks it to select the representative face's file
//   when that lies in the same folder (else nothing), and hides the font
//   manager.
// - Copy Family Name leaves one plain-text item on the clipboard.
// - Removing from a collection drops every entry of the family there and
//   saves; a collection that is gone is left gone.
// Main thread.
class FamilyActions {
public:
    FamilyActions(FontManagerState& state, AppState& app,
                  QDBusConnection bus = QDBusConnection::sessionBus());

    static ActivationSwitch::Level level(const FontLibrary& library, const QList<FontFace>& faces);
    static bool hasInactive(const FontLibrary& library, const QList<FontFace>& faces);
    // "Activate family" or "Deactivate family", localized.
    static QString toggleTitle(const FontLibrary& library, const QList<FontFace>& faces);

    void toggleFamily(const QList<FontFace>& faces) const;
    // One face's switch: an active face (a system font too) is asked to go.
    void toggleFace(const FontFace& face) const;
    // The files, once per face, selected in the desktop's file manager.
    void revealFaces(const QList<FontFace>& faces) const;
    void showInPanes(const FontFamily& family) const;
    static void copyFamilyName(const QString& name);
    // One item per collection, in the library's order.
    void collectionItems(MenuModel& menu, const QString& family) const;
    void removeFromCollection(const QString& family, const QString& collection) const;
    // The row and card menu: the toggle, the favourite, "Add to Collection"
    // while there are collections, "Remove from …" inside a collection,
    // then Copy Family Name and the reveal.
    void familyMenu(MenuModel& menu, const FontFamily& family) const;

    FontManagerState& state() const { return state_; }

private:
    FontManagerState& state_;
    AppState& app_;
    QDBusConnection bus_;
};

} // namespace tarnwick
