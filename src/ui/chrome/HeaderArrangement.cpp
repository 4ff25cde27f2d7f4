/*
 * Builds one row of header controls for a given level and reports the width it needs, so that its
 * owner can choose between several such rows. The constructor reads the hidden groups, the
 * launcher switch and the level and creates only the parts that apply; pointers to the others stay
 * null, and later updates test for that. The owner then keeps the row current through followTab
 * and showAppearance. Clicks act on the application state or the active tab.
 */
#include "ui/chrome/HeaderArrangement.h"

#include "core/layout/HeaderElement.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/files/FileCommands.h"
#include "ui/chrome/LauncherBar.h"
#include "ui/chrome/ToolbarCluster.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/command/FilterButton.h"
#include "ui/command/FilterRow.h"
#include "ui/command/ViewModeCluster.h"
#include "ui/command/ViewModeMenu.h"
#include "ui/kit/Motion.h"
#include "ui/tools/QuickButtonsIsland.h"

#include <QHBoxLayout>

namespace tarnwick {
namespace {

struct AppearanceLook {
    const char* symbol;
    const char* text;
};

AppearanceLook appearanceLook(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return {"circle.lefthalf.filled", "Appearance: System"};
    case AppearanceMode::light: return {"sun.max", "Appearance: Light"};
    case AppearanceMode::dark: return {"moon", "Appearance: Dark"};
    }
    return {"moon", "Appearance: Dark"};
}

// Steps from system to light, light to dark and dark back to system, so three clicks return to the
// start.
AppearanceMode nextMode(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return AppearanceMode::light;
    case AppearanceMode::light: return AppearanceMode::dark;
    case AppearanceMode::dark: return AppearanceMode::system;
    }
    return AppearanceMode::system;
}

// The width a part of the row needs: a part that takes the free width
// counts with its least.
int needed(const QWidget& part, const QWidget* flexible)
{
    // The flexible part can be squeezed to its minimum, so its size hint would overstate the need:
    // the spacer counts 6 points whatever its hint. With a null `flexible` no part matches.
    return &part == flexible ? part.minimumWidth() : std::max(part.sizeHint().width(), part.minimumWidth());
}

} // namespace

// Parts are added from the leading to the trailing end, so the order of these blocks is the order
// on screen.
HeaderArrangement::HeaderArrangement(AppState& app, VoiceCommandCenter& centre, int level, bool foldQuickButtons,
                                     QWidget* parent)
    : WindowDragArea(parent), app_(app), centre_(centre), level_(level), fold_(foldQuickButtons)
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    const QSet<HeaderElement>& hidden = app_.bars().headerHidden();
    if (!hidden.contains(HeaderElement::navigation))
        addNavigation(*row);
    if (!hidden.contains(HeaderElement::newFolderTrash))
        addFileButtons(*row);
    addMiddle(*row);
    // This must agree with the condition under which addMiddle makes the field, so that just one
    // of field and spacer stretches. With both, they would share the free width; with neither, no
    // part would be there to take it.
    const bool fieldTakesWidth = level_ <= 1 && !hidden.contains(HeaderElement::filter);
    if (!fieldTakesWidth) {
        spacer_ = new WindowDragArea(this);
        spacer_->setMinimumWidth(kSpacerLeast);
        spacer_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(spacer_, 1);
    }
    if (app_.bars().showLauncher()) {
        auto* island = new ToolbarCluster(true, true, true, this);
        launcher_ = new LauncherBar(app_, island);
        island->addControl(launcher_);
        row->addWidget(island, 0, Qt::AlignVCenter);
    }
    if (!hidden.contains(HeaderElement::record)) {
        quickButtons_ = new QuickButtonsIsland(app_, this);
        // Levels 2 and 3 fold the buttons by themselves; `fold_` lets level 1 exist both unfolded
        // and folded.
        quickButtons_->setFolded(level_ >= 2 || fold_);
        row->addWidget(quickButtons_, 0, Qt::AlignVCenter);
    }
    if (!hidden.contains(HeaderElement::appearance)) {
        auto* island = new ToolbarCluster(true, true, true, this);
        // Made without symbol or help, which showAppearance fills in below. The click only sets
        // the mode; the new symbol comes when the owner calls showAppearance again.
        appearance_ = button(QString(), QString(), [this] { app_.setAppearanceMode(nextMode(app_.appearanceMode())); });
        island->addControl(appearance_);
        row->addWidget(island, 0, Qt::AlignVCenter);
        showAppearance();
    }
}

ToolbarIconButton* HeaderArrangement::button(const QString& symbol, const QString& help, std::function<void()> action)
{
    auto* made = new ToolbarIconButton(symbol, help, std::move(action));
    // With reduced motion the button gets no duration at all.
    made->setStateMotion(Motion::reduced() ? std::nullopt : std::optional(std::chrono::milliseconds(200)));
    return made;
}

TabModel* HeaderArrangement::activeTab() const { return app_.pane(app_.activeSide()).activeTab(); }

void HeaderArrangement::addNavigation(QHBoxLayout& row)
{
    auto* island = new ToolbarCluster(true, true, true, this);
    // The tab is looked up when a button is used, not when it was made.
    back_ = button(QStringLiteral("chevron.left"), withKeyHint("Back", Shortcut::back), [this] {
        if (TabModel* tab = activeTab())
            tab->goBack();
    });
    forward_ = button(QStringLiteral("chevron.right"), withKeyHint("Forward", Shortcut::forward), [this] {
        if (TabModel* tab = activeTab())
            tab->goForward();
    });
    up_ = button(QStringLiteral("chevron.up"), withKeyHint("Enclosing folder", Shortcut::enclosingFolder), [this] {
        if (TabModel* tab = activeTab())
            tab->goUp();
    });
    for (ToolbarIconButton* each : {back_, forward_, up_})
        island->addControl(each);
    row.addWidget(island, 0, Qt::AlignVCenter);
}

