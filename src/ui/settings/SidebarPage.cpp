/*
 * Shows the sidebar's switch and one block of rows per section, built from the sidebar layout in
 * the application state. The controls are given functions that read and write that state, so they
 * hold no copy of it. A change to the order or to the hidden sections alters which rows exist and
 * leads to rebuild(); other changes lead to a repaint or to enabling the button. A choice made
 * here takes the same way round: it is written to the state, whose signal then updates the page.
 */
#include "ui/settings/SidebarPage.h"

#include "core/layout/SidebarPin.h"
#include "core/layout/SystemPlace.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/meetings/CalendarSizePicker.h"
#include "ui/settings/SettingsControls.h"
#include "ui/theme/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using SettingsControls::indented;
using SettingsControls::storedValue;

// The stored text for a settings key, or the fallback when there is none. It is read once, while
// the row is built.
QString stored(const AppState& app, const char* key, const QString& fallback)
{
    return app.d().text(QString::fromLatin1(key)).value_or(fallback);
}

} // namespace

// The switch for the whole sidebar stands in a group of its own that rebuild() leaves alone; the
// sections group goes below it.
SidebarPage::SidebarPage(AppState& app, QWidget* parent) : QWidget(parent), app_(app), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    auto* shown = new SettingsGroup(std::nullopt);
    shown->addRow(SettingsControls::builtRow(
        "Show the sidebar", keyHint(Shortcut::toggleSidebar),
        SettingsControls::smallSwitch([this] { return app_.sidebar().showSidebar(); },
                                      [this](bool on) { app_.sidebar().setShowSidebar(on); })));
    column_->addWidget(shown);

    // These two decide the order of the rows and whether a section has rows of its own, which a
    // repaint cannot change.
    for (auto changed : {&SidebarLayout::sidebarOrderChanged, &SidebarLayout::sidebarHiddenChanged})
        connect(&app_.sidebar(), changed, this, &SidebarPage::rebuild);
    // These leave the set of rows as it is. The switches and pickers have functions that read the
    // state, so a repaint is requested and the controls stay in place. QWidget::update has several
    // overloads; qOverload<> picks the one without arguments.
    for (auto changed : {&SidebarLayout::showSidebarChanged, &SidebarLayout::sidebarSubChanged,
                         &SidebarLayout::sidebarPinsChanged, &SidebarLayout::systemHiddenChanged})
        connect(&app_.sidebar(), changed, this, qOverload<>(&QWidget::update));
    // Reads expandAll_ when the signal comes, so it reaches the button of the latest rebuild. The
    // member is still null here and is set by the rebuild() below.
    connect(&app_.sidebar(), &SidebarLayout::sidebarCollapsedChanged, this,
            [this] { expandAll_->setEnabled(!app_.sidebar().sidebarCollapsed().isEmpty()); });
    rebuild();
}

// Hidden wins over Sub. A section in both sets gives 0 (Off), and once it leaves the hidden set it
// gives 2 (Sub), so it comes back on the page it was on.
int SidebarPage::pageChoice(const AppState& app, SidebarSection section)
{
    if (app.sidebar().sidebarHidden().contains(section))
        return kOff;
    return app.sidebar().sidebarSub().contains(section) ? kSub : kMain;
}

// Off adds the section to the hidden set and leaves its Sub membership alone. Main and Sub take it
// out of that set if needed and then record the page: going from Off to Sub (2) removes it from
// the hidden set, then calls setSidebarSection with true. A change of the hidden set makes the
// page replace the very picker that called this, so the function is static and takes the section
// by value, needing nothing from the picker.
void SidebarPage::choosePage(AppState& app, SidebarSection section, int choice)
{
    if (choice == kOff) {
        QSet<SidebarSection> hidden = app.sidebar().sidebarHidden();
        hidden.insert(section);
        app.sidebar().setSidebarHidden(hidden);
    } else {
        if (app.sidebar().sidebarHidden().contains(section)) {
            QSet<SidebarSection> hidden = app.sidebar().sidebarHidden();
            hidden.remove(section);
            app.sidebar().setSidebarHidden(hidden);
        }
        app.sidebar().setSidebarSection(section, choice == kSub);
    }
    app.save();
}

// Null for a section that has no rows. The next rebuild() replaces the pickers, so the pointer
// should not be kept.
SegmentedChoice* SidebarPage::pagePicker(SidebarSection section) const { return pagePickers_.value(section); }

SegmentedChoice* SidebarPage::pinPicker(SidebarSection section) const { return pinPickers_.value(section); }

void SidebarPage::rebuild()
{
    // There is no group yet when the constructor makes the first call.
    if (sections_) {
        // Later: the click that changed the sections may come from inside.
        sections_->hide();
        sections_->deleteLater();
    }
    // Both maps point into the group that is going away, so they are emptied before addSectionRows
    // fills them again.
    pagePickers_.clear();
    pinPickers_.clear();
    // Must be set before the loop, because addSectionRows adds its rows to sections_.
    sections_ = new SettingsGroup(QStringLiteral("Sections"));
    for (const SidebarSection section : app_.sidebar().sidebarOrder())
        addSectionRows(section);
    expandAll_ = SettingsControls::button("Expand All", SheetButtonStyle::Weight::normal, [this] {
        app_.sidebar().setSidebarCollapsed({});
        app_.save();
    });
    // The collapsed signal covers later changes only; a new button needs its state set here.
    expandAll_->setEnabled(!app_.sidebar().sidebarCollapsed().isEmpty());
    sections_->addRow(new SettingsRow(
        QStringLiteral("How sections work"),
        QStringLiteral("Main and Sub are the two pages of the sidebar (the switch at its top); right-click a section "
                       "title to move it to the other page. Click a title to collapse it; drag it up or down to "
                       "reorder. Top and Bottom keep a section in place while the rest scrolls; drop a title on a "
                       "stuck section to stick it there too."),
        expandAll_));
    column_->addWidget(sections_);
}

