/*
 * Lays out three groups in a column and keeps them in step with the window-bar state. Switches and
 * tick boxes read through getters and write through setters that store and then save; the meetings
 * switch goes to its own centre instead. WindowBars signals bring changes back: the quick-button
 * group is made anew, showField resets the field row, and other controls are repainted. Slot edits
 * share one path: shownKeys gives the list as displayed, a helper returns the changed list and
 * storeKeys writes it.
 */
#include "ui/settings/TopBarPage.h"

#include "cards/monitor/MonitorCard.h"
#include "cards/monitor/MonitorStripItem.h"
#include "core/layout/HeaderElement.h"
#include "core/layout/QuickButtons.h"
#include "platform/text/Localization.h"
#include "remote/google/MeetingCenter.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/QuickButtonField.h"
#include "ui/settings/SettingsControls.h"
#include "ui/tools/QuickButtonsIsland.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using SettingsControls::smallSwitch;
using Weight = SheetButtonStyle::Weight;

QString fieldNote(HeaderFieldMode mode)
{
    switch (HeaderFieldMode::Value(mode)) {
    case HeaderFieldMode::assistant: return localized(QStringLiteral("Type or speak a command — “Just ask.”"));
    case HeaderFieldMode::findFiles:
        return SettingsControls::withKey("Return opens Find Files with the name you typed, searching the current "
                                         "folder. %1 still asks the assistant.",
                                         Shortcut::ask);
    case HeaderFieldMode::visualSearch:
        return SettingsControls::withKey(
            "Return opens Visual Search with your description of a picture. %1 still asks the assistant.", Shortcut::ask);
    }
    // A new mode needs its own case above before it is used: running past the switch to this point
    // is undefined behaviour.
    Q_UNREACHABLE();
}

// One tick box per case, three to a line; the last ticked one stays.
template <typename Case, std::size_t count>
QWidget* checkGrid(const std::array<typename Case::Value, count>& cases, std::function<QSet<Case>()> get,
                   std::function<void(const QSet<Case>&)> set)
{
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    int index = 0;
    for (const typename Case::Value value : cases) {
        const Case item(value);
        auto* check = new SmallCheck(item.title(), {[get, item] { return get().contains(item); },
                                                    [get, set, item](bool) {
                                                        // The set is read at the click, not when the grid
                                                        // was made, so changes from elsewhere are kept.
                                                        // Unticking the last item returns before set runs:
                                                        // nothing is stored, and the getter still answers
                                                        // true for that box. With two ticked, one can go and
                                                        // a set of one is stored.
                                                        QSet<Case> shown = get();
                                                        if (!shown.contains(item))
                                                            shown.insert(item);
                                                        else if (shown.size() <= 1)
                                                            return;
                                                        else
                                                            shown.remove(item);
                                                        set(shown);
                                                    }});
        // Fills line by line: the fifth box has index 4 and lands in row 1, column 1, counting
        // from 0.
        layout->addWidget(check, index / 3, index % 3, Qt::AlignLeft);
        ++index;
    }
    for (int column = 0; column < 3; ++column)
        layout->setColumnStretch(column, 1);
    return grid;
}

} // namespace

// The order of the calls matters. elementsGroup creates fieldRow_ and fieldPicker_, which
// showField uses without a check, and rebuildQuickButtons counts on the elements group being at
// index 0 when it first inserts its own at 1.
TopBarPage::TopBarPage(AppState& app, VoiceCommandCenter& assistant, MeetingCenter& meetings, QWidget* parent)
    : QWidget(parent), app_(app), assistant_(assistant), meetings_(meetings), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    column_->addWidget(elementsGroup());
    rebuildQuickButtons();
    column_->addWidget(monitorGroup());

    connect(&app_.bars(), &WindowBars::quickButtonsChanged, this, &TopBarPage::rebuildQuickButtons);
    for (auto changed : {&WindowBars::headerHiddenChanged, &WindowBars::headerFieldModeChanged})
        connect(&app_.bars(), changed, this, &TopBarPage::showField);
    // The controls behind these signals hold getters, not copies, so a repaint is enough.
    // qOverload<>() picks the update() that takes no arguments.
    for (auto changed : {&WindowBars::showSystemMonitorChanged, &WindowBars::showLauncherChanged,
                         &WindowBars::monitorStripItemsChanged, &WindowBars::monitorCardsChanged})
        connect(&app_.bars(), changed, this, qOverload<>(&QWidget::update));
    connect(&meetings_, &MeetingCenter::showsButtonChanged, this, qOverload<>(&QWidget::update));
    // elementsGroup adds the field row even when the filter element is hidden; this call gives it
    // its first visibility.
    showField();
}

