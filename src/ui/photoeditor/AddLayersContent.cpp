/*
 * Builds the buttons that add a layer from one table of title, symbol and action, so a further
 * kind needs only another row there. The buttons keep the table's order, which buttons() relies
 * on. Text and shapes are added to the editor directly, while picking images is left to the
 * caller's function.
 */
#include "ui/photoeditor/AddLayersContent.h"

#include "media/photo/PhotoLayerActions.h"
#include "platform/text/Localization.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/PanelCaption.h"
#include "ui/photoeditor/SheetLabelButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

AddLayersContent::AddLayersContent(PhotoEditorController& editor, std::function<void()> chooseImages,
                                   QWidget* parent)
    : QWidget(parent)
{
    const struct {
        QString title;
        QString symbol;
        std::function<void()> action;
    } kinds[] = {
        {u"Image…"_s, u"photo"_s, std::move(chooseImages)},
        {u"Text"_s, u"textformat"_s, [&editor] { PhotoLayerActions::addTextLayer(editor); }},
        {u"Rectangle"_s, u"rectangle.fill"_s, [&editor] { PhotoLayerActions::addShapeLayer(editor, false); }},
        {u"Ellipse"_s, u"circle.fill"_s, [&editor] { PhotoLayerActions::addShapeLayer(editor, true); }},
    };
    auto* row = new QWidget;
    auto* flow = new FlowLayout(6, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& kind : kinds) {
        auto* button = new SheetLabelButton(localized(kind.title), kind.symbol, SheetButtonStyle::Weight::normal);
        // The action is copied into the connection because the table ends with the constructor.
        // With an empty chooseImages a click on its button does nothing.
        connect(button, &QAbstractButton::clicked, this, [action = kind.action] {
            if (action)
                action();
        });
        flow->addWidget(button);
        buttons_.append(button);
    }
    hint_ = panelCaption(localized(u"Or drop images from the file list onto the picture."_s));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(row);
    stack->addWidget(hint_);
}

} // namespace tarnwick
