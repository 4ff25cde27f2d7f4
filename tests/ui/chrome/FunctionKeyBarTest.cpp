#include "core/theme/Appearance.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "state/QuitCoordinator.h"
#include "ui/PaneFixture.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/commands/CommandTable.h"

#include <QTest>

namespace tarnwick {
namespace {

class FunctionKeyBarTest : public test::PaneWidgetTest {
protected:
    FunctionKeyBar& makeBar()
    {
        quit = std::make_unique<QuitCoordinator>(state(), clock, [] {});
        commands = std::make_unique<CommandTable>(state(), *quit);
        bar = new FunctionKeyBar(state(), *commands, &window);
        bar->setGeometry(0, 0, 900, bar->height());
        showWindow(900, 100);
        return *bar;
    }

    // Which caps can be clicked, as "F3 F5 …".
    QString enabledCaps() const
    {
        QStringList names;
        for (qsizetype at = 0; at < bar->caps().size(); ++at) {
            if (bar->caps()[at]->isEnabled())
                names.append(FunctionKeyBar::keys()[at].id);
        }
        return names.join(u' ');
    }

    std::unique_ptr<QuitCoordinator> quit;
    std::unique_ptr<CommandTable> commands;
    FunctionKeyBar* bar = nullptr;
};

TEST_F(FunctionKeyBarTest, SixCapsShareTheWidthAndNameTheirKeys)
{
    FunctionKeyBar& shown = makeBar();
    ASSERT_EQ(shown.caps().size(), 6);
    const QStringList titles{"View", "Edit", "Copy", "Move", "New Folder", "Delete"};
    for (int at = 0; at < 6; ++at) {
        const QAbstractButton* cap = shown.caps()[at];
        const QString id = QStringLiteral("F%1").arg(at + 3);
        EXPECT_EQ(FunctionKeyBar::keys()[at].id, id);
        EXPECT_EQ(cap->text(), titles[at]);
        EXPECT_EQ(cap->toolTip(), titles[at] + " (" + id + ")");
        EXPECT_EQ(cap->accessibleName(), titles[at] + ", " + id);
        EXPECT_EQ(cap->focusPolicy(), Qt::NoFocus) << "a click leaves the focus on the list";
        EXPECT_EQ(cap->height(), 22);
        EXPECT_NEAR(cap->width(), shown.caps()[0]->width(), 1);
    }
    EXPECT_EQ(shown.height(), 30);
    EXPECT_EQ(shown.caps()[0]->x(), 12);
    EXPECT_EQ(shown.caps()[1]->x() - shown.caps()[0]->geometry().right() - 1, 4);
    EXPECT_EQ(shown.caps()[5]->geometry().right(), 900 - 12 - 1);
}

TEST_F(FunctionKeyBarTest, CapsAreDimmedWhileTheirCommandHasNothingToActOn)
{
    temp.file("Work/a.txt", "a");
    temp.folder("Work/Folder");
    temp.folder("Work/Other");
    temp.folder("Work/Tool.app");
    makeBar();
    TabModel& tab = list(PaneSide::left, "Work");
    EXPECT_EQ(enabledCaps(), "F7");

    // A click on a dimmed cap does nothing.
    QTest::mouseClick(bar->caps()[5], Qt::LeftButton);
    QTest::mouseClick(bar->caps()[0], Qt::LeftButton);
    EXPECT_EQ(state().sheet(), std::nullopt);
    // New Folder works with nothing selected.
    QTest::mouseClick(bar->caps()[4], Qt::LeftButton);
    EXPECT_EQ(state().sheet(), SheetKind::newFolder);

    tab.setSelection({url("Work/Folder"), url("Work/Other")});
    EXPECT_EQ(enabledCaps(), "F3 F5 F6 F7 F8") << "only folders: nothing to edit";
    tab.setSelection({url("Work/Folder"), url("Work/Tool.app")});
    EXPECT_EQ(enabledCaps(), "F3 F4 F5 F6 F7 F8") << "a package can be edited";
    tab.setSelection({url("Work/a.txt")});
    EXPECT_EQ(enabledCaps(), "F3 F4 F5 F6 F7 F8");
    tab.setSelection({});
    EXPECT_EQ(enabledCaps(), "F7");
}

TEST_F(FunctionKeyBarTest, SwitchingToAPaneWithASelectionEnablesTheCapsAtOnce)
{
    temp.file("Left/a.txt", "a");
    temp.folder("Right");
    makeBar();
    list(PaneSide::left, "Left", {"a.txt"});
    list(PaneSide::right, "Right");
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(enabledCaps(), "F7");
    state().setActiveSide(PaneSide::left);
    EXPECT_EQ(enabledCaps(), "F3 F4 F5 F6 F7 F8");

    // Another tab of the active pane counts at once too, and its selection.
    PaneModel& pane = state().left();
    pane.openTab(url("Right"));
    test::deliverListings();
    EXPECT_EQ(enabledCaps(), "F7");
    pane.activeTab()->setSelection({url("Right")});
    pane.setActiveIndex(0);
    EXPECT_EQ(enabledCaps(), "F3 F4 F5 F6 F7 F8");
}

// The strip and a cap drawn over black.
struct Drawn {
    QColor strip;
    QColor cap;
};

TEST_F(FunctionKeyBarTest, UnderGlassTheStripIsBarGlassAndTheCapsTranslucentWhite)
{
    const ThemeSpec saved = ThemeStore::shared().current();
    const bool savedDark = Theme::isDark();
    ThemeSpec glass = ThemeSpec::graphite();
    glass.id = QStringLiteral("bar-glass-test");
    glass.glass = true;
    ThemeStore::shared().select(glass);
    makeBar();

    const auto drawn = [&] {
        QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        bar->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint inCap = bar->caps()[2]->geometry().topLeft() + QPoint(3, 11);
        return Drawn{image.pixelColor(2, 2), image.pixelColor(inCap)};
    };
    // A translucent colour over black, then the key fill over that.
    const auto over = [](const QColor& top, const QColor& under) {
        const double a = top.alphaF();
        return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                                top.blueF() * a + under.blueF() * (1 - a));
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
               && std::abs(a.blue() - b.blue()) <= 2;
    };
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::setDark(dark);
        const Drawn seen = drawn();
        const QColor strip = over(Theme::glassColor(GlassSurface::bar).resolve(), Qt::black);
        EXPECT_TRUE(near(seen.strip, strip)) << seen.strip.name().toStdString() << " " << strip.name().toStdString();
        const QColor cap = over(Theme::glassKeyFill().resolve(), strip);
        EXPECT_TRUE(near(seen.cap, cap)) << seen.cap.name().toStdString() << " " << cap.name().toStdString();
    }
    EXPECT_EQ(Theme::glassKeyFill().dark.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(Theme::glassKeyFill().dark.alphaF(), 0.06, 0.002);
    EXPECT_EQ(Theme::glassKeyFill().light.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(Theme::glassKeyFill().light.alphaF(), 0.45, 0.002);

    ThemeStore::shared().select(saved);
    Theme::setDark(savedDark);
}

} // namespace
} // namespace tarnwick
