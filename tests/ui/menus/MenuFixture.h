#pragma once

#include "core/theme/ThemeFixture.h"
#include "support/ManualClock.h"
#include "ui/menus/MenuLevelView.h"
#include "ui/menus/MenuMouseLayer.h"
#include "ui/menus/MenuPanel.h"
#include "ui/menus/ThemedMenu.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>

namespace tarnwick::test {

// A controller on a clock the test moves, and a window to present menus
// from, shown offscreen (one screen, 800 points tall). Pointer and keys go
// through the platform's event path to the real level windows.
class MenuTest : public CurrentThemeTest {
protected:
    MenuTest()
    {
        window.setGeometry(100, 100, 400, 300);
        window.show();
        settle();
        // Qt drops a move to where the pointer already is; the last test
        // may have left it over the place where this test's rows appear.
        QTest::mouseMove(window.windowHandle(), QPoint(399, 299));
        settle();
    }

    ~MenuTest() override
    {
        menu.dismiss();
        settle();
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void advance(int milliseconds)
    {
        clock->advance(std::chrono::milliseconds(milliseconds));
        settle();
    }

    // A model the test keeps nothing of: the menu owns it, as with callers.
    static std::shared_ptr<MenuModel> model(const std::function<void(MenuModel&)>& build)
    {
        auto made = std::make_shared<MenuModel>();
        build(*made);
        return made;
    }

    void open(const std::function<void(MenuModel&)>& build, QPoint at = QPoint(20, 20))
    {
        menu.present(model(build), &window, at);
        settle();
    }

    int depth() const { return int(menu.levels().size()); }
    MenuPanel& panel(int level) const { return *menu.levels().at(size_t(level)).panel; }
    QWindow* handle(int level) const { return panel(level).windowHandle(); }
    MenuLevelState& state(int level) const { return *menu.levels().at(size_t(level)).state; }

    std::shared_ptr<MenuEntry> entry(int level, const QString& title) const
    {
        for (const auto& entry : menu.levels().at(size_t(level)).model->entries()) {
            if (entry->title == title)
                return entry;
        }
        ADD_FAILURE() << "no entry " << title.toStdString() << " at level " << level;
        return nullptr;
    }

    QRectF frame(int level, const QString& title) const
    {
        const auto found = entry(level, title);
        return found ? state(level).rowFrames().value(found->id) : QRectF();
    }

    // The title of the highlighted entry, empty for none.
    QString highlighted(int level) const
    {
        const auto& id = state(level).highlighted();
        if (!id)
            return {};
        const auto found = menu.levels().at(size_t(level)).model->entry(*id);
        return found ? found->title : QStringLiteral("?");
    }

    void moveTo(int level, QPointF point)
    {
        QTest::mouseMove(handle(level), point.toPoint());
        settle();
    }
    void moveTo(int level, const QString& title) { moveTo(level, frame(level, title).center()); }

    void click(int level, QPointF point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(handle(level), button, {}, point.toPoint());
        settle();
    }
    void click(int level, const QString& title) { click(level, frame(level, title).center()); }

    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&window, Qt::Key(key), modifiers);
        settle();
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ThemedMenu menu{clock};
    QWidget window;
};

} // namespace tarnwick::test
