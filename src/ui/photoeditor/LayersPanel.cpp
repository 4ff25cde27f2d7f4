/*
 * Stacks the panel's groups and swaps the selected layer's group in and out as the selection
 * moves. The fixed groups are built once from the given builders; followSelection runs after each
 * edit or selection change and rebuilds the layer's group only when needed.
 */
#include "ui/photoeditor/LayersPanel.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "media/photo/PhotoSelectionActions.h"
#include "ui/photoeditor/EditSection.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A missing builder and one that returns null both end as an empty widget, so a section always
// gets content.
QWidget* made(const std::function<QWidget*()>& builder)
{
    QWidget* content = builder ? builder() : nullptr;
    return content ? content : new QWidget;
}

} // namespace

LayersPanel::LayersPanel(PhotoEditorController& editor, Contents contents, QWidget* parent)
    : QWidget(parent), editor_(editor), contents_(std::move(contents))
{
    add_ = new EditSection(u"Add"_s, std::nullopt, [this] { PhotoLayerActions::clearLayers(editor_); }, made(contents_.add));
    layers_ = new EditSection(u"Layers"_s, std::nullopt, [this] { PhotoLayerActions::clearLayers(editor_); }, made(contents_.layers));
    select_ = new EditSection(u"Select"_s, std::nullopt, [this] { PhotoSelectionActions::deselect(editor_); },
                              made(contents_.select));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(add_);
    stack->addWidget(layers_);
    stack->addWidget(select_);
    connect(&editor_, &PhotoEditorController::editChanged, this, &LayersPanel::followSelection);
    connect(&editor_, &PhotoEditorController::selectedLayerChanged, this, &LayersPanel::followSelection);
    followSelection();
}

// Index and id are compared together because the inspector and the reset hold on to the index: a
// layer moved from 2 to 1 keeps its id but needs a new group.
void LayersPanel::followSelection()
{
    std::optional<std::pair<std::size_t, QUuid>> now;
    const std::optional<std::size_t> index = editor_.selectedIndex();
    if (index)
        now = std::pair{*index, editor_.edit().layers[*index].id};
    if (now == shown_) {
        // The same layer renamed (its text typed): the group stays, so the
        // field being typed in keeps its focus.
        if (selected_)
            selected_->setTitle(editor_.edit().layers[*index].name);
        return;
    }
    shown_ = now;
    // Deleting also takes the old group out of the layout; on the first run the pointer is null,
    // which delete allows.
    delete selected_;
    selected_ = nullptr;
    if (!now)
        return;
    const std::size_t shownIndex = now->first;
    QWidget* content = contents_.inspector ? contents_.inspector(shownIndex) : nullptr;
    // The layer's own name, shown as it is: EditSection looks titles up,
    // and a name without a translation comes back unchanged.
    selected_ = new EditSection(editor_.edit().layers[shownIndex].name, std::nullopt,
                                [this, shownIndex] {
                                    if (contents_.resetLook)
                                        contents_.resetLook(shownIndex);
                                },
                                content ? content : new QWidget);
    // Position 2 is right after "Add" and "Layers", pushing "Select" down to 3.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, selected_);
}

} // namespace tarnwick
