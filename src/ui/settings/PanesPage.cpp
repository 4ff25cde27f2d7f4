/*
 * Builds the page for panes and lists from six groups of rows and keeps its controls in step with
 * AppState, the panes and the window bars. Choices, switches and sliders hold a getter and a
 * setter: a change goes to the state through the setter, and the state's signals call refresh(),
 * which updates sliders, notes and enabled states. refresh() uses pointers that the group builders
 * fill in, so it may run only after they have all been called. Row spacing is stored as a gap but
 * shown as a row-to-row pitch, with rowPitch() and spacingForPitch() converting between the two.
 */
#include "ui/settings/PanesPage.h"

#include "core/columns/ColumnWidths.h"
#include "platform/text/Localization.h"
#include "core/panes/PaneModel.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/ValueSlider.h"
#include "ui/theme/SegmentedChoice.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using SettingsControls::button;
using SettingsControls::smallSwitch;
using Weight = SheetButtonStyle::Weight;

// 12 and 4 are exact as doubles, so refresh() can tell a changed look with a plain !=.
constexpr double kDefaultText = 12;
constexpr double kDefaultSpacing = 4;
constexpr double kDefaultPreviewWidth = 420;

// Doubles, rounds and halves: 12.3 becomes 24.6, then 25, then 12.5.
double halfPoints(double value) { return std::round(value * 2) / 2; }

// Cuts the fraction off instead of rounding, so 15.9 reads "15 pt". That makes it unfit for Text
// size, which moves in halves.
QString points(double value) { return localizedNumbers(QStringLiteral("%lld pt"), {qint64(std::trunc(value))}); }

QString typingNote(bool filters)
{
    return filters ? QStringLiteral("Letters you type narrow the list to matching names; Escape clears.")
                   : QStringLiteral("Letters you type jump to the first folder with that name, then to files. "
                                    "Repeat a letter to step through.");
}

QString conflictsNote(NameConflicts conflicts)
{
    return conflicts == NameConflicts::ask
               ? QStringLiteral("A dialog asks each time: Keep Both (Return), Replace, Skip or Stop. Replaced "
                                "files go to the Trash.")
               : QStringLiteral("Copied or moved files never replace anything: the new one gets a number — "
                                "“photo 2.jpg”, “photo 3.jpg”. In the same folder it stays “photo copy.jpg”.");
}

// The layout is installed on the page as it is made, so widgets added to it become the page's
// children and are deleted with it.
QVBoxLayout* column(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    return layout;
}

} // namespace

// With a 16 pt icon and 12 pt text, the text needs 12 × 1.3 = 15.6, so the icon wins, and spacing
// 4 gives 16 + 8 + 4 = 28. Content and spacing are rounded separately, which keeps the pitch whole
// and lets spacingForPitch() undo it exactly.
double PanesPage::rowPitch(double icon, double text, double spacing)
{
    const double content = std::round(std::max(icon, halfPoints(std::clamp(text, 10.0, 18.0)) * 1.3));
    return content + 8 + std::round(std::clamp(spacing, -8.0, 16.0));
}

// The inverse of rowPitch(). Both must use the same content formula, or the Row spacing slider
// would jump away from where it was dragged. For icon 16 and text 12, pitch 28 gives 28 − 24 = 4.
// A pitch out of reach ends at a limit: 72 would need 48 and gets 16, which rowPitch() turns back
// into 40.
double PanesPage::spacingForPitch(double pitch, double icon, double text)
{
    const double content = std::round(std::max(icon, halfPoints(std::clamp(text, 10.0, 18.0)) * 1.3));
    return std::clamp(std::round(pitch - (content + 8)), -8.0, 16.0);
}