QWidget* TopBarPage::elementsGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Elements"));
    for (const HeaderElement::Value value : HeaderElement::allCases) {
        const HeaderElement element(value);
        group->addRow(
            new SettingsRow(element.label(), element.help(),
                            smallSwitch([this, element] { return !app_.bars().headerHidden().contains(element); },
                                        [this, element](bool on) {
                                            // The state keeps the hidden elements, so the switch
                                            // is inverted: turning it on takes the element out of
                                            // the set. Starting from the present set leaves the
                                            // other elements as they are.
                                            QSet<HeaderElement> hidden = app_.bars().headerHidden();
                                            if (on)
                                                hidden.remove(element);
                                            else
                                                hidden.insert(element);
                                            app_.bars().setHeaderHidden(hidden);
                                            app_.save();
                                        }),
                            false));
        if (element != HeaderElement::filter)
            continue;
        // The options carry the enum value as an int, and the handler below uses that number as an
        // index into allCases. So allCases must list the modes in enum order, starting at 0.
        QList<ThemedPicker::Option> modes;
        for (const HeaderFieldMode mode : HeaderFieldMode::allCases)
            modes.append({int(HeaderFieldMode::Value(mode)), mode.label()});
        fieldPicker_ = new ThemedPicker(modes, int(HeaderFieldMode::Value(app_.bars().headerFieldMode())));
        fieldPicker_->setFieldWidth(140);
        connect(fieldPicker_, &ThemedPicker::selectionChanged, this, [this](const QVariant& chosen) {
            setFieldMode(HeaderFieldMode::allCases[std::size_t(chosen.toInt())]);
        });
        fieldRow_ = group->addRow(SettingsControls::indented(
            SettingsControls::builtRow("Field does", fieldNote(app_.bars().headerFieldMode()), fieldPicker_)));
    }
    // Makes the write half of a switch from a WindowBars setter. The returned function copies the
    // member pointer and this, so it stays usable after saved has gone out of scope.
    const auto saved = [this](void (WindowBars::*set)(bool)) {
        return [this, set](bool on) {
            (app_.bars().*set)(on);
            app_.save();
        };
    };
    group->addRow(SettingsControls::builtRow(
        "System monitor",
        SettingsControls::withKey("CPU, RAM, SSD and temperature; click it for GPU, cores, fans, battery and top "
                                  "processes (%1)",
                                  Shortcut::systemMonitor),
        smallSwitch([this] { return app_.bars().showSystemMonitor(); }, saved(&WindowBars::setShowSystemMonitor))));
    group->addRow(SettingsControls::builtRow(
        "Shortcut bar", SettingsControls::withKey("Apps, folders and files for one-click access (%1)", Shortcut::shortcutBar),
        smallSwitch([this] { return app_.bars().showLauncher(); }, saved(&WindowBars::setShowLauncher))));
    // The meeting centre stores its own setting.
    group->addRow(new SettingsRow(
        QStringLiteral("Meetings button"),
        QStringLiteral("Bell, countdown and Join next to the sidebar button; meeting reminders keep working without it"),
        smallSwitch([this] { return meetings_.showsButton(); }, [this](bool on) { meetings_.setShowsButton(on); })));
    return group;
}

// With the filter element hidden the row disappears, yet its note and selection are still set, so
// they are right when it comes back. The closing update repaints the element switches, which read
// the same hidden set.
void TopBarPage::showField()
{
    const bool shown = !app_.bars().headerHidden().contains(HeaderElement::filter);
    fieldRow_->setVisible(shown);
    fieldRow_->setNote(fieldNote(app_.bars().headerFieldMode()));
    fieldPicker_->setSelection(int(HeaderFieldMode::Value(app_.bars().headerFieldMode())));
    update();
}

void TopBarPage::setFieldMode(HeaderFieldMode mode)
{
    // The mode is stored and saved before the assistant is looked at, so the early returns below
    // skip nothing but the closing.
    app_.bars().setHeaderFieldMode(mode);
    // Text typed for the old mode would otherwise be left for the new one, say a command standing
    // as a file name.
    app_.bars().setHeaderQuery(QString());
    app_.save();
    if (mode == HeaderFieldMode::assistant)
        return;
    using Kind = VoiceSession::Phase::Kind;
    // A session that is running, transcribing or thinking is left to finish. In another phase, or
    // with no session, control goes on to closeAssistant.
    if (const VoiceSession* session = assistant_.session()) {
        const Kind kind = session->phase().kind;
        if (kind == Kind::running || kind == Kind::transcribing || kind == Kind::thinking)
            return;
    }
    assistant_.closeAssistant();
}

