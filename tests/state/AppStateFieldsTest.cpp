#include "core/panes/ListingFixture.h"
#include "state/AppState.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// One observed field: a write of the value it holds, a write of another
// value, and whether it holds that other value.
struct FieldCase {
    const char* name;
    void (AppState::*changed)();
    std::function<void(AppState&)> writeSame;
    std::function<void(AppState&)> writeOther;
    std::function<bool(const AppState&)> holdsOther;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FieldCase& field, std::ostream* out)
{
    *out << field.name;
}

template <typename Getter, typename Setter, typename Value>
FieldCase field(const char* name, Getter get, Setter set, void (AppState::*changed)(), Value other)
{
    return {name, changed,
            [get, set](AppState& state) {
                const auto same = (state.*get)();
                (state.*set)(same);
            },
            [set, other](AppState& state) { (state.*set)(other); },
            [get, other](const AppState& state) { return (state.*get)() == other; }};
}

const QUrl kPicture = QUrl::fromLocalFile(QStringLiteral("/photos/a.png"));
const QUrl kOther = QUrl::fromLocalFile(QStringLiteral("/photos/b.png"));

MenuSelection someSelection()
{
    MenuSelection selection;
    selection.urls = {kPicture};
    selection.hasImage = true;
    selection.tabLock = TabModel::Lock::locked;
    return selection;
}

SelectRule someRule()
{
    SelectRule rule;
    rule.field = SelectRule::Field::ext;
    rule.match = SelectRule::Match::glob;
    rule.text = QStringLiteral("*.txt");
    rule.action = SelectRule::Action::add;
    return rule;
}

std::vector<FieldCase> fieldCases()
{
    using S = AppState;
    return {
        field("favorites", &S::favorites, &S::setFavorites, &S::favoritesChanged, QList<QUrl>{kPicture}),
        field("sidebarPins", &S::sidebarPins, &S::setSidebarPins, &S::sidebarPinsChanged,
              QHash<QString, SidebarPin>{{QStringLiteral("share"), SidebarPin::top}}),
        field("headerHidden", &S::headerHidden, &S::setHeaderHidden, &S::headerHiddenChanged,
              QSet<HeaderElement>{HeaderElement::record}),
        field("headerFieldMode", &S::headerFieldMode, &S::setHeaderFieldMode, &S::headerFieldModeChanged,
              HeaderFieldMode(HeaderFieldMode::findFiles)),
        field("headerQuery", &S::headerQuery, &S::setHeaderQuery, &S::headerQueryChanged, QStringLiteral("invoices")),
        field("headerFitsControls", &S::headerFitsControls, &S::setHeaderFitsControls,
              &S::headerFitsControlsChanged, false),
        field("showFunctionBar", &S::showFunctionBar, &S::setShowFunctionBar, &S::showFunctionBarChanged, false),
        field("showPaneFilter", &S::showPaneFilter, &S::setShowPaneFilter, &S::showPaneFilterChanged, false),
        field("showLauncher", &S::showLauncher, &S::setShowLauncher, &S::showLauncherChanged, false),
        field("launcherItems", &S::launcherItems, &S::setLauncherItems, &S::launcherItemsChanged,
              QList<QUrl>{kOther, kPicture}),
        field("quickButtons", &S::quickButtons, &S::setQuickButtons, &S::quickButtonsChanged,
              QStringList{QStringLiteral("convert")}),
        field("showSystemMonitor", &S::showSystemMonitor, &S::setShowSystemMonitor, &S::showSystemMonitorChanged,
              true),
        field("monitorStripItems", &S::monitorStripItems, &S::setMonitorStripItems, &S::monitorStripItemsChanged,
              QSet<MonitorStripItem>{MonitorStripItem::ram}),
        field("monitorCards", &S::monitorCards, &S::setMonitorCards, &S::monitorCardsChanged,
              QSet<MonitorCard>{}),
        field("showFontManager", &S::showFontManager, &S::setShowFontManager, &S::showFontManagerChanged, true),
        field("searchFocusRequest", &S::searchFocusRequest, &S::setSearchFocusRequest, &S::searchFocusRequestChanged,
              1),
        field("pendingToolSeed", &S::pendingToolSeed, &S::setPendingToolSeed, &S::pendingToolSeedChanged,
              std::optional<ToolTab::Seed>(ToolTab::Seed{ToolTab::Kind::findFiles, QStringLiteral("report")})),
        field("showCommandLine", &S::showCommandLine, &S::setShowCommandLine, &S::showCommandLineChanged, true),
        field("commandPanelHeight", &S::commandPanelHeight, &S::setCommandPanelHeight, &S::commandPanelHeightChanged,
              240.0),
        field("commandHistory", &S::commandHistory, &S::setCommandHistory, &S::commandHistoryChanged,
              QStringList{QStringLiteral("ls -l")}),
        field("isSharing", &S::isSharing, &S::setIsSharing, &S::isSharingChanged, true),
        field("shareQueue", &S::shareQueue, &S::setShareQueue, &S::shareQueueChanged,
              ShareQueue{{}, {kPicture}}),
        field("shareDestination", &S::shareDestination, &S::setShareDestination, &S::shareDestinationChanged,
              ShareDestination(ShareDestination::dropbox)),
        field("shareRunDestination", &S::shareRunDestination, &S::setShareRunDestination,
              &S::shareRunDestinationChanged, std::optional<ShareDestination>(ShareDestination::mega)),
        field("shareFraction", &S::shareFraction, &S::setShareFraction, &S::shareFractionChanged,
              std::optional<double>(0.0)),
        field("shareEstimated", &S::shareEstimated, &S::setShareEstimated, &S::shareEstimatedChanged, true),
        field("shareTotal", &S::shareTotal, &S::setShareTotal, &S::shareTotalChanged, std::optional<qint64>(0)),
        field("shareShown", &S::shareShown, &S::setShareShown, &S::shareShownChanged,
              QList<ShareDestination>{ShareDestination::reduvada, ShareDestination::googleDrive}),
        field("shareRemotes", &S::shareRemotes, &S::setShareRemotes, &S::shareRemotesChanged,
              QHash<QString, QString>{{QStringLiteral("dropbox"), QStringLiteral("work")}}),
        field("shareFolders", &S::shareFolders, &S::setShareFolders, &S::shareFoldersChanged,
              QHash<QString, QString>{{QStringLiteral("dropbox"), QStringLiteral("Shared")}}),
        field("shareStatus", &S::shareStatus, &S::setShareStatus, &S::shareStatusChanged, QStringLiteral("Uploading")),
        field("shareError", &S::shareError, &S::setShareError, &S::shareErrorChanged,
              std::optional<QString>(QString())),
        field("shareHistory", &S::shareHistory, &S::setShareHistory, &S::shareHistoryChanged,
              QList<SharedItem>{{QUuid::createUuid(), QStringLiteral("a"), QStringLiteral("https://l"),
                                 QDateTime::currentDateTimeUtc(), QStringLiteral("Drive"), std::nullopt}}),
        field("shareHistoryLimit", &S::shareHistoryLimit, &S::setShareHistoryLimit, &S::shareHistoryLimitChanged, 5),
        field("copiedShareID", &S::copiedShareID, &S::setCopiedShareID, &S::copiedShareIDChanged,
              std::optional<QUuid>(QUuid::createUuid())),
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
        field("menuSelection", &S::menuSelection, &S::setMenuSelection, &S::menuSelectionChanged, someSelection()),
    };
}

