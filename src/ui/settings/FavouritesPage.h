#pragma once

#include "ui/settings/SettingsPages.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class SettingsGroup;

// The Favourites page: the sidebar's favourite folders in one group, each
// with its name, its path and "Remove", then "Add Folder…" (a folder from
// the chooser goes to the end, or moves there when it is one already) and
// "Reset to Defaults". Every action acts on the state at once and saves;
// the rows follow the favourites whoever changes them. Main thread.
class FavouritesPage : public QWidget {
    Q_OBJECT
public:
    FavouritesPage(AppState& app, const SettingsPages::Services& services, QWidget* parent = nullptr);

    SettingsGroup& group() const { return *group_; }
    // What "Add Folder…" does: asks the chooser, then appends its answer.
    QCoro::Task<> addFolder();

private:
    void rebuild();

    AppState& app_;
    SettingsPages::Services services_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
};

} // namespace tarnwick
