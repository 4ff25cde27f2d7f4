/*
 * Checks that plain Qt controls become readable and take the theme's colours once they are
 * adopted. The fixture selects a theme, applies an appearance, lays the controls out in a shown
 * window and returns the faults an audit finds there. The same controls are audited with and
 * without adoption, so the unadopted run shows that the audit does find something. A second test
 * reads the palette of an adopted field and follows it through a change of appearance.
 */
#include "core/theme/Appearance.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "support/ControlAudit.h"
#include "support/EventLoop.h"
#include "ui/kit/ThemedControls.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// An unticked check box, an unchosen radio button and a framed field in a
// window of the theme, in one appearance.
class ThemedControlsTest : public test::CurrentThemeTest {
protected:
    // The application palette is shared by the whole process, so the one saved when the fixture
    // was built is put back for the tests that follow.
    ~ThemedControlsTest() override { QApplication::setPalette(savedPalette_); }

    QStringList faultsOf(AppearanceMode mode, bool adopted)
    {
        use(ThemeSpec::graphite());
        Theme::applyAppearance(mode, desktop_);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* box = new QCheckBox(QStringLiteral("Same for all folders"));
        auto* radio = new QRadioButton(QStringLiteral("Ask each time"));
        auto* field = new QLineEdit;
        // The casts give the list one common element type; three different pointer types could not
        // be deduced.
        for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(radio), static_cast<QWidget*>(field)}) {
            if (adopted)
                ThemedControls::adopt(*control);
            // The layout belongs to the window, so the controls become its children and go with it
            // when the function returns.
            column->addWidget(control);
        }
        window.resize(300, 140);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
        QCoreApplication::processEvents();
        return test::auditControls(window);
    }

    // No connection of this name is opened here, so the object has no bus to talk to.
    DesktopColorScheme desktop_{QDBusConnection(QStringLiteral("no-bus"))};

private:
    QPalette savedPalette_ = QApplication::palette();
};

TEST_F(ThemedControlsTest, ThePlatformsEdgesAreFaintOnDarkAndAdoptedOnesReadInBoth)
{
    const QStringList platform = faultsOf(AppearanceMode::dark, false);
    EXPECT_FALSE(platform.isEmpty()) << "the platform's own boxes hardly show on dark";
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light}) {
        const QStringList faults = faultsOf(mode, true);
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    }
}

TEST_F(ThemedControlsTest, AnAdoptedFieldSelectsInTheAccentWithTheTextOnIt)
{
    use(ThemeSpec::graphite());
    Theme::applyAppearance(AppearanceMode::dark, desktop_);
    QLineEdit field;
    ThemedControls::adopt(field);
    EXPECT_EQ(field.palette().color(QPalette::Highlight), Theme::accent());
    EXPECT_EQ(field.palette().color(QPalette::HighlightedText), rgbColor(Theme::onAccentRGB()));
    // The raised colour follows the appearance.
    Theme::applyAppearance(AppearanceMode::light, desktop_);
    // The field is not adopted a second time; its palette has to be updated by the change of
    // appearance alone.
    EXPECT_EQ(field.palette().color(QPalette::Base), Theme::elevated().resolve(false));
}

} // namespace
} // namespace tarnwick
