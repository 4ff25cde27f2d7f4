/*
 * Holds the observed fields of the application state to one rule: a write that changes nothing is
 * silent, and a change is signalled once, after the new value can be read. Each field is described
 * by a FieldCase whose functions hide the owner and the value type, so a single parameterised test
 * can run over all cases. The field() template builds these functions from a getter, a setter and
 * a signal, with an accessor when the field belongs to a part such as the bars or sharing. A
 * separate test pins the start values, which the cases rely on because their other value must
 * differ from them.
 */
#include "core/panes/ListingFixture.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/selection/SelectionCommands.h"
#include "state/sharing/Sharing.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <type_traits>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// One observed field: a write of the value it holds, a write of another
// value, and whether it holds that other value.
struct FieldCase {
    // Also becomes the test's name, so it has to be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // Connects the callback to the field's change signal. The connection lasts as long as the
    // object that owns the field.
    std::function<void(AppState&, std::function<void()>)> listen;
    // Reads the value held at the time of the call, so after writeOther it writes that other value
    // and not the start value.
    std::function<void(AppState&)> writeSame;
    std::function<void(AppState&)> writeOther;
    // Compares with the same stored copy that writeOther writes, so a random value such as a UUID
    // still matches.
    std::function<bool(const AppState&)> holdsOther;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FieldCase& field, std::ostream* out)
{
    *out << field.name;
}

// The field of the state itself, or of the part of it `part` hands out.
template <typename Owner, typename Getter, typename Setter, typename Value>
FieldCase field(const char* name, Getter get, Setter set, void (Owner::*changed)(), Value other,
                Owner& (AppState::*part)() const = nullptr)
{
    // Finds the object that owns the field. The state's own fields are passed without an accessor,
    // so part is null and must not be called for them. The choice is made at compile time, because
    // for another owner the first branch would return the wrong type. The const_cast lets the
    // setters and the const check share this one lookup.
    auto owner = [part](const AppState& state) -> Owner& {
        if constexpr (std::is_same_v<Owner, AppState>)
            return const_cast<AppState&>(state);
        else
            return (state.*part)();
    };
    return {name,
            [owner, changed](AppState& state, std::function<void()> told) {
                // Given without a receiver object, so the callback runs directly inside the setter
                // that emits. That is what lets the test look at the value at the moment of the
                // signal.
                QObject::connect(&owner(state), changed, std::move(told));
            },
            [owner, get, set](AppState& state) {
                // Taken as a copy, since a getter may return a reference and the setter would then
                // be handed the very field it is about to write.
                const auto same = (owner(state).*get)();
                (owner(state).*set)(same);
            },
            [owner, set, other](AppState& state) { (owner(state).*set)(other); },
            [owner, get, other](const AppState& state) { return (owner(state).*get)() == other; }};
}

// Plain addresses to store and compare; the fields tested here only need two that differ.
const QUrl kPicture = QUrl::fromLocalFile(QStringLiteral("/photos/a.png"));
const QUrl kOther = QUrl::fromLocalFile(QStringLiteral("/photos/b.png"));

// Differs from an empty selection in its addresses, the image flag and the tab lock, so the write
// counts as a change.
MenuSelection someSelection()
{
    MenuSelection selection;
    selection.urls = {kPicture};
    selection.hasImage = true;
    selection.tabLock = TabModel::Lock::locked;
    return selection;
}

// A filled rule for pendingSelectRule, adding every name that matches *.txt.
SelectRule someRule()
{
    SelectRule rule;
    rule.field = SelectRule::Field::ext;
    rule.match = SelectRule::Match::glob;
    rule.text = QStringLiteral("*.txt");
    rule.action = SelectRule::Action::add;
    return rule;
}

