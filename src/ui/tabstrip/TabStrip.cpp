/*
 * Keeps a chip for each tab of a pane and lays out chips, hole and new-tab button. A change of the
 * tab list runs rebuild(), which reuses chips by tab id, watches the tabs anew and refreshes faces
 * and button; place() must follow, because it measures by chips_. A change of the active index
 * needs only new faces and place(). User actions go the other way: they alter the pane or the app
 * state and touch no chip, so the redraw comes from the model's signals.
 */
#include "ui/tabstrip/TabStrip.h"

#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/store/Defaults.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/tools/ToolTabs.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/tabstrip/TabChip.h"
#include "ui/tabstrip/TabTrack.h"

#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kButtonMotion{200};

// The switch has no default, so a new Lock value needs its own case here: Q_UNREACHABLE makes
// falling out of the switch undefined behaviour.
std::optional<QString> lockSymbol(TabModel::Lock lock)
{
    switch (lock) {
    case TabModel::Lock::none: return std::nullopt;
    case TabModel::Lock::locked: return QStringLiteral("lock.fill");
    case TabModel::Lock::lockedAllowingChanges: return QStringLiteral("lock.open.fill");
    }
    Q_UNREACHABLE();
}

} // namespace

TabStrip::TabStrip(AppState& app, PaneSide side, QWidget* parent) : TabStrip(app, side, ThemedMenu::shared(), parent)
{
}