QList<AllTools::Item> TopBarPage::slotTools(const AppState& app)
{
    return QuickButtonsIsland::items(app).mid(0, QuickButtons::kMaximum);
}

// An index in this list is a slot number on the page, which the edits depend on. With A, a key
// that names no tool and B stored, slot 1 shows B, and index 1 here is B too.
QStringList TopBarPage::shownKeys() const
{
    QStringList keys;
    for (const AllTools::Item& tool : slotTools(app_))
        keys.append(tool.key);
    return keys;
}

// The callers start from shownKeys, so stored keys without a slot are dropped by the first edit.
// No rebuild is asked for here; it comes through quickButtonsChanged.
void TopBarPage::storeKeys(const QStringList& keys)
{
    app_.bars().setQuickButtons(normalizedQuickButtons(keys));
    app_.save();
}

// The helper works on the list as it is when the choice is made, not on the keys the menu was
// built with.
void TopBarPage::assign(const QString& key, int slot) { storeKeys(settingQuickButton(key, slot, shownKeys())); }

void TopBarPage::move(int slot, int delta) { storeKeys(movingQuickButton(slot, delta, shownKeys())); }

void TopBarPage::remove(int slot) { storeKeys(settingQuickButton(std::nullopt, slot, shownKeys())); }

void TopBarPage::slotMenu(MenuModel& menu, int slot)
{
    // Taken once, so the marks in the submenus and the None entry at the end go by the same list.
    const QStringList keys = shownKeys();
    // The submenu builders keep these pointers, so the groups must live as long as the menu.
    QList<const AllTools::Group*> groups;
    for (const AllTools::Group& group : AllTools::groups())
        groups.append(&group);
    groups.append(&QuickButtonsIsland::moreGroup());
    for (const AllTools::Group* group : groups) {
        // The menu may outlive the page (a section change while it is open).
        menu.submenu(localized(group->id), [self = QPointer(this), group, keys, slot](MenuModel& tools) {
            tools.setIcons(true);
            for (const AllTools::Item& tool : group->items) {
                // This is -1 for a tool without a button, which passes neither test below. A tool
                // at index 2, seen from slot 0, gets "Button 3" in its title.
                const qsizetype at = keys.indexOf(tool.key);
                QString title = localized(tool.id);
                if (at >= 0 && at != slot)
                    title += localizedNumbers(QStringLiteral(" — in Button %lld"), {at + 1});
                MenuEntry& entry = tools.item(title, true, [self, key = tool.key, slot] {
                    if (self)
                        self->assign(key, slot);
                });
                entry.symbol = tool.symbol;
                if (at == slot)
                    entry.state = Qt::Checked;
            }
        });
    }
    // The empty slot's number equals keys.size(); it has nothing to remove and so gets no "None".
    if (slot < keys.size()) {
        menu.separator();
        menu.item(localized(QStringLiteral("None")), true, [self = QPointer(this), slot] {
            if (self)
                self->remove(slot);
        });
    }
}