// Adds the section's main row, with its page and pin pickers side by side, and for a section that
// is on, the indented rows of its own settings.
void SidebarPage::addSectionRows(SidebarSection section)
{
    const QString title = section.title();
    // The order of the labels is the meaning of the choice: positions 0, 1 and 2 are kOff, kMain
    // and kSub, which pageChoice returns and choosePage receives.
    auto* page = new SegmentedChoice(SettingsControls::localizedAll({"Off", "Main", "Sub"}),
                                     {[this, section] { return pageChoice(app_, section); },
                                      [this, section](int choice) { choosePage(app_, section, choice); }});
    page->setToolTip(localized(QStringLiteral("Hide %1, or show it on the Main or the Sub page of the sidebar")).arg(title));
    QStringList pins;
    for (const SidebarPin pin : SidebarPin::allCases)
        pins.append(pin.label());
    // The pins are stored under the section's raw value, not under the section itself.
    const QString word = section.rawValue();
    auto* pin = new SegmentedChoice(
        pins,
        {[this, word] {
             // A section without a stored pin shows its default one. The enum's number serves as
             // the position in the picker, while the setter below goes back through
             // allCases[chosen], so the enum's values must count from 0 in the order of allCases.
             return int(SidebarPin::Value(app_.sidebar().sidebarPins().value(word, SidebarPin::defaultPin(word))));
         },
         [this, section](int chosen) {
             app_.sidebar().setSidebarPin(SidebarPin::allCases[std::size_t(chosen)], section);
         }});
    pin->setToolTip(
        localized(QStringLiteral("Stick %1 to the top or bottom of the sidebar, or let it scroll with the rest")).arg(title));
    // Fixed while the row is built; this holds because a change to the hidden sections builds the
    // rows again.
    const bool off = pageChoice(app_, section) == kOff;
    pin->setEnabled(!off);
    pagePickers_.insert(section, page);
    pinPickers_.insert(section, pin);
    auto* placement = new QWidget;
    auto* pickers = new QHBoxLayout(placement);
    pickers->setContentsMargins(0, 0, 0, 0);
    pickers->setSpacing(10);
    pickers->addWidget(page, 0, Qt::AlignVCenter);
    pickers->addWidget(pin, 0, Qt::AlignVCenter);
    sections_->addRow(new SettingsRow(title, section.help(), placement, false));
    // A hidden section keeps its main row, through which it can be turned on again, but none of
    // its own settings.
    if (off)
        return;

    switch (SidebarSection::Value(section)) {
    case SidebarSection::weather:
        sections_->addRow(indented(new SettingsRow(
            QStringLiteral("Place"),
            QStringLiteral("This computer’s location or a city. Only rounded coordinates go to MET Norway."),
            storedValue(stored(app_, "weather.city", {})))));
        break;
    case SidebarSection::clocks:
        // With nothing stored, the row shows London and New York.
        sections_->addRow(indented(new SettingsRow(
            QStringLiteral("Cities"), QStringLiteral("Time zones of the system — no network. Codes like NYC, LON, PRG."),
            storedValue(stored(app_, "worldClocks", QStringLiteral("Europe/London,America/New_York"))))));
        break;
    case SidebarSection::calendar:
        // The size picker is handed the settings store itself, the one stored() reads from, and
        // not a pair of functions.
        sections_->addRow(indented(new SettingsRow(QStringLiteral("Size"),
                                                   QStringLiteral("Short shows 3 events, Medium 6, Long the whole day."),
                                                   new CalendarSizePicker(app_.d()))));
        break;
    case SidebarSection::system:
        for (const SystemPlace place : SystemPlace::allCases) {
            // The state keeps the places that are hidden, so the switch shows the opposite: on
            // means the place is not in the set, and turning it on removes the place.
            auto* toggle =
                SettingsControls::smallSwitch([this, place] { return !app_.sidebar().systemHidden().contains(place); },
                                              [this, place](bool on) {
                                                  // Works on a copy and hands the whole set back. The
                                                  // change leads to a repaint and not to a rebuild, so
                                                  // the switch stays in place through its own click.
                                                  QSet<SystemPlace> hidden = app_.sidebar().systemHidden();
                                                  if (on)
                                                      hidden.remove(place);
                                                  else
                                                      hidden.insert(place);
                                                  app_.sidebar().setSystemHidden(hidden);
                                                  app_.save();
                                              });
            sections_->addRow(indented(new SettingsRow(place.label(), std::nullopt, toggle, false)));
        }
        break;
    default: break;
    }
}

} // namespace tarnwick