// Builds the list of cases. A new observed field needs an entry here to be covered, with a value
// that is not its start value.
std::vector<FieldCase> fieldCases()
{
    using S = AppState;
    // Each last value differs from the start: showLauncher starts on and is written false,
    // showSystemMonitor starts off and is written true. Optional fields often get an empty or zero
    // content, such as optional(0.0) for shareFraction or an empty string for alertText, because a
    // setter that took those for "no value" would miss the change. Enum-like values are wrapped in
    // their class so that the template deduces the type the getter is compared with. Entries with
    // &S::bars, &S::sharing, &S::sidebar or &S::selection reach into that part; those without
    // belong to the state itself.
    return {
        field("favorites", &SidebarLayout::favorites, &SidebarLayout::setFavorites, &SidebarLayout::favoritesChanged,
              QList<QUrl>{kPicture}, &S::sidebar),
        field("sidebarPins", &SidebarLayout::sidebarPins, &SidebarLayout::setSidebarPins,
              &SidebarLayout::sidebarPinsChanged,
              QHash<QString, SidebarPin>{{QStringLiteral("share"), SidebarPin::top}}, &S::sidebar),
        field("headerHidden", &WindowBars::headerHidden, &WindowBars::setHeaderHidden, &WindowBars::headerHiddenChanged,
              QSet<HeaderElement>{HeaderElement::record}, &S::bars),
        field("headerFieldMode", &WindowBars::headerFieldMode, &WindowBars::setHeaderFieldMode,
              &WindowBars::headerFieldModeChanged, HeaderFieldMode(HeaderFieldMode::findFiles), &S::bars),
        field("headerQuery", &WindowBars::headerQuery, &WindowBars::setHeaderQuery, &WindowBars::headerQueryChanged,
              QStringLiteral("invoices"), &S::bars),
        field("headerFitsControls", &WindowBars::headerFitsControls, &WindowBars::setHeaderFitsControls,
              &WindowBars::headerFitsControlsChanged, false, &S::bars),
        field("showFunctionBar", &WindowBars::showFunctionBar, &WindowBars::setShowFunctionBar,
              &WindowBars::showFunctionBarChanged, false, &S::bars),
        field("showPaneFilter", &WindowBars::showPaneFilter, &WindowBars::setShowPaneFilter,
              &WindowBars::showPaneFilterChanged, false, &S::bars),
        field("showLauncher", &WindowBars::showLauncher, &WindowBars::setShowLauncher, &WindowBars::showLauncherChanged,
              false, &S::bars),
        field("launcherItems", &WindowBars::launcherItems, &WindowBars::setLauncherItems,
              &WindowBars::launcherItemsChanged, QList<QUrl>{kOther, kPicture}, &S::bars),
        field("quickButtons", &WindowBars::quickButtons, &WindowBars::setQuickButtons, &WindowBars::quickButtonsChanged,
              QStringList{QStringLiteral("convert")}, &S::bars),
        field("showSystemMonitor", &WindowBars::showSystemMonitor, &WindowBars::setShowSystemMonitor,
              &WindowBars::showSystemMonitorChanged, true, &S::bars),
        field("monitorStripItems", &WindowBars::monitorStripItems, &WindowBars::setMonitorStripItems,
              &WindowBars::monitorStripItemsChanged, QSet<MonitorStripItem>{MonitorStripItem::ram}, &S::bars),
        field("monitorCards", &WindowBars::monitorCards, &WindowBars::setMonitorCards, &WindowBars::monitorCardsChanged,
              QSet<MonitorCard>{}, &S::bars),
        field("showFontManager", &WindowBars::showFontManager, &WindowBars::setShowFontManager,
              &WindowBars::showFontManagerChanged, true, &S::bars),
        field("searchFocusRequest", &WindowBars::searchFocusRequest, &WindowBars::setSearchFocusRequest,
              &WindowBars::searchFocusRequestChanged, 1, &S::bars),
        field("pendingToolSeed", &WindowBars::pendingToolSeed, &WindowBars::setPendingToolSeed,
              &WindowBars::pendingToolSeedChanged,
              std::optional<ToolTab::Seed>(ToolTab::Seed{ToolTab::Kind::findFiles, QStringLiteral("report")}),
              &S::bars),
        field("showCommandLine", &WindowBars::showCommandLine, &WindowBars::setShowCommandLine,
              &WindowBars::showCommandLineChanged, true, &S::bars),
        field("commandPanelHeight", &WindowBars::commandPanelHeight, &WindowBars::setCommandPanelHeight,
              &WindowBars::commandPanelHeightChanged, 240.0, &S::bars),
        field("commandHistory", &WindowBars::commandHistory, &WindowBars::setCommandHistory,
              &WindowBars::commandHistoryChanged, QStringList{QStringLiteral("ls -l")}, &S::bars),
        field("isSharing", &Sharing::isSharing, &Sharing::setIsSharing, &Sharing::isSharingChanged, true, &S::sharing),
        field("shareQueue", &Sharing::shareQueue, &Sharing::setShareQueue, &Sharing::shareQueueChanged,
              ShareQueue{{}, {kPicture}}, &S::sharing),
        field("shareDestination", &Sharing::shareDestination, &Sharing::setShareDestination,
              &Sharing::shareDestinationChanged, ShareDestination(ShareDestination::dropbox), &S::sharing),
        field("shareRunDestination", &Sharing::shareRunDestination, &Sharing::setShareRunDestination,
              &Sharing::shareRunDestinationChanged, std::optional<ShareDestination>(ShareDestination::mega),
              &S::sharing),
        field("shareFraction", &Sharing::shareFraction, &Sharing::setShareFraction, &Sharing::shareFractionChanged,
              std::optional<double>(0.0), &S::sharing),
        field("shareEstimated", &Sharing::shareEstimated, &Sharing::setShareEstimated, &Sharing::shareEstimatedChanged,
              true, &S::sharing),
        field("shareTotal", &Sharing::shareTotal, &Sharing::setShareTotal, &Sharing::shareTotalChanged,
              std::optional<qint64>(0), &S::sharing),
        field("shareShown", &Sharing::shareShown, &Sharing::setShareShown, &Sharing::shareShownChanged,
              QList<ShareDestination>{ShareDestination::reduvada, ShareDestination::googleDrive}, &S::sharing),
        field("shareRemotes", &Sharing::shareRemotes, &Sharing::setShareRemotes, &Sharing::shareRemotesChanged,
              QHash<QString, QString>{{QStringLiteral("dropbox"), QStringLiteral("work")}}, &S::sharing),
        field("shareFolders", &Sharing::shareFolders, &Sharing::setShareFolders, &Sharing::shareFoldersChanged,
              QHash<QString, QString>{{QStringLiteral("dropbox"), QStringLiteral("Shared")}}, &S::sharing),
        field("shareStatus", &Sharing::shareStatus, &Sharing::setShareStatus, &Sharing::shareStatusChanged,
              QStringLiteral("Uploading"), &S::sharing),
        field("shareError", &Sharing::shareError, &Sharing::setShareError, &Sharing::shareErrorChanged,
              std::optional<QString>(QString()), &S::sharing),
        field("shareHistory", &Sharing::shareHistory, &Sharing::setShareHistory, &Sharing::shareHistoryChanged,
              QList<SharedItem>{{QUuid::createUuid(), QStringLiteral("a"), QStringLiteral("https://l"),
                                 QDateTime::currentDateTimeUtc(), QStringLiteral("Drive"), std::nullopt}},
              &S::sharing),
        field("shareHistoryLimit", &Sharing::shareHistoryLimit, &Sharing::setShareHistoryLimit,
              &Sharing::shareHistoryLimitChanged, 5, &S::sharing),
        field("copiedShareID", &Sharing::copiedShareID, &Sharing::setCopiedShareID, &Sharing::copiedShareIDChanged,
              std::optional<QUuid>(QUuid::createUuid()), &S::sharing),
        field("hoveredPocket", &S::hoveredPocket, &S::setHoveredPocket, &S::hoveredPocketChanged,
              std::optional<int>(0)),
        field("sheet", &S::sheet, &S::setSheet, &S::sheetChanged, std::optional<SheetKind>(SheetKind::themes)),
        field("editorTarget", &S::editorTarget, &S::setEditorTarget, &S::editorTargetChanged,
              std::optional<QUrl>(kPicture)),
        field("alertText", &S::alertText, &S::setAlertText, &S::alertTextChanged, std::optional<QString>(QString())),
        field("settingsSection", &S::settingsSection, &S::setSettingsSection, &S::settingsSectionChanged,
              std::optional<QString>(QStringLiteral("share"))),
        field("pendingSelectRule", &S::pendingSelectRule, &S::setPendingSelectRule, &S::pendingSelectRuleChanged,
              std::optional<SelectRule>(someRule())),
        field("comparePair", &S::comparePair, &S::setComparePair, &S::comparePairChanged,
              std::optional<std::pair<QUrl, QUrl>>({kPicture, kOther})),
        field("checksumAlgorithm", &S::checksumAlgorithm, &S::setChecksumAlgorithm, &S::checksumAlgorithmChanged,
              Checksum::Algorithm(Checksum::Algorithm::md5)),
        field("lastRename", &S::lastRename, &S::setLastRename, &S::lastRenameChanged,
              QList<RenameRecord>{{kPicture, kOther}}),
        field("menuSelection", &SelectionCommands::menuSelection, &SelectionCommands::setMenuSelection,
              &SelectionCommands::menuSelectionChanged, someSelection(), &S::selection),
    };
}

