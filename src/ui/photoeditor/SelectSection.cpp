/*
 * Builds two wrapping rows of buttons, the layer tools with Subject above the selection commands,
 * and keeps their state in step with the controller. Clicks go to the controller or to
 * PhotoSelectionActions and leave the buttons alone; the controller's signals run follow(), which
 * restyles, retitles and enables them. The button lists are filled in the order of their source
 * tables, and follow() finds buttons by that position.
 */
#include "ui/photoeditor/SelectSection.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoSelectionActions.h"
#include "platform/text/Localization.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QString symbol(PhotoLayerTool tool)
{
    switch (tool) {
    case PhotoLayerTool::move:
        return u"arrow.up.and.down.and.arrow.left.and.right"_s;
    case PhotoLayerTool::rect:
        return u"rectangle.dashed"_s;
    case PhotoLayerTool::ellipse:
        return u"circle.dashed"_s;
    case PhotoLayerTool::lasso:
        return u"lasso"_s;
    }
    return {};
}

FlowLayout* flowRow(QWidget* row)
{
    auto* flow = new FlowLayout(6, row);
    flow->setContentsMargins(0, 0, 0, 0);
    return flow;
}

// Takes untranslated texts and localizes them here. The button starts without a parent and gets
// one when it is added to a row's layout.
SheetButton* textButton(const QString& title, const QString& help)
{
    auto* button = new SheetButton(localized(title), SheetButtonStyle::Weight::normal);
    if (!help.isEmpty())
        button->setToolTip(localized(help));
    return button;
}

} // namespace

SelectSection::SelectSection(PhotoEditorController& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    namespace Actions = PhotoSelectionActions;
    auto* toolRow = new QWidget;
    FlowLayout* toolFlow = flowRow(toolRow);
    for (const PhotoLayerTool tool : kPhotoLayerTools) {
        auto* button = new SheetSymbolButton(symbol(tool), title(tool), SheetButtonStyle::Weight::normal);
        connect(button, &QAbstractButton::clicked, this, [this, tool] { editor_.setLayerTool(tool); });
        toolFlow->addWidget(button);
        tools_.append(button);
    }
    subject_ = textButton(u"Subject"_s, u"Find people and objects on the picture"_s);
    connect(subject_, &QAbstractButton::clicked, this, [this] { Actions::findSubject(&editor_); });
    toolFlow->addWidget(subject_);

    auto* commandRow = new QWidget;
    FlowLayout* commandFlow = flowRow(commandRow);
    // The order matters: follow() treats entry 0 as the command that needs no selection and entry
    // 1 as the one whose title changes. Entry 1 has no title here because follow() writes it.
    const struct {
        QString title;
        QString help;
        std::function<void()> action;
    } commands[] = {
        {u"Remove Background"_s, u"Keep the subject, make the rest transparent"_s,
         [this] { Actions::removeBackground(&editor_); }},
        {{}, u"Show only the selected part"_s, [this] { Actions::maskSelection(editor_, false); }},
        {u"Delete Selected"_s, u"Hide the selected part"_s, [this] { Actions::maskSelection(editor_, true); }},
        {u"Layer via Copy"_s, u"Copy the selected part of the picture into a new layer"_s,
         [this] { Actions::layerViaCopy(&editor_); }},
        {u"Deselect"_s, {}, [this] { Actions::deselect(editor_); }},
    };
    for (const auto& command : commands) {
        SheetButton* button = textButton(command.title, command.help);
        // The connection keeps its own copy of the action, so it outlives this local table.
        connect(button, &QAbstractButton::clicked, this, command.action);
        commandFlow->addWidget(button);
        commands_.append(button);
    }

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(toolRow);
    stack->addWidget(commandRow);
    for (auto signal : {&PhotoEditorController::layerToolChanged, &PhotoEditorController::selectionChanged,
                        &PhotoEditorController::thinkingChanged, &PhotoEditorController::selectedLayerChanged,
                        &PhotoEditorController::editChanged})
        connect(&editor_, signal, this, &SelectSection::follow);
    // Gives the mask button its first title and sets the enabled states before any signal arrives.
    follow();
}

void SelectSection::follow()
{
    // Pairs each button with the tool at the same index; the current tool gets the primary weight
    // and the others go back to normal.
    for (std::size_t index = 0; index < kPhotoLayerTools.size(); ++index)
        tools_[qsizetype(index)]->setWeight(kPhotoLayerTools[index] == editor_.layerTool()
                                                ? SheetButtonStyle::Weight::primary
                                                : SheetButtonStyle::Weight::normal);
    // An empty thinking text counts as idle. Subject and Remove Background wait for that alone,
    // with or without a selection.
    const bool idle = editor_.thinking().isEmpty();
    const bool selected = editor_.selection().has_value();
    subject_->setEnabled(idle);
    commands_[0]->setEnabled(idle);
    // The title names what the mask would apply to: "Mask Layer" with a layer selected, otherwise
    // "Mask Background".
    const QString target = editor_.selectedIndex() ? localized(u"Layer"_s) : localized(u"Background"_s);
    SheetButton* mask = commands_[1];
    const QString title = localized(u"Mask %1"_s).arg(target);
    // This runs on every edit change, so the text and the row's layout are touched only when the
    // title really differs.
    if (mask->text() != title) {
        mask->setText(title);
        mask->updateGeometry();
    }
    // Starts at 1 to leave Remove Background with the state set above; the remaining commands need
    // a selection.
    for (qsizetype index = 1; index < commands_.size(); ++index)
        commands_[index]->setEnabled(selected);
}

} // namespace tarnwick
