#pragma once

#include <QList>
#include <QObject>

class QAction;

namespace tarnwick {

class BrandGuardianState;
class MenuModel;

// The guide menu of the header as a table of actions: one checkable
// action per saved guide (in the order of the state's guides, titled with
// the guide's name as written, the guide on the card checked), then
// "Import Brandbook…" and "Add Guide Part…" (both off while a guide is
// read; adding also needs the guide on the card saved), "New Brand" and
// "Edit Guide", which reads "Done Editing" while the editor is open. Their
// titles, checks and enabled states follow the state as it changes, so the
// menu and any shortcut given to an action act alike. A guide, a new brand
// and an import ask about unsaved edits first (the state's leaveEdits).
// Main thread; the state outlives it.
class BrandGuideMenu : public QObject {
    Q_OBJECT
public:
    explicit BrandGuideMenu(BrandGuardianState& state, QObject* parent = nullptr);

    const QList<QAction*>& guideActions() const { return guideActions_; }
    QAction& importAction() const { return *import_; }
    QAction& addPartAction() const { return *addPart_; }
    QAction& newBrandAction() const { return *newBrand_; }
    QAction& editAction() const { return *edit_; }

    // The menu as it opens: the guides and a separator (neither without
    // saved guides), then the four guide actions, each entry running its
    // action.
    void fill(MenuModel& model) const;

private:
    void followGuides();
    void follow();

    BrandGuardianState& state_;
    QList<QAction*> guideActions_;
    QAction* import_;
    QAction* addPart_;
    QAction* newBrand_;
    QAction* edit_;
};

} // namespace tarnwick
