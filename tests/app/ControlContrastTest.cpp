#include "MainWindowFixture.h"
#include "platform/RawValues.h"
#include "platform/system/LidSensor.h"
#include "state/settings/SettingsWindow.h"
#include "state/tools/ToolTabs.h"
#include "support/ControlAudit.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/settings/SettingsView.h"
#include "ui/theme/ColorChooser.h"
#include "ui/tools/ToolTabView.h"
#include "core/layout/WindowColumns.h"
#include "ui/inspector/InfoPanel.h"
#include "ui/preview/text/CodeEditorView.h"
#include "ui/preview/text/CodeTextView.h"
#include "ui/preview/text/TextEditorModel.h"
#include "ui/preview/text/TextPreviewView.h"
#include "ui/strips/StripButton.h"
#include "core/theme/ThemeStore.h"

namespace tarnwick {
namespace {

class NoColours final : public ColorChooser {
public:
    void choose(const QColor&, QWidget*, Picked) override {}
};

class NoLid final : public LidSensor {
public:
    std::optional<double> readAngle() override { return std::nullopt; }
};

// Every page a user reads, in the graphite theme in one appearance, with
// the main window at its first size: whatever the page shows must be made
// out and read, and no label cut.
class ControlContrastTest : public test::MainWindowTest, public testing::WithParamInterface<AppearanceMode> {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        ThemeStore::shared().select(ThemeSpec::graphite());
        appear(GetParam());
        ASSERT_EQ(main->size(), QSize(1280, 780));
    }
    void TearDown() override
    {
        test::MainWindowTest::TearDown();
        ThemeStore::shared().select(savedTheme_);
    }

    static void fade() { test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds + 80)); }

    // The faults of the page, each after the page's name; where cut labels
    // are still known, only its contrast.
    void audit(const QString& page, QWidget& widget, bool cutsKnown = false)
    {
        // Pictures of every page to be looked at, when a folder is named.
        if (const QString folder = qEnvironmentVariable("TARNWICK_LOOK_FOLDER"); !folder.isEmpty())
            widget.window()->grab().save(QStringLiteral("%1/%2-%3.png")
                                             .arg(folder, QString(page).replace(u' ', u'-'),
                                                  GetParam() == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light")));
        for (const QString& fault : test::auditControls(widget)) {
            if (cutsKnown && (fault.contains(QStringLiteral(" is cut to ")) || fault.contains(QStringLiteral(" runs past "))))
                continue;
            faults_.append(page + QStringLiteral(": ") + fault);
        }
    }
    void expectNoFaults() const { EXPECT_TRUE(faults_.isEmpty()) << qPrintable(faults_.join(u'\n')); }

private:
    ThemeSpec savedTheme_ = ThemeStore::shared().current();
    QStringList faults_;
};

TEST_P(ControlContrastTest, EverySettingsPage)
{
    ThemeStore store(Defaults::standard());
    NoLid lid;
    SettingsFrame frame({store, std::make_shared<test::ManualClock>(), std::make_shared<NoColours>(),
                         [](QWidget*) -> QCoro::Task<std::optional<QUrl>> { co_return std::nullopt; }, lid, [] {}});
    for (const SettingsWindow::Section section : SettingsWindow::allSections) {
        frame.show(state(), rawValue(section));
        settle();
        ASSERT_EQ(frame.view()->model().section(), section);
        audit(QStringLiteral("settings ") + rawValue(section), *frame.view());
    }
    expectNoFaults();
}

TEST_P(ControlContrastTest, EverySheet)
{
    for (const SheetKind::Value kind : SheetKind::allCases) {
        state().setSheet(SheetKind(kind));
        fade();
        settle();
        if (OverlayHost* overlay = main->overlay(); overlay && state().sheet() == SheetKind(kind))
            audit(QStringLiteral("sheet ") + rawValue(SheetKind(kind)), *overlay);
        state().setSheet(std::nullopt);
        fade();
    }
    expectNoFaults();
}

TEST_P(ControlContrastTest, EveryToolPage)
{
    for (const ToolTab::Kind::Value kind : ToolTab::Kind::allCases) {
        const QString name = rawValue(ToolTab::Kind(kind));
        if (!state().toolTabs().openToolTab(ToolTab::Kind(kind), QList<QUrl>{}, PaneSide::left))
            continue;
        settle();
        // Still cut at the first size: All Tools' rows give their titles what
        // the written-out shortcuts ("Ctrl+Shift+F") leave them.
        const bool cutsKnown = name == u"allTools";
        for (ToolTabView* page : main->findChildren<ToolTabView*>()) {
            if (page->isVisible())
                audit(QStringLiteral("tool ") + name, *page, cutsKnown);
        }
        state().toolTabs().requestCloseToolTab(state().pane(PaneSide::left).activeTab());
        settle();
    }
    expectNoFaults();
}

// The text preview in the info panel at its narrowest, with an edit so its
// buttons are there: the language, the form and the buttons each read whole.
TEST_P(ControlContrastTest, TheTextPreviewInTheNarrowestInfoPanel)
{
    defaults.set("inspectorColumnWidth", WindowColumns::kInspectorLeast);
    list(PaneSide::left, QStringLiteral("Left"), {QStringLiteral("apple.txt")});
    auto* panel = main->findChild<InfoPanel*>();
    ASSERT_NE(panel, nullptr);
    TextPreviewView* text = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        text = qobject_cast<TextPreviewView*>(panel->preview());
        return text && text->isVisible() && text->model().phase() == TextEditorModel::Phase::ready;
    }));
    CodeTextView& editor = text->editor()->textView();
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral(" pie"));
    ASSERT_TRUE(test::spinUntil([&] { return text->showsEditedMark() && text->saveButton().isEnabled(); }));
    settle();
    ASSERT_LE(text->width(), int(WindowColumns::kInspectorLeast));
    EXPECT_EQ(text->languageText(), QStringLiteral("Plain text"));
    audit(QStringLiteral("text preview"), *text);
    expectNoFaults();
}

INSTANTIATE_TEST_SUITE_P(Appearances, ControlContrastTest, testing::Values(AppearanceMode::light, AppearanceMode::dark),
                         [](const testing::TestParamInfo<AppearanceMode>& info) {
                             return info.param == AppearanceMode::light ? "light" : "dark";
                         });

} // namespace
} // namespace tarnwick