class AppStateFieldsTest : public TempHomeTest, public testing::WithParamInterface<FieldCase> {
protected:
    ~AppStateFieldsTest() override { deliverListings(); }
};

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
    QObject::connect(&state, field.changed, [&] {
        ++told;
        heldWhenTold = field.holdsOther(state);
    });

    field.writeSame(state);
    EXPECT_EQ(told, 0) << "an equal write notified";
    ASSERT_FALSE(field.holdsOther(state)) << "the case's other value is the start value";

    field.writeOther(state);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(heldWhenTold);
    EXPECT_TRUE(field.holdsOther(state));

    field.writeOther(state);
    field.writeSame(state);
    EXPECT_EQ(told, 1) << "writing the value held again notified";
}

INSTANTIATE_TEST_SUITE_P(EveryObservedField, AppStateFieldsTest, testing::ValuesIn(fieldCases()),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(AppStateStartTest, AFreshStateOffersTheDefaultBarsShareDestinationsAndNoSheet)
{
    AppState state(std::make_shared<ManualClock>());

    EXPECT_EQ(state.quickButtons(), QStringList{QStringLiteral("recordRegion")});
    EXPECT_EQ(state.headerFieldMode(), HeaderFieldMode::assistant);
    EXPECT_TRUE(state.headerHidden().isEmpty());
    EXPECT_TRUE(state.showLauncher());
    EXPECT_TRUE(state.showFunctionBar());
    EXPECT_TRUE(state.showPaneFilter());
    EXPECT_FALSE(state.showSystemMonitor());
    EXPECT_EQ(state.monitorStripItems().size(), qsizetype(MonitorStripItem::allCases.size()));
    EXPECT_EQ(state.monitorCards().size(), qsizetype(MonitorCard::allCases.size()));
    EXPECT_FALSE(state.showCommandLine());
    EXPECT_EQ(state.commandPanelHeight(), 160);
    EXPECT_EQ(state.shareDestination(), ShareDestination::googleDrive);
    // Úschovna needs no account: it is offered once the user turns it on.
    EXPECT_EQ(state.shareShown(), QList<ShareDestination>{ShareDestination::googleDrive});
    EXPECT_EQ(state.shareHistoryLimit(), 3);
    EXPECT_FALSE(state.isSharing());
    EXPECT_EQ(state.shareQueue(), ShareQueue{});
    EXPECT_FALSE(state.shareCancel());
    EXPECT_FALSE(state.sheet());
    EXPECT_EQ(state.checksumAlgorithm(), Checksum::Algorithm::sha256);
    EXPECT_EQ(state.menuSelection(), MenuSelection{});
    EXPECT_TRUE(state.menuSelection().tabCanClose);
    EXPECT_FALSE(state.menuWatching());
}
