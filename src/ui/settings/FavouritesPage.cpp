/*
 * Shows the sidebar's favourites as rows and turns clicks into edits of the sidebar layout, which
 * owns the list. The buttons don't touch the rows: favoritesChanged leads back to rebuild(), which
 * makes a whole new group from the current list. Edits made elsewhere take the same path. Adding a
 * folder is a coroutine, since it has to wait for the chooser's answer.
 */
#include "ui/settings/FavouritesPage.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SettingsControls.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {

using Weight = SheetButtonStyle::Weight;

FavouritesPage::FavouritesPage(AppState& app, const SettingsPages::Services& services, QWidget* parent)
    : QWidget(parent), app_(app), services_(services), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    connect(&app_.sidebar(), &SidebarLayout::favoritesChanged, this, &FavouritesPage::rebuild);
    // The signal reports only later changes, so the first rows are made here.
    rebuild();
}

void FavouritesPage::rebuild()
{
    if (group_) {
        // Later: the click that changed the list may come from inside it.
        group_->hide();
        // Deletion waits for the event loop, so hiding the group first keeps old and new from
        // showing together.
        group_->deleteLater();
    }
    group_ = new SettingsGroup(QStringLiteral("Sidebar favourites"));
    for (const QUrl& favourite : app_.sidebar().favorites()) {
        const QString path = localPath(favourite);
        // The URL is captured by value: the closure outlives this loop, and an index would go
        // stale once the list changed.
        auto* remove = SettingsControls::button("Remove", Weight::normal,
                                                [this, favourite] { app_.sidebar().removeFavorite(favourite); });
        group_->addRow(new SettingsRow(displayText(nativePath(lastPathComponent(favourite))),
                                       displayText(nativePath(path)), remove, false));
    }
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(SettingsControls::button("Add Folder…", Weight::primary, [this] { addFolder(); }));
    row->addWidget(SettingsControls::button("Reset to Defaults", Weight::normal, [this] {
        // The defaults go in before the save, so they are what gets saved.
        app_.sidebar().setFavorites(SidebarLayout::defaultFavorites());
        app_.save();
    }));
    row->addStretch(1);
    group_->card().layout()->addWidget(buttons);
    // The last favourite's separator divides it from the buttons.
    if (!group_->rows().isEmpty())
        group_->rows().last()->setShowsSeparator(true);
    column_->addWidget(group_);
}

QCoro::Task<> FavouritesPage::addFolder()
{
    // The page can be destroyed while the chooser is open. The QPointer is then null, and the
    // check after the wait returns before any member is touched.
    QPointer<FavouritesPage> alive(this);
    const std::optional<QUrl> folder = co_await services_.chooseFolder(this);
    if (!alive || !folder)
        co_return;
    // The size is read after the wait, so changes made meanwhile count. With three favourites the
    // index is 3, just past the last.
    app_.sidebar().insertFavorites({*folder}, app_.sidebar().favorites().size());
}

} // namespace tarnwick
