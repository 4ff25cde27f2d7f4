/*
 * Shows the pocket settings as one group of rows that is thrown away and built anew when the
 * shelf's slots or the visible-pockets setting change. The picker and the Empty buttons only pass
 * a change on to the settings model or the shelf; the signals from those call rebuild(), which
 * reads everything again. A reference to the group therefore holds only until the next rebuild.
 */
#include "ui/settings/PocketsPage.h"

#include "core/files/FileFormatting.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SettingsControls.h"
#include "ui/theme/SegmentedChoice.h"

#include <QVBoxLayout>

namespace tarnwick {

using Weight = SheetButtonStyle::Weight;

PocketsPage::PocketsPage(SettingsWindow& model, QWidget* parent)
    : QWidget(parent), model_(model), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    connect(&model_.app().shelf(), &ShelfStore::slotsChanged, this, &PocketsPage::rebuild);
    // The signal names the setting that changed; other keys are ignored because nothing in these
    // rows depends on them.
    connect(&model_, &SettingsWindow::settingChanged, this, [this](const QString& key) {
        if (key == QLatin1StringView(ShelfStore::kVisiblePocketsKey))
            rebuild();
    });
    rebuild();
}

void PocketsPage::rebuild()
{
    // Null only on the first call, from the constructor. The old group lives on until the event
    // loop deletes it, so without hiding it both groups could show for a moment.
    if (group_) {
        // Later: the click that changed the pockets may come from inside.
        group_->hide();
        group_->deleteLater();
    }
    AppState& app = model_.app();
    ShelfStore& shelf = app.shelf();
    group_ = new SettingsGroup(QStringLiteral("Pockets"));
    auto* picker = new SegmentedChoice({localized(QStringLiteral("1")), localized(QStringLiteral("2")),
                                        localized(QStringLiteral("3"))},
                                       {[this] {
                                            const qint64 stored = model_.visiblePockets();
                                            return stored >= 1 && stored <= 3 ? int(stored) - 1 : -1;
                                        },
                                        [this](int chosen) { model_.setVisiblePockets(chosen + 1); }});
    group_->addRow(new SettingsRow(QStringLiteral("Pockets in the sidebar"),
                                   QStringLiteral("Hidden pockets keep their files — show them again to use them."),
                                   picker));
    // The rows go by shownPockets(), not by the stored number the picker reads, which may lie
    // outside 1 to 3.
    const int visible = model_.shownPockets();
    for (int pocket = 0; pocket < ShelfStore::pocketCount; ++pocket) {
        const qsizetype count = shelf.slots()[std::size_t(pocket)].size();
        const bool hidden = pocket >= visible;
        // With two pockets visible, the third (index 2) gets a row only if it holds something, so
        // its files can still be noticed and emptied.
        if (hidden && count == 0)
            continue;
        QString title = localizedNumbers(QStringLiteral("Pocket %lld"), {pocket + 1});
        if (hidden)
            title += localized(QStringLiteral(" (hidden)"));
        const QString note = countPhrase(count, QStringLiteral("item"), QStringLiteral("items")) + QStringLiteral(" · ")
                             + formatBytes(shelf.totalSize(pocket));
        // The index is captured by value because the loop variable is gone by the time of a click.
        auto* empty = SettingsControls::button("Empty", Weight::normal, [&shelf, pocket] { shelf.empty(pocket); });
        empty->setEnabled(count > 0);
        group_->addRow(new SettingsRow(title, note, empty, false));
    }
    // The root is copied as the row is built, but pane and tab are looked up at the click, so the
    // folder opens in whichever pane is active then.
    group_->addRow(new SettingsRow(localized(QStringLiteral("Storage")), displayText(nativePath(shelf.root())),
                                   SettingsControls::button("Open Folder", Weight::normal,
                                                            [&app, root = shelf.root()] {
                                                                app.pane(app.activeSide()).activeTab()->navigate(root);
                                                            }),
                                   false));
    column_->addWidget(group_);
}

} // namespace tarnwick