// Every case gets its own fixture object, so a value written for one field cannot become the start
// value of another.
class AppStateFieldsTest : public TempHomeTest, public testing::WithParamInterface<FieldCase> {
protected:
    // Open listings are delivered while the temporary home still exists, as the base class is
    // destroyed after this body.
    ~AppStateFieldsTest() override { deliverListings(); }
};

// A fixture without a parameter, for tests that are not repeated for each field.
class AppStateStartTest : public TempHomeTest {
protected:
    ~AppStateStartTest() override { deliverListings(); }
};

} // namespace

// An equal write is stored silently; another value is told once, after it is
// stored, so a reader woken by the signal sees it; writing it again is quiet.
TEST_P(AppStateFieldsTest, AnEqualWriteIsSilentAndAChangeIsToldOnceAfterItIsStored)
{
    const FieldCase& field = GetParam();
    AppState state(std::make_shared<ManualClock>());
    int told = 0;
    bool heldWhenTold = false;
    // The field is read inside the callback and not after the write, because only then does a
    // signal sent before storing show up as a wrong value.
    field.listen(state, [&] {
        ++told;
        heldWhenTold = field.holdsOther(state);
    });

    field.writeSame(state);
    EXPECT_EQ(told, 0) << "an equal write notified";
    // Stops the case here: if the other value were already held, the next write would be an equal
    // one and the expected single signal could not come.
    ASSERT_FALSE(field.holdsOther(state)) << "the case's other value is the start value";

    field.writeOther(state);
    // Exactly one: zero would leave views stale, and two would make them refresh again for the
    // same value.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(heldWhenTold);
    EXPECT_TRUE(field.holdsOther(state));

    // Both calls are equal writes by now, since writeSame reads back the other value held at this
    // point. The count therefore stays at 1 from the first change.
    field.writeOther(state);
    field.writeSame(state);
    EXPECT_EQ(told, 1) << "writing the value held again notified";
}