// The order matters: the groups come first, then the connections, then refresh(), which
// dereferences the controls the groups create. The icon size kept for the pitch is that of the
// pane active at this moment.
PanesPage::PanesPage(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , builtIcon_(app.pane(app.activeSide()).rowIconSize())
    , builtText_(app.listFontSize())
{
    QVBoxLayout* layout = column(this);
    layout->addWidget(layoutGroup());
    layout->addWidget(listsGroup());
    layout->addWidget(shadingGroup());
    layout->addWidget(iconGroup());
    layout->addWidget(browsingGroup());
    layout->addWidget(copyingGroup());

    // The braced list compiles only while all these signals have the same type. A signal with
    // other parameters, or of another class like the ones below, needs a connect of its own.
    for (auto changed :
         {&AppState::dualPaneChanged, &AppState::paneCountChanged, &AppState::activeSideChanged,
          &AppState::listFontSizeChanged, &AppState::listRowSpacingChanged, &AppState::rowShadingChanged,
          &AppState::rowShadingStrengthChanged, &AppState::showHiddenChanged, &AppState::showPackageContentsChanged,
          &AppState::collapseSequencesChanged, &AppState::foldersFirstChanged, &AppState::typingFiltersChanged,
          &AppState::browseArchivesChanged, &AppState::nameConflictsChanged})
        connect(&app_, changed, this, &PanesPage::refresh);
    connect(&app_.bars(), &WindowBars::showPaneFilterChanged, this, &PanesPage::refresh);
    // Every pane is watched, not just the active one, because the sliders show whichever pane is
    // active and that can change while the page is open.
    for (const PaneSide side : PaneSide::allCases) {
        connect(&app_.pane(side), &PaneModel::rowIconSizeChanged, this, &PanesPage::refresh);
        connect(&app_.pane(side), &PaneModel::gridIconSizeChanged, this, &PanesPage::refresh);
    }
    // Puts the real notes, enabled states and row visibility in place of the starting values the
    // builders used.
    refresh();
}

QWidget* PanesPage::layoutGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Layout"));
    group->addRow(new SettingsRow(QStringLiteral("Multiple panes"),
                                  QStringLiteral("Preview mode always switches to a single pane and back."),
                                  smallSwitch([this] { return app_.dualPane(); },
                                              [this](bool on) {
                                                  app_.setDualPane(on);
                                                  app_.save();
                                              })));
    // Segments count from 0 and panes from 2, so segment 1 means three panes. A stored count
    // outside 2 to 4 gives -1, which chooses no segment, and the clamp means this control writes
    // only 2, 3 or 4.
    paneCount_ = new SegmentedChoice({localized(QStringLiteral("2")), localized(QStringLiteral("3")),
                                      localized(QStringLiteral("4"))},
                                     {[this] {
                                          const int count = app_.paneCount();
                                          return count >= 2 && count <= 4 ? count - 2 : -1;
                                      },
                                      [this](int chosen) {
                                          app_.setPaneCount(std::clamp(chosen + 2, 2, 4));
                                          app_.save();
                                      }});
    group->addRow(SettingsControls::builtRow(
        "Number of panes",
        SettingsControls::withKey("Three or four side by side — for ultrawide monitors. Copy and move go to the next "
                                  "pane on the right; %1 cycles the active pane.",
                                  Shortcut::nextPane),
        paneCount_));
    // Nothing on the page shows this width, so the reset needs no refresh().
    group->addRow(new SettingsRow(QStringLiteral("Preview pane width"),
                                  QStringLiteral("Drag the divider in preview mode; the width is remembered."),
                                  button("Reset", Weight::normal, [this] {
                                      app_.setPreviewPaneWidth(kDefaultPreviewWidth);
                                      app_.save();
                                  })));
    return group;
}