// The track is created before the button and the chips, and siblings stack in order of creation,
// so it lies beneath them. The closing place(false) also gives the track its first hole without
// motion.
TabStrip::TabStrip(AppState& app, PaneSide side, ThemedMenu& menu, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , side_(side)
    , menu_(menu)
    , track_(new TabTrack(this))
    , newTab_(new ToolbarIconButton(QStringLiteral("plus"), QString(), [this] { newTab(); }, this))
{
    setFixedHeight(kHeight);
    newTab_->setStateMotion(kButtonMotion);
    PaneModel& model = pane();
    connect(&model, &PaneModel::tabsChanged, this, [this] {
        rebuild();
        place(motionAllowed());
    });
    connect(&model, &PaneModel::activeIndexChanged, this, [this] {
        refreshFaces(motionAllowed());
        place(motionAllowed());
    });
    rebuild();
    place(false);
}

// QObject drops connections only in its own destructor, after chips_ is gone; a tab's signal
// arriving in between would run refreshFaces() on destroyed members.
TabStrip::~TabStrip()
{
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

PaneModel& TabStrip::pane() const { return app_.pane(side_); }

// Shares out what is left after the padding, the gaps and 4 more points. Four chips in 300: (300 -
// 6 - (2 * 3 + 4)) / 4 = 71. Five would get 56.4 and are held at 64, so the row then needs 331 and
// overflows; a single chip stops at 168. No chips, or no room inside the padding, gives the widest
// chip and avoids dividing by zero.
double TabStrip::chipWidth(double areaWidth, qsizetype count)
{
    if (count <= 0 || areaWidth - 2 * kPadding <= 0)
        return kWidestChip;
    const double width = (areaWidth - 2 * kPadding - (kSpacing * double(count - 1) + 4)) / double(count);
    return std::clamp(width, kLeastChip, kWidestChip);
}

// With chips 71 wide, index 2 starts at 3 + 2 * 73 = 149. The result stays fractional; place()
// rounds it for the chips, while the hole takes it as it is.
QRectF TabStrip::holeRect(double chipWidth, qsizetype index, double areaHeight)
{
    return {kPadding + double(index) * (chipWidth + kSpacing), double(kPadding), chipWidth,
            areaHeight - 2 * kPadding};
}

// Stops at 0 in a strip narrower than the button and its gap; chipWidth() then answers with the
// widest chip.
double TabStrip::areaWidth() const
{
    return std::max(0, width() - kSpacing - ToolbarIconButton::kWidth);
}

double TabStrip::currentChipWidth() const { return chipWidth(areaWidth(), pane().tabs().size()); }

QSize TabStrip::sizeHint() const { return {400, kHeight}; }

bool TabStrip::motionAllowed() const
{
    // The reduced-motion preference is asked by each move itself.
    return app_.d().boolean(QStringLiteral("animateTabSwitch")).value_or(true);
}

void TabStrip::select(qsizetype index)
{
    PaneModel& model = pane();
    // Also catches the -1 that indexOf() gives a chip whose tab has left the pane.
    if (index < 0 || index >= model.tabs().size())
        return;
    if (index != model.activeIndex())
        model.setActiveIndex(int(index));
    // Runs even when the index is unchanged, so a click on the active tab of the other pane still
    // moves the active side there.
    app_.setActiveSide(side_);
}

// The lock is not checked here: the face's canClose and the menu entry's enabled state carry that
// rule.
void TabStrip::close(TabModel& tab)
{
    if (tab.toolTab())
        app_.toolTabs().requestCloseToolTab(&tab);
    else
        pane().closeTab(tab.id());
}

void TabStrip::newTab()
{
    app_.clipboard().newTab(pane());
    app_.setActiveSide(side_);
}

// Hands over the location alone, not the colour, lock or tool.
void TabStrip::duplicate(TabModel& tab) { pane().openTab(tab.url()); }

void TabStrip::closeOthers(TabModel& tab) { app_.toolTabs().closeOtherTabs(pane(), &tab); }

void TabStrip::rebuild()
{
    const QList<TabModel*>& tabs = pane().tabs();
    QHash<QUuid, TabChip*> kept;
    QList<TabChip*> ordered;
    for (TabModel* tab : tabs) {
        // take() removes each chip that is used again, so what remains in chipByTab_ after the
        // loop belongs to tabs that are gone.
        TabChip* chip = chipByTab_.take(tab->id());
        if (!chip) {
            // A chip can outlive its tab until its deferred deletion, so its callbacks hold the
            // tab weakly and do nothing once it is gone.
            const QPointer<TabModel> held(tab);
            chip = new TabChip(
                [this, held] {
                    if (held)
                        select(pane().tabs().indexOf(held.data()));
                },
                [this, held] {
                    if (held)
                        close(*held);
                },
                this);
            themedContextMenu(
                *chip,
                [this, held](MenuModel& menu) {
                    if (held)
                        tabMenu(menu, *held);
                },
                menu_);
            chip->show();
        }
        kept.insert(tab->id(), chip);
        ordered.append(chip);
    }
    // The chip's own cross may have caused this rebuild, with its handler still on the stack, so
    // deletion waits for the event loop.
    for (TabChip* gone : std::as_const(chipByTab_))
        gone->deleteLater();
    chipByTab_ = std::move(kept);
    chips_ = std::move(ordered);
    // New chips stack above older siblings; raising the button keeps it on top when chips at their
    // least width run under it.
    newTab_->raise();
    watchTabs();
    refreshFaces(false);
    refreshButton();
}

void TabStrip::watchTabs()
{
    // Tabs that survive a rebuild would otherwise be connected a second time and refresh the faces
    // twice per change.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    const auto refreshing = [this] { refreshFaces(false); };
    for (TabModel* tab : pane().tabs()) {
        tabWatch_ += {
            connect(tab, &TabModel::urlChanged, this, refreshing),
            connect(tab, &TabModel::virtualTitleChanged, this, refreshing),
            connect(tab, &TabModel::toolTabChanged, this, refreshing),
            connect(tab, &TabModel::colorChanged, this, refreshing),
            connect(tab, &TabModel::lockChanged, this, refreshing),
        };
    }
}

void TabStrip::refreshFaces(bool animated)
{
    PaneModel& model = pane();
    const QList<TabModel*>& tabs = model.tabs();
    // Stops at the shorter list, so tabs and chips that are briefly out of step cannot be indexed
    // past their end.
    for (qsizetype index = 0; index < tabs.size() && index < chips_.size(); ++index) {
        const TabModel& tab = *tabs[index];
        TabChip::Face face;
        face.fullTitle = tab.title();
        if (const std::shared_ptr<ToolTab>& tool = tab.toolTab()) {
            face.title = tool->kind().tabLabel();
            face.toolSymbol = tool->kind().symbol();
        } else {
            face.title = face.fullTitle;
            if (ServerBrowser::serverLocation(tab.url()))
                face.toolSymbol = QStringLiteral("server.rack");
        }
        face.color = tab.color();
        face.isActive = index == model.activeIndex();
        // The last remaining tab and a tab with either kind of lock get no cross.
        face.canClose = tabs.size() >= 2 && tab.lock() == TabModel::Lock::none;
        face.lockSymbol = lockSymbol(tab.lock());
        chips_[index]->setFace(face, animated);
    }
}

void TabStrip::refreshButton()
{
    const qsizetype count = pane().tabs().size();
    newTab_->setEnabled(count < PaneModel::kMostTabs);
    // For whole counts this is the exact opposite of the enabled test above, so the limit text
    // shows just when the button is disabled.
    newTab_->setHelp(count > PaneModel::kMostTabs - 1
                         ? localizedNumbers(QStringLiteral("Up to %lld tabs — close one first"), {PaneModel::kMostTabs})
                         : localized(QStringLiteral("New tab (%1)")).arg(keyHint(Shortcut::newTab)));
}

void TabStrip::place(bool animated)
{
    const double area = areaWidth();
    const double chip = chipWidth(area, chips_.size());
    track_->setGeometry(0, 0, int(area), kHeight);
    for (qsizetype index = 0; index < chips_.size(); ++index) {
        const QRectF slot = holeRect(chip, index, kHeight);
        // Rounding both edges instead of the width keeps the gaps even. At 70.5 wide, chip 0 spans
        // 3 to 74 and chip 1 spans 76 to 146: widths 71 and 70, with the gap still 2.
        const int left = int(std::lround(slot.left()));
        const int right = int(std::lround(slot.right()));
        chips_[index]->setGeometry(left, kPadding, right - left, TabChip::kHeight);
    }
    const PaneModel& model = pane();
    const qsizetype active = model.activeIndex();
    // The inner max keeps the upper bound at 0 when there are no chips, as clamp needs low <=
    // high. An active index past the last chip leaves the hole on that chip, without the pill.
    const qsizetype holeIndex = std::clamp<qsizetype>(active, 0, std::max<qsizetype>(0, chips_.size() - 1));
    track_->setHole(holeRect(chip, holeIndex, kHeight), active < chips_.size(), animated);
    newTab_->move(std::max(0, width() - ToolbarIconButton::kWidth), (kHeight - ToolbarIconButton::kHeight) / 2);
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(false);
}

void TabStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Faces are handed over again without motion, since only the colours have changed.
        refreshFaces(false);
        update();
    }
}

} // namespace tarnwick
