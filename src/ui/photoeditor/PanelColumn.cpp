/*
 * Shows the one panel the controller names and replaces it whenever panelChanged arrives. The
 * text-entry callback and the layer contents are kept as members, because a panel is built from
 * scratch each time and needs them again.
 */
#include "ui/photoeditor/PanelColumn.h"

#include "media/photo/PhotoEditorController.h"
#include "ui/photoeditor/AdjustPanel.h"
#include "ui/photoeditor/CropPanel.h"
#include "ui/photoeditor/MarkupPanel.h"

#include <QVBoxLayout>

namespace tarnwick {

PanelColumn::PanelColumn(PhotoEditorController& editor, std::function<void()> endTextEntry,
                         LayersPanel::Contents layers, QWidget* parent)
    : QWidget(parent), editor_(editor), endTextEntry_(std::move(endTextEntry)), layers_(std::move(layers))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    connect(&editor_, &PhotoEditorController::panelChanged, this, &PanelColumn::rebuild);
    rebuild();
}

void PanelColumn::rebuild()
{
    // On the constructor's call there is no panel yet, and deleting null does nothing. Later,
    // destroying the old panel also takes it out of the layout.
    delete panel_;
    shown_ = editor_.panel();
    switch (shown_) {
    case PhotoPanel::markup: panel_ = new MarkupPanel(editor_, endTextEntry_); break;
    case PhotoPanel::adjust: panel_ = new AdjustPanel(editor_); break;
    case PhotoPanel::crop: panel_ = new CropPanel(editor_); break;
    case PhotoPanel::layers: panel_ = new LayersPanel(editor_, layers_); break;
    }
    // Top-aligned: the column's spare height stays below the panel.
    static_cast<QVBoxLayout*>(layout())->addWidget(panel_, 0, Qt::AlignTop);
}

} // namespace tarnwick