QWidget* PanesPage::listsGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("File lists"));
    // Given to the sliders below as their last callback instead of being called in their setters,
    // so a drag changes the state as it moves and saves when it ends.
    const auto save = [this] { app_.save(); };
    // Panes may differ in size until this slider is moved; it shows the active pane's size.
    iconSize_ = new ValueSlider({[this] { return app_.pane(app_.activeSide()).rowIconSize(); },
                                 [this](double size) {
                                     // Every pane, shown or not, takes the slider's size.
                                     for (const PaneSide side : PaneSide::allCases)
                                         app_.pane(side).setRowIconSize(std::round(size));
                                 }},
                                10, 48, 1, [this] { return points(app_.pane(app_.activeSide()).rowIconSize()); },
                                save);
    // refresh() matches listRows_ by position: icon size, text size, row spacing, default look.
    // Adding or moving a row here needs the same change in the flags passed to showRows().
    listRows_.append(group->addRow(new SettingsRow(
        QStringLiteral("Icon size"), QStringLiteral("Icons in the lists of every pane. Taller icons make the rows taller."),
        iconSize_)));
    // Keeps the text on half points within 10 to 18, the same treatment rowPitch() gives it. The
    // readout uses %g because points() would show 12.5 as 12.
    textSize_ = new ValueSlider({[this] { return app_.listFontSize(); },
                                 [this](double size) { app_.setListFontSize(std::clamp(halfPoints(size), 10.0, 18.0)); }},
                                10, 18, 0.5, [this] { return QString::asprintf("%g pt", app_.listFontSize()); }, save);
    listRows_.append(group->addRow(new SettingsRow(
        QStringLiteral("Text size"), QStringLiteral("Names, sizes, dates and comments in the lists."), textSize_)));
    // The slider works in pitch while the state keeps spacing. Its ends are the extremes
    // rowPitch() gives for the sizes offered above: icon 10 and text 10 with spacing −8 make 13 +
    // 8 − 8 = 13, and icon 48 with spacing 16 makes 48 + 8 + 16 = 72.
    pitch_ = new ValueSlider({[this] { return rowPitch(builtIcon_, builtText_, app_.listRowSpacing()); },
                              [this](double pitch) {
                                  // The spacing is clamped, so part of the slider's range may have
                                  // no further effect: for icon 16 and text 12, only pitches from
                                  // 16 to 40 can be reached. The readout is worked out from the
                                  // stored spacing and shows the pitch reached, not the one asked
                                  // for.
                                  app_.setListRowSpacing(spacingForPitch(pitch, builtIcon_, builtText_));
                              }},
                             13, 72, 1,
                             [this] {
                                 return localizedNumbers(
                                     QStringLiteral("%lld pt"),
                                     {qint64(rowPitch(builtIcon_, builtText_, app_.listRowSpacing()))});
                             },
                             save);
    listRows_.append(group->addRow(new SettingsRow(
        QStringLiteral("Row spacing"),
        QStringLiteral("From one row to the next. Bigger icons or text need more room, so it grows with them; drag "
                       "left to pack the rows tighter."),
        pitch_)));
    // The reset leaves the icon size alone. The note starts empty because it depends on the
    // current icon, and refresh() fills it in.
    defaultLook_ = group->addRow(new SettingsRow(localized(QStringLiteral("Default look")), QString(),
                                                 button("Reset", Weight::normal,
                                                        [this] {
                                                            app_.setListFontSize(kDefaultText);
                                                            app_.setListRowSpacing(kDefaultSpacing);
                                                            app_.save();
                                                        }),
                                                 false));
    listRows_.append(defaultLook_);
    return group;
}

QWidget* PanesPage::shadingGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Row shading"));
    QStringList titles;
    // The titles follow allCases, the getter returns the enum's number and the setter uses the
    // segment as an index into allCases. The three agree only while the enum's values count up
    // from 0 in that same order.
    for (const RowShading shading : RowShading::allCases)
        titles.append(shading.title());
    auto* mode = new SegmentedChoice(titles, {[this] { return int(RowShading::Value(app_.rowShading())); },
                                              [this](int chosen) {
                                                  app_.setRowShading(RowShading::allCases[std::size_t(chosen)]);
                                                  app_.save();
                                              }});
    group->addRow(new SettingsRow(QStringLiteral("Mode"),
                                  QStringLiteral("Zebra and By size shade the rows of lists; the icon grid has no rows "
                                                 "and stays plain."),
                                  mode));
    // The getter lifts a stored value below 0.1 to the slider's lower end. This slider saves in
    // its setter, so the callback for the end of a drag is left empty.
    strength_ = new ValueSlider({[this] { return std::max(app_.rowShadingStrength(), 0.1); },
                                 [this](double strength) {
                                     app_.setRowShadingStrength(std::clamp(strength, 0.1, 1.0));
                                     app_.save();
                                 }},
                                0.1, 1, std::nullopt,
                                [this] {
                                    // Rounding matters here: 0.29 × 100 comes out just under 29 in
                                    // floating point, and a plain cast would show 28%.
                                    return localizedNumbers(QStringLiteral("%lld%"),
                                                            {std::llround(app_.rowShadingStrength() * 100)});
                                },
                                {}, 36);
    group->addRow(new SettingsRow(QStringLiteral("Strength"), std::nullopt, strength_));
    return group;
}