void TopBarPage::rebuildQuickButtons()
{
    // On the first run only the elements group is in the column, so 1 is the end. Later the old
    // group still holds its index until it is deleted: the new one goes in at that index and
    // pushes the hidden old one down by one.
    const int at = quick_ ? column_->indexOf(quick_) : 1;
    if (quick_) {
        // Later: the menu choice that changed the set may come from inside.
        quick_->hide();
        quick_->deleteLater();
    }
    quick_ = new SettingsGroup(QStringLiteral("Quick buttons"));
    quick_->addRow(new SettingsRow(
        QStringLiteral("Up to five tools in the top bar"),
        QStringLiteral("They sit at the right of the top bar. Right-click one to remove it; in a narrow window they "
                       "fold into one menu. A tool that needs files stays dim until you select them."),
        nullptr));
    const QList<AllTools::Item> tools = slotTools(app_);
    const int count = int(tools.size());
    // Shows the filled slots and, while there is room, one empty slot after them. Two tools give
    // slots 0 to 2, the last one empty; at the maximum no empty slot follows.
    for (int slot = 0; slot < QuickButtons::kMaximum && slot <= count; ++slot) {
        const bool filled = slot < count;
        auto* control = new QWidget;
        auto* row = new QHBoxLayout(control);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* glyph = new GlyphImage(filled ? tools[slot].symbol : QStringLiteral("plus"), 15);
        glyph->setFixedWidth(20);
        if (!filled) {
            auto* faded = new QGraphicsOpacityEffect(glyph);
            faded->setOpacity(0.4);
            glyph->setGraphicsEffect(faded);
        }
        row->addWidget(glyph, 0, Qt::AlignVCenter);
        row->addWidget(new QuickButtonField(filled ? std::optional<QString>(tools[slot].id) : std::nullopt,
                                            [this, slot](MenuModel& menu) { slotMenu(menu, slot); }),
                       0, Qt::AlignVCenter);
        auto* up = new SheetButton(QString(), Weight::normal);
        auto* down = new SheetButton(QString(), Weight::normal);
        for (auto [button, symbol, help, delta] :
             {std::tuple{up, "chevron.up", "Move up — earlier in the top bar", -1},
              std::tuple{down, "chevron.down", "Move down — later in the top bar", 1}}) {
            auto* image = new GlyphImage(QString::fromLatin1(symbol), 11);
            // A click on the glyph has to reach the button it covers.
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* inside = new QHBoxLayout(button);
            inside->setContentsMargins(0, 0, 0, 0);
            inside->addWidget(image, 0, Qt::AlignCenter);
            button->setFixedWidth(28);
            button->setToolTip(localized(QString::fromUtf8(help)));
            connect(button, &QAbstractButton::clicked, this, [this, slot, delta] { move(slot, delta); });
            // The empty slot keeps the buttons' room but shows none.
            QSizePolicy keep = button->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            button->setSizePolicy(keep);
            button->setVisible(filled);
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        // The ends cannot move outward: with three tools, slot 0 cannot go up and slot 2 cannot go
        // down.
        up->setEnabled(slot > 0);
        down->setEnabled(slot < count - 1);
        // An empty slot 0 means there are no tools at all, hence its own wording.
        const QString note = filled ? localized(tools[slot].note)
                             : slot == 0 ? localized(QStringLiteral("No quick buttons — pick a tool to add one."))
                                         : localized(QStringLiteral("Empty — pick a tool to add a button."));
        quick_->addRow(new SettingsRow(localizedNumbers(QStringLiteral("Button %lld"), {slot + 1}), note, control, false));
    }
    column_->insertWidget(at, quick_);
}

QWidget* TopBarPage::monitorGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("System monitor"));
    SettingsRow* strip =
        group->addRow(new SettingsRow(QStringLiteral("In the top bar"),
                                      QStringLiteral("What the strip shows. At least one item stays on."), nullptr));
    // The tick grids are not rows, so they go straight into the card's layout. The order of the
    // calls decides the order on the page, with a grid after its title row.
    auto* card = group->card().layout();
    // checkGrid never hands over an empty set, which keeps the promise made in the note above.
    card->addWidget(checkGrid<MonitorStripItem>(
        MonitorStripItem::allCases, [this] { return app_.bars().monitorStripItems(); },
        [this](const QSet<MonitorStripItem>& shown) {
            app_.bars().setMonitorStripItems(shown);
            app_.save();
        }));
    auto* divider = new ThemeDivider(Qt::Horizontal);
    // The left margin of 12 lines the divider up with the tick boxes, whose grid has the same
    // margin.
    auto* inset = new QWidget;
    auto* insetLayout = new QHBoxLayout(inset);
    insetLayout->setContentsMargins(12, 0, 0, 0);
    insetLayout->addWidget(divider);
    card->addWidget(inset);
    SettingsRow* panel = group->addRow(new SettingsRow(QStringLiteral("In the panel"),
                                                       QStringLiteral("Cards that open when you click the strip."),
                                                       nullptr));
    // The same rule holds for the cards: the last ticked one cannot be unticked.
    card->addWidget(checkGrid<MonitorCard>(
        MonitorCard::allCases, [this] { return app_.bars().monitorCards(); },
        [this](const QSet<MonitorCard>& shown) {
            app_.bars().setMonitorCards(shown);
            app_.save();
        }));
    // The tick boxes follow their titles; the dividers part the two lists.
    strip->setShowsSeparator(false);
    panel->setShowsSeparator(false);
    return group;
}

} // namespace tarnwick
