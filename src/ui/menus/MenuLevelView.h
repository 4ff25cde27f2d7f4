#pragma once

#include "ui/menus/MenuLevelState.h"
#include "ui/menus/MenuModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace tarnwick {

class MenuMouseLayer;
class MenuRows;
class ThemedMenu;

// One level of a themed menu as drawn: the theme's raised colour in a
// rounded rectangle (radius 12, 6 or 8 by style) with a hairline border,
// the level's rows, and over everything the mouse layer, whose reports go to
// the controller with the level's depth. A level whose estimated height
// passes `maxHeight` scrolls, `maxHeight` tall, and scrolls the row the
// controller highlights into view. It keeps the state's row frames in its
// own coordinates, moving them as it scrolls, and asks the controller to
// re-fit its panel a turn after the number of the model's entries changed.
// Tool tips are plain text. Main thread.
class MenuLevelView : public QWidget {
    Q_OBJECT
public:
    MenuLevelView(std::shared_ptr<MenuModel> model, std::shared_ptr<MenuLevelState> state, int depth,
                  ThemedMenu& menu, double maxHeight, QWidget* parent = nullptr);

    // 10 plus 23 per item, 30 per tags row and 9 per separator shown.
    static double estimatedHeight(const MenuModel& model);
    static double cornerRadius();

    bool scrolls() const { return scrollArea_ != nullptr; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    MenuMouseLayer& mouseLayer() const { return *mouseLayer_; }
    QSize sizeHint() const override;

    // Cuts the level off its model and controller: after it, nothing the
    // model or the pointer does reaches the controller.
    void detach();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void modelChanged();
    void updateRowFrames();
    void scrollToHighlight();

    std::shared_ptr<MenuModel> model_;
    std::shared_ptr<MenuLevelState> state_;
    int depth_;
    QPointer<ThemedMenu> menu_;
    double maxHeight_;
    qsizetype entryCount_;
    MenuRows* rows_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    MenuMouseLayer* mouseLayer_ = nullptr;
};

} // namespace tarnwick
