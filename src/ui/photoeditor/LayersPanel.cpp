#include "ui/photoeditor/LayersPanel.h"

#include "media/photo/PhotoEditorController.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditWrites.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QWidget* made(const std::function<QWidget*()>& builder)
{
    QWidget* content = builder ? builder() : nullptr;
    return content ? content : new QWidget;
}

} // namespace

LayersPanel::LayersPanel(PhotoEditorController& editor, Contents contents, QWidget* parent)
    : QWidget(parent), editor_(editor), contents_(std::move(contents))
{
    add_ = new EditSection(u"Add"_s, std::nullopt, [this] { clearLayers(editor_); }, made(contents_.add));
    layers_ = new EditSection(u"Layers"_s, std::nullopt, [this] { clearLayers(editor_); }, made(contents_.layers));
    select_ = new EditSection(u"Select"_s, std::nullopt, [this] { editor_.setSelection(std::nullopt); },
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

void LayersPanel::clearLayers(PhotoEditorController& editor)
{
    EditWrites::change(editor, [](PhotoEdit& edit) {
        edit.layers.clear();
        edit.backgroundVisible = true;
        edit.backgroundMaskID.reset();
    });
    editor.setSelectedLayer(std::nullopt);
}

void LayersPanel::followSelection()
{
    std::optional<std::pair<std::size_t, QString>> now;
    if (const std::optional<std::size_t> index = editor_.selectedIndex())
        now = std::pair{*index, editor_.edit().layers[*index].name};
    if (now == shown_)
        return;
    shown_ = now;
    delete selected_;
    selected_ = nullptr;
    if (!now)
        return;
    const std::size_t index = now->first;
    QWidget* content = contents_.inspector ? contents_.inspector(index) : nullptr;
    // The layer's own name, shown as it is: EditSection looks titles up,
    // and a name without a translation comes back unchanged.
    selected_ = new EditSection(now->second, std::nullopt,
                                [this, index] {
                                    if (contents_.resetLook)
                                        contents_.resetLook(index);
                                },
                                content ? content : new QWidget);
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, selected_);
}

} // namespace tarnwick
