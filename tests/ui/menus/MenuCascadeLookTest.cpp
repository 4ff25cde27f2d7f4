#include "MenuFixture.h"
#include "core/artwork/ArtworkImages.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/kit/RoundedWindow.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class MenuCascadeLookTest : public test::MenuTest {
protected:
    void useBuiltIn(const QString& id)
    {
        for (const ThemeSpec& theme : ThemeStore::shared().builtIns()) {
            if (theme.id == id) {
                use(theme);
                return;
            }
        }
        ADD_FAILURE() << "no built-in theme " << id.toStdString();
    }

    // The open levels drawn where they stand, each cut to its rounded
    // outline, on the window colour around them.
    QImage cascade() const
    {
        QRect bounds;
        for (const auto& level : menu.levels())
            bounds |= level.panel->geometry();
        bounds.adjust(-16, -16, 16, 16);
        QImage image(bounds.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Theme::base().resolve());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& level : menu.levels()) {
            const QRect frame = level.panel->geometry().translated(-bounds.topLeft());
            painter.save();
            painter.setClipPath(RoundedWindow::outline(QRectF(frame), MenuLevelView::cornerRadius()));
            painter.drawPixmap(frame.topLeft(), level.panel->grab());
            painter.restore();
        }
        return image;
    }
};

// Opens a context menu with symbols, a checked choice, a disabled row, the
// tags row and an open submenu with its second row highlighted, and keeps
// the picture of the cascade in the graphite, bauhaus, instrument and
// teenage themes, dark and light, for a person to look at (artwork-review
// beside the test program).
TEST_F(MenuCascadeLookTest, ACascadeIsDrawnInTheThemesColoursDarkAndLight)
{
    // The rows' symbols in the drawn styles, as the program has them.
    Glyphs::registerDrawnStyles();
    for (const char* theme : {"graphite", "bauhaus", "instrument", "teenage"}) {
        useBuiltIn(QLatin1String(theme));
        for (const bool dark : {true, false}) {
            Theme::setDark(dark);
            open([](MenuModel& model) {
                model.setIcons(true);
                model.item(QStringLiteral("Open"), true, [] {});
                model.submenu(QStringLiteral("Open With"), [](MenuModel& child) {
                    child.item(QStringLiteral("Text Editor"), true, [] {}).state = Qt::Checked;
                    child.item(QStringLiteral("Image Viewer"), true, [] {});
                    child.separator();
                    child.item(QStringLiteral("Other…"), true, [] {});
                });
                model.separator();
                model.item(QStringLiteral("Copy"), true, [] {});
                model.item(QStringLiteral("Paste"), false, [] {});
                model.item(QStringLiteral("Rename"), true, [] {}).toolTip = QStringLiteral("Rename the item");
                model.separator();
                model.tags({QStringLiteral("Red"), QStringLiteral("Gray")}, [](std::optional<FinderTag>) {});
                model.separator();
                model.item(QStringLiteral("Move to Trash"), true, [] {});
            });
            click(0, QStringLiteral("Open With"));
            ASSERT_EQ(depth(), 2);
            moveTo(1, QStringLiteral("Image Viewer"));
            const QRectF tags = frame(0, QStringLiteral("Tags"));
            menu.pointerMoved(tags.topLeft() + QPointF(59, 15), 0);
            settle();
            ASSERT_EQ(highlighted(1), QStringLiteral("Image Viewer"));

            const QImage level = panel(1).grab().toImage();
            // Near the top edge, clear of the rounded corners (the instrument
            // style's are the widest) and of the row's symbol and title.
            const QPointF row = frame(1, QStringLiteral("Image Viewer")).topLeft() + QPointF(12, 2);
            EXPECT_EQ(QColor(level.pixel((row * level.devicePixelRatio()).toPoint())).rgb(), Theme::accent().rgb())
                << theme << (dark ? " dark" : " light") << ": the highlighted row";
            const QPoint padding = (QPointF(panel(1).width() / 2.0, 2.5) * level.devicePixelRatio()).toPoint();
            EXPECT_EQ(QColor(level.pixel(padding)).rgb(), Theme::elevated().resolve(dark).rgb())
                << theme << (dark ? " dark" : " light") << ": the raised colour";

            test::keepForReview(cascade(), QStringLiteral("menu-cascade-%1-%2")
                                               .arg(QLatin1String(theme), dark ? QStringLiteral("dark")
                                                                               : QStringLiteral("light")));
            menu.dismiss();
            settle();
        }
    }
}

} // namespace
} // namespace tarnwick