QWidget* PanesPage::iconGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Icon view"));
    // Reads the active pane and writes all of them, like Icon size. The grid's size is separate
    // from the row icon size, so it plays no part in the row pitch.
    previewSize_ = new ValueSlider({[this] { return app_.pane(app_.activeSide()).gridIconSize(); },
                                    [this](double size) {
                                        for (const PaneSide side : PaneSide::allCases)
                                            app_.pane(side).setGridIconSize(std::round(size));
                                    }},
                                   32, 256, 4,
                                   [this] { return points(app_.pane(app_.activeSide()).gridIconSize()); },
                                   [this] { app_.save(); });
    group->addRow(new SettingsRow(QStringLiteral("Preview size"), QStringLiteral("Previews in the icon grid of every pane."),
                                  previewSize_));
    return group;
}

QWidget* PanesPage::browsingGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Browsing"));
    // Showing hidden files, sequences and folders first rebuild every tab's list.
    const auto toTabs = [this](void (AppState::*set)(bool)) {
        // The setter must run before applyViewOptionsToTabs(), or the tabs would be given the old
        // value. The member pointer is captured by value because this inner lambda outlives the
        // call that makes it.
        return [this, set](bool on) {
            (app_.*set)(on);
            app_.applyViewOptionsToTabs();
            app_.save();
        };
    };
    // The switch writes the setting where it lives, then saves.
    const auto saved = [this](auto& owner, auto set) {
        // The owner is captured by reference and so must outlive the page. The setter's type is
        // left open, which lets the same helper take setters of WindowBars and of AppState.
        return [this, &owner, set](bool on) {
            (owner.*set)(on);
            app_.save();
        };
    };
    // This setting lives in WindowBars, not AppState, which is why the constructor connects its
    // signal separately.
    group->addRow(SettingsControls::builtRow(
        "Filter field in the path bar",
        SettingsControls::withKey("Narrows the folder by name as you type. When it's off, %1 still shows it until you "
                                  "clear the filter.",
                                  Shortcut::filterFolder),
        smallSwitch([this] { return app_.bars().showPaneFilter(); },
                    saved(app_.bars(), &WindowBars::setShowPaneFilter))));
    group->addRow(new SettingsRow(QStringLiteral("Show hidden files"), std::nullopt,
                                  smallSwitch([this] { return app_.showHidden(); }, toTabs(&AppState::setShowHidden))));
    group->addRow(new SettingsRow(
        QStringLiteral("Show package contents"),
        QStringLiteral("Applications and other packages open like folders: double-click steps inside instead of "
                       "launching."),
        smallSwitch([this] { return app_.showPackageContents(); }, saved(app_, &AppState::setShowPackageContents))));
    group->addRow(new SettingsRow(
        QStringLiteral("Show frame sequences as one row"),
        QStringLiteral("Numbered frames like shot.1001.exr, shot.1002.exr become one row that copies, moves and "
                       "deletes as a whole. Double-click or Space plays it. Video view always shows sequences this "
                       "way."),
        smallSwitch([this] { return app_.collapseSequences(); }, toTabs(&AppState::setCollapseSequences))));
    group->addRow(new SettingsRow(QStringLiteral("Folders first"), std::nullopt,
                                  smallSwitch([this] { return app_.foldersFirst(); }, toTabs(&AppState::setFoldersFirst))));
    auto* typing = new SegmentedChoice(SettingsControls::localizedAll({"Jumps", "Filters"}),
                                       {[this] { return app_.typingFilters() ? 1 : 0; },
                                        [this](int chosen) {
                                            app_.setTypingFilters(chosen == 1);
                                            app_.save();
                                        }});
    // The row is kept because its note changes with the choice. The text given here lasts only
    // until the constructor calls refresh().
    typing_ = group->addRow(new SettingsRow(QStringLiteral("Typing in a list"), typingNote(false), typing));
    group->addRow(new SettingsRow(
        QStringLiteral("Browse archives as folders"),
        QStringLiteral("Enter on a zip, 7z, tar or rar steps inside without extracting. Files are pulled out one at a "
                       "time only when you open, preview or copy them."),
        smallSwitch([this] { return app_.browseArchives(); }, saved(app_, &AppState::setBrowseArchives))));
    group->addRow(new SettingsRow(
        QStringLiteral("Column widths"),
        QStringLiteral("Forget the widths you dragged in the file, images, video and slides lists."),
        button("Reset", Weight::normal, [this] {
            // Works on app_.d() directly, without app_.save(). The four names stand for the four
            // lists the note mentions, so the two should change together.
            forgetColumnWidths({QStringLiteral("list"), QStringLiteral("images"), QStringLiteral("video"),
                                QStringLiteral("slides")},
                               app_.d());
        })));
    return group;
}

