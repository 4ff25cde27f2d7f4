/*
 * Checks a field that shows a shell command in a box with a copy button and an open button, and a
 * step that puts a sentence above such a field. The fixture selects a plain theme before each
 * test, since the settings colours and the corner radius come from the current theme. Layout and
 * pixels are read after the widget is shown and the event loop has run. The copied state runs on a
 * clock the test advances by hand, and the launch goes to a recording function or to the default
 * launcher with its folder blocked.
 */
#include "ui/kit/TerminalCommandField.h"

#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/sound/SystemBeep.h"
#include "platform/store/AppFolders.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/TerminalStep.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using Surface = TerminalCommandField::Surface;

class TerminalCommandFieldTest : public test::CurrentThemeTest {
protected:
    void SetUp() override { use(plainTheme()); }

    // Renders over opaque black and leaves out DrawWindowBackground, so a translucent fill blends
    // with a known colour instead of the window's own background.
    static QImage drawn(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Compares channel by channel with room for rounding: 0.12 of white over black is 30.6 of 255,
    // which may come out as 30 or 31.
    static void expectNear(const QColor& actual, const QColor& expected)
    {
        EXPECT_NEAR(actual.red(), expected.red(), 3);
        EXPECT_NEAR(actual.green(), expected.green(), 3);
        EXPECT_NEAR(actual.blue(), expected.blue(), 3);
    }

    // A fixture object is made for each test, so this lives from before SetUp until after TearDown
    // of that one test.
    test::TempHome home;
};

TEST_F(TerminalCommandFieldTest, ALongCommandWrapsInsideTheBoxAndIsNeverCut)
{
    const QString command = u"sudo apt install ffmpeg imagemagick ghostscript libreoffice-writer-nogui "
                            "libreoffice-calc-nogui poppler-utils tesseract-ocr"_s;
    TerminalCommandField field(command, u"Install"_s, 12, Surface::settings);
    // The height has to come from the same width the field is given, or the wrapped lines would
    // not match the box.
    field.resize(360, field.heightForWidth(360));
    field.show();
    QApplication::processEvents();
    const QLabel& label = field.commandLabel();
    EXPECT_EQ(label.text(), command) << "shown verbatim";
    const int lineHeight = QFontMetrics(label.font()).lineSpacing();
    EXPECT_GE(label.height(), 2 * lineHeight) << "several lines";
    // The label's own width is used here, as it is narrower than or equal to the box; the two-line
    // check alone would still pass with a third line cut off.
    EXPECT_GE(label.height(), label.heightForWidth(label.width())) << "every line has room";
    // The label's geometry is relative to the box, so it is moved by the box's position before
    // both are compared in the field's coordinates.
    EXPECT_TRUE(field.box().geometry().contains(label.geometry().translated(field.box().pos())));
    EXPECT_TRUE(label.textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(TerminalCommandFieldTest, CopyLeavesOnlyTheTextAndEachPressRunsItsOwnWait)
{
    auto clock = std::make_shared<test::ManualClock>();
    // The sleepers wake through the event loop.
    const auto advance = [&](std::chrono::milliseconds by) {
        clock->advance(by);
        QCoreApplication::processEvents();
    };
    TerminalCommandField field(u"sudo apt install ffmpeg"_s, u"ffmpeg"_s, 12, Surface::deck);
    field.setClock(clock);
    // The clipboard takes ownership in setMimeData, so this is not deleted here. The two extra
    // formats are there to show that copying replaces the whole content and does not merely add
    // plain text.
    auto* before = new QMimeData;
    before->setHtml(u"<b>old</b>"_s);
    before->setData(u"application/x-other"_s, "x");
    QGuiApplication::clipboard()->setMimeData(before);

    QTest::mouseClick(&field.copyButton(), Qt::LeftButton);
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->formats(), QStringList{u"text/plain"_s});
    EXPECT_EQ(held->text(), u"sudo apt install ffmpeg"_s);
    EXPECT_TRUE(field.copied());

    advance(1s);
    // The second copy happens at 1 s and the first wait ends at 1.5 s. After 499 ms more the field
    // still says copied, and at 1.5 s the first wait clears it, though the second would run until
    // 2.5 s. The last advance reaches 2.5 s and shows that the second wait ending changes nothing.
    field.copyCommand();
    advance(499ms);
    EXPECT_TRUE(field.copied());
    advance(1ms);
    EXPECT_FALSE(field.copied()) << "the first wait ends 0.5 s after the second press";
    advance(1000ms);
    EXPECT_FALSE(field.copied());
}

TEST_F(TerminalCommandFieldTest, TheVideoSurfaceIsWhiteOnAWashWithoutBorder)
{
    const TerminalCommandField::Colors video = TerminalCommandField::colors(Surface::video);
    EXPECT_EQ(video.text, QColor(Qt::white));
    // The tolerance is a little over one 8-bit step (1/255 is about 0.0039), so an alpha stored as
    // 31/255, about 0.1216, still passes.
    EXPECT_NEAR(video.fill.alphaF(), 0.12, 0.005);
    EXPECT_FALSE(video.border.has_value());
    EXPECT_NEAR(video.icon.alphaF(), 0.6, 0.005);
    EXPECT_EQ(video.iconCopied, QColor(Qt::white));
    const TerminalCommandField::Colors settings = TerminalCommandField::colors(Surface::settings);
    EXPECT_EQ(settings.border, Theme::stroke().resolve());
    EXPECT_EQ(settings.fill, Theme::pane().resolve());

    TerminalCommandField field(u"ffmpeg -version"_s, u"ffmpeg"_s, 11, Surface::video);
    field.resize(400, 30);
    field.show();
    QApplication::processEvents();
    const QImage image = drawn(field);
    // Inside the box, clear of its text and corners, over black; and on its
    // edge, where a border would be.
    const int y = field.box().y() + field.box().height() / 2;
    const int x = field.box().x() + 3;
    expectNear(image.pixelColor(x, y), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    // With a border this edge pixel would differ from the fill; the same blended value at both
    // points shows there is none.
    expectNear(image.pixelColor(field.box().x(), y), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    EXPECT_EQ(field.commandLabel().palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(TerminalCommandFieldTest, TheCornerRadiusFollowsTheThemeStyle)
{
    const struct {
        ThemeStyle style;
        double radius;
    } cases[] = {{ThemeStyle::classic, 6}, {ThemeStyle::instrument, 10}, {ThemeStyle::teenage, 4},
                 {ThemeStyle::bauhaus, 6}};
    for (const auto& each : cases) {
        ThemeSpec theme = plainTheme();
        theme.style = each.style;
        // The radius is a static lookup in the current theme, so the theme must be selected before
        // each check.
        use(theme);
        EXPECT_EQ(TerminalCommandField::cornerRadius(), each.radius) << int(each.style);
    }
}

TEST_F(TerminalCommandFieldTest, OpenInTerminalHandsOverCommandAndTitleAndAFailureChangesNothing)
{
    TerminalCommandField field(u"sudo apt install tesseract-ocr"_s, u"Text recognition"_s, 12, Surface::settings);
    QStringList asked;
    // Appending both strings on each call lets one comparison check the order, the content and
    // that the launcher ran exactly once.
    field.setLauncher([&](const QString& command, const QString& title) {
        asked << command << title;
        return true;
    });
    QTest::mouseClick(&field.openButton(), Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{u"sudo apt install tesseract-ocr"_s, u"Text recognition"_s}));

    // The real launcher on a caches folder it cannot make a folder in.
    int beeps = 0;
    beepSound = [&] { ++beeps; };
    // A plain file takes the name Terminal, so a folder of that name cannot be created there and
    // the launch has to fail.
    QFile blocker(AppFolders::caches() + u"/Terminal"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No launcher is set on this field, so it uses its default one.
    TerminalCommandField real(u"sudo apt install tesseract-ocr"_s, u"Text recognition"_s, 12, Surface::settings);
    real.openInTerminal();
    // The hook refers to the local counter and must be emptied before that counter goes out of
    // scope.
    beepSound = nullptr;
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(real.copied());
    EXPECT_EQ(real.commandLabel().text(), u"sudo apt install tesseract-ocr"_s);
    EXPECT_TRUE(real.openButton().isEnabled());
}

TEST_F(TerminalCommandFieldTest, AStepPutsItsSentenceAboveASmallSettingsField)
{
    TerminalStep step(u"Install the model runner:"_s, u"pipx install whisper-ctranslate2"_s, u"Voice"_s);
    step.resize(420, step.sizeHint().height());
    step.show();
    QApplication::processEvents();
    EXPECT_EQ(step.stepText().text(), u"Install the model runner:"_s);
    EXPECT_EQ(step.stepText().style().size, 11);
    EXPECT_EQ(step.field().surface(), Surface::settings);
    EXPECT_EQ(step.field().commandLabel().font().pointSizeF(), 10);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a text in rows 0 to
    // 13 and a field starting at row 18 give 18 - 13 - 1 = 4.
    EXPECT_EQ(step.field().y() - step.stepText().geometry().bottom() - 1, 4);
}

} // namespace
} // namespace tarnwick