// The whole list is built once and copied into the suite, and the lambda turns each case's name
// into the test's name, so a failure points to its field.
INSTANTIATE_TEST_SUITE_P(EveryObservedField, AppStateFieldsTest, testing::ValuesIn(fieldCases()),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(AppStateStartTest, AFreshStateOffersTheDefaultBarsShareDestinationsAndNoSheet)
{
    // Starts in the fixture's temporary home, so the settings of the person running the tests do
    // not reach these start values.
    AppState state(std::make_shared<ManualClock>());

    EXPECT_EQ(state.bars().quickButtons(), QStringList{QStringLiteral("recordRegion")});
    EXPECT_EQ(state.bars().headerFieldMode(), HeaderFieldMode::assistant);
    EXPECT_TRUE(state.bars().headerHidden().isEmpty());
    // The launcher, the function bar and the pane filter start shown, so their cases above write
    // false; the monitor and the command line start hidden, so theirs write true.
    EXPECT_TRUE(state.bars().showLauncher());
    EXPECT_TRUE(state.bars().showFunctionBar());
    EXPECT_TRUE(state.bars().showPaneFilter());
    EXPECT_FALSE(state.bars().showSystemMonitor());
    // A set holds no repeats, so a size equal to the number of cases means every item is in it.
    // The cast brings both sizes to one signed type for the comparison.
    EXPECT_EQ(state.bars().monitorStripItems().size(), qsizetype(MonitorStripItem::allCases.size()));
    // All cards start shown, which is why an empty set serves as the other value in the field's
    // case.
    EXPECT_EQ(state.bars().monitorCards().size(), qsizetype(MonitorCard::allCases.size()));
    EXPECT_FALSE(state.bars().showCommandLine());
    // The field's case writes 240, so changing this start value to 240 would make that case stop
    // at its own check.
    EXPECT_EQ(state.bars().commandPanelHeight(), 160);
    EXPECT_EQ(state.sharing().shareDestination(), ShareDestination::googleDrive);
    // Úschovna needs no account: it is offered once the user turns it on.
    EXPECT_EQ(state.sharing().shareShown(), QList<ShareDestination>{ShareDestination::googleDrive});
    // Three entries are kept at first; the field's case writes 5 to differ from it.
    EXPECT_EQ(state.sharing().shareHistoryLimit(), 3);
    EXPECT_FALSE(state.sharing().isSharing());
    // Compared with a default queue, so neither of its parts may hold anything at the start.
    EXPECT_EQ(state.sharing().shareQueue(), ShareQueue{});
    EXPECT_FALSE(state.sharing().shareCancel());
    EXPECT_FALSE(state.sheet());
    EXPECT_EQ(state.checksumAlgorithm(), Checksum::Algorithm::sha256);
    EXPECT_EQ(state.selection().menuSelection(), MenuSelection{});
    // Checked on its own, because the comparison above would hold whatever a default selection
    // contains: a new selection has to allow closing the tab.
    EXPECT_TRUE(state.selection().menuSelection().tabCanClose);
    EXPECT_FALSE(state.selection().menuWatching());
}