QWidget* PanesPage::copyingGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Copying"));
    QStringList titles;
    // The same rule as for the shading mode: segment index, allCases order and enum value must
    // agree.
    for (const NameConflicts conflicts : NameConflicts::allCases)
        titles.append(conflicts.title());
    auto* picker = new SegmentedChoice(titles, {[this] { return int(NameConflicts::Value(app_.nameConflicts())); },
                                                [this](int chosen) {
                                                    app_.setNameConflicts(NameConflicts::allCases[std::size_t(chosen)]);
                                                    app_.save();
                                                }});
    // The keepBoth note is only a starting text; refresh() replaces it with the one for the stored
    // choice.
    conflicts_ = group->addRow(new SettingsRow(QStringLiteral("If the name is taken"),
                                               conflictsNote(NameConflicts::keepBoth), picker));
    return group;
}

// Reads the state and pushes it into the controls without writing any setting itself, so it can
// follow any of the connected signals, in any order.
void PanesPage::refresh()
{
    paneCount_->setEnabled(app_.dualPane());
    for (ValueSlider* slider : {iconSize_, textSize_, pitch_, strength_, previewSize_})
        slider->refresh();
    // With shading off there are no shaded rows for the strength to act on.
    strength_->setEnabled(app_.rowShading() != RowShading::none);

    // The icon size does not count as a changed look, in line with the reset, which leaves it as
    // it is.
    const bool lookChanged = app_.listFontSize() != kDefaultText || app_.listRowSpacing() != kDefaultSpacing;
    // The same sum as rowPitch() with default text and spacing, but with the active pane's current
    // icon instead of builtIcon_. A 24 pt icon gives 24 + 4 + 8 = 36; one smaller than the text's
    // 15.6 gives 16 + 4 + 8 = 28.
    const double defaultPitch = std::round(std::max(app_.pane(app_.activeSide()).rowIconSize(), kDefaultText * 1.3))
                                + kDefaultSpacing + 8;
    defaultLook_->setNote(localizedNumbers(QStringLiteral("%lld pt text, rows every %lld pt."),
                                           {qint64(kDefaultText), qint64(defaultPitch)}));
    // One flag for each entry of listRows_, in the order they were appended. Only the last varies:
    // Default look shows while text size or spacing differs from the defaults.
    SettingsControls::showRows(listRows_, {true, true, true, lookChanged});

    typing_->setNote(typingNote(app_.typingFilters()));
    conflicts_->setNote(conflictsNote(app_.nameConflicts()));
    // The switches and segmented choices are handed no values here; they read theirs through
    // getters, and this schedules a repaint.
    update();
}

} // namespace tarnwick
