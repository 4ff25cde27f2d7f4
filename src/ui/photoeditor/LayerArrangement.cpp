/*
 * Stacks the layer list over a row of four commands for the selected layer. Both controller
 * signals lead to follow, which copies the selected index into index_ and sets up the row; a click
 * then runs its command on that stored index. The commands change the edit through
 * PhotoLayerActions, not here.
 */
#include "ui/photoeditor/LayerArrangement.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "platform/text/Localization.h"
#include "ui/kit/FlowLayout.h"
#include "ui/photoeditor/LayerList.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

LayerArrangement::LayerArrangement(PhotoEditorController& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), list_(new LayerList(editor)), buttonRow_(new QWidget)
{
    namespace Actions = PhotoLayerActions;
    // The order is relied on: follow reaches the first two buttons by position, 0 for forward and
    // 1 for backward.
    const struct {
        QString symbol;
        QString tip;
        std::function<void(std::size_t)> action;
    } commands[] = {
        {u"arrow.up"_s, u"Bring forward"_s, [this](std::size_t i) { Actions::moveLayer(editor_, i, +1); }},
        {u"arrow.down"_s, u"Send backward"_s, [this](std::size_t i) { Actions::moveLayer(editor_, i, -1); }},
        {u"plus.square.on.square"_s, u"Duplicate"_s, [this](std::size_t i) { Actions::duplicateLayer(editor_, i); }},
        {u"trash"_s, u"Delete layer"_s, [this](std::size_t i) { Actions::deleteLayer(editor_, i); }},
    };
    auto* flow = new FlowLayout(6, buttonRow_);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& command : commands) {
        auto* button = new SheetSymbolButton(command.symbol, localized(command.tip), SheetButtonStyle::Weight::normal);
        connect(button, &QAbstractButton::clicked, this, [this, action = command.action] {
            // index_ is read at the click and not when connecting, so one connection serves
            // whichever layer is selected.
            if (index_)
                action(*index_);
        });
        flow->addWidget(button);
        buttons_.append(button);
    }
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(list_);
    stack->addWidget(buttonRow_);
    // Both signals matter: an edit can change the layer count that limits moving forward, even
    // while the selection stays the same.
    connect(&editor_, &PhotoEditorController::editChanged, this, &LayerArrangement::follow);
    connect(&editor_, &PhotoEditorController::selectedLayerChanged, this, &LayerArrangement::follow);
    follow();
}

void LayerArrangement::follow()
{
    index_ = editor_.selectedIndex();
    buttonRow_->setVisible(index_.has_value());
    if (!index_)
        return;
    const std::size_t count = editor_.edit().layers.size();
    // The last layer is the topmost. With three layers, index 2 cannot go forward (2 + 1 is not
    // below 3) and index 0 cannot go backward.
    buttons_[0]->setEnabled(*index_ + 1 < count);
    buttons_[1]->setEnabled(*index_ > 0);
}

} // namespace tarnwick