void HeaderArrangement::addFileButtons(QHBoxLayout& row)
{
    auto* cluster = new ToolbarCluster(false, true, false, this);
    newFolder_ = button(QStringLiteral("folder.badge.plus"), withKeyHint("New folder", Shortcut::newFolder),
                        [this] { app_.setSheet(SheetKind::newFolder); });
    trash_ = button(QStringLiteral("trash"), withKeyHint("Move to Trash", Shortcut::moveToTrash),
                    [this] { app_.files().trashSelection(); });
    cluster->addControl(newFolder_);
    cluster->addControl(trash_);
    row.addWidget(cluster, 0, Qt::AlignVCenter);
}

void HeaderArrangement::addMiddle(QHBoxLayout& row)
{
    const QSet<HeaderElement>& hidden = app_.bars().headerHidden();
    const bool viewModes = !hidden.contains(HeaderElement::viewModes);
    const bool filter = !hidden.contains(HeaderElement::filter);
    // On this path middle_ stays null and followTab is not run, so the owner has to call it after
    // construction, as HeaderBar::rebuild does.
    if (level_ == 3 || (!viewModes && !filter))
        return;
    middle_ = new QWidget(this);
    middle_->setFixedHeight(kHeight);
    auto* group = new QHBoxLayout(middle_);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(kMiddleSpacing);
    // The view-mode controls are made for the side active now; HeaderBar makes new arrangements
    // when the side changes.
    const PaneSide side = app_.activeSide();
    if (viewModes) {
        if (level_ == 0) {
            cluster_ = new ViewModeCluster(app_, side, {.showsBackground = false, .island = true, .expandsOnHover = true},
                                           Clock::system(), middle_);
            group->addWidget(cluster_, 0, Qt::AlignVCenter);
        } else {
            auto* island = new ToolbarCluster(true, true, true, middle_);
            menu_ = new ViewModeMenu(app_, side, island);
            island->addControl(menu_);
            group->addWidget(island, 0, Qt::AlignVCenter);
        }
    }
    if (filter && level_ == 2) {
        auto* island = new ToolbarCluster(true, true, true, middle_);
        filterButton_ = new FilterButton(app_, centre_, island);
        island->addControl(filterButton_);
        group->addWidget(island, 0, Qt::AlignVCenter);
    } else if (filter) {
        field_ = new FilterRow(app_, centre_,
                               {.showsBackground = false, .focusOnAppear = false, .island = true,
                                .reportsFrame = true, .compact = level_ == 1},
                               middle_);
        // Only levels 0 and 1 get here, since level 2 took the button and level 3 returned above;
        // kFieldLeast has just those two entries.
        field_->setMinimumWidth(kFieldLeast[level_]);
        field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addWidget(field_, 1, Qt::AlignVCenter);
    } else {
        // The view modes keep their place at the leading end.
        group->addStretch(1);
    }
    // sizeHint takes this minimum as a floor: a cluster of 150 points, the 6-point gap and the
    // 200-point field come to 356 but count as 431.
    if (level_ == 0 && viewModes)
        middle_->setMinimumWidth(filter ? kReservedMiddle : kReservedViewModes);
    row.addWidget(middle_, field_ ? 1 : 0, Qt::AlignVCenter);
    followTab(activeTab());
}

void HeaderArrangement::followTab(TabModel* tab)
{
    // The three navigation buttons are made together, so back_ stands for all of them. Without a
    // tab they are disabled.
    if (back_) {
        back_->setEnabled(tab && !tab->backStack().isEmpty());
        forward_->setEnabled(tab && !tab->forwardStack().isEmpty());
        up_->setEnabled(tab && tab->canGoUp());
    }
    if (field_)
        field_->setTab(tab);
    if (filterButton_)
        filterButton_->setTab(tab);
}

void HeaderArrangement::showAppearance()
{
    if (!appearance_)
        return;
    const AppearanceLook look = appearanceLook(app_.appearanceMode());
    appearance_->setSymbol(QString::fromLatin1(look.symbol));
    appearance_->setHelp(
        pseudoMarked(localized(QStringLiteral("%1 — click to switch")).arg(localized(QString::fromUtf8(look.text)))));
}

// HeaderBar::fit compares this sum with the room it has, so a part counted wrongly here brings up
// the wrong arrangement.
QSize HeaderArrangement::sizeHint() const
{
    const QLayout* row = layout();
    int width = 0;
    int parts = 0;
    for (int i = 0; i < row->count(); ++i) {
        const QWidget* part = row->itemAt(i)->widget();
        // Asks for the part's own hidden flag, not isVisible: the arrangement is also measured
        // while it is hidden itself, when isVisible is false for its children and the sum would
        // come to nothing.
        if (!part || part->isHidden())
            continue;
        int need = needed(*part, spacer_);
        if (part == middle_) {
            // The group's own parts, the field at its least, within the
            // group's reservation.
            int inner = 0;
            int members = 0;
            for (int j = 0; j < middle_->layout()->count(); ++j) {
                // The stretch that stands in for a missing field has no widget, so it adds neither
                // width nor a gap.
                if (const QWidget* member = middle_->layout()->itemAt(j)->widget(); member && !member->isHidden()) {
                    inner += needed(*member, field_);
                    ++members;
                }
            }
            need = std::max(inner + kMiddleSpacing * std::max(members - 1, 0), middle_->minimumWidth());
        }
        width += need;
        ++parts;
    }
    // Gaps lie between parts: five parts add 40 points, and an empty row adds none.
    return {width + kSpacing * std::max(parts - 1, 0), kHeight};
}

} // namespace tarnwick
