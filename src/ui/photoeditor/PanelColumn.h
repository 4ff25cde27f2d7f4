#pragma once

#include "media/photo/PhotoEditorChoices.h"
#include "ui/photoeditor/LayersPanel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarnwick {

class PhotoEditorController;

// The editor's side column below its divider: exactly one panel, the
// controller's (MarkupPanel, AdjustPanel, CropPanel or LayersPanel),
// leading-aligned and as wide as the column. A change of panel replaces
// the panel with a new one; the panels keep nothing, so coming back shows
// the same values. Main thread; the controller outlives the column.
class PanelColumn : public QWidget {
    Q_OBJECT
public:
    PanelColumn(PhotoEditorController& editor, std::function<void()> endTextEntry,
                LayersPanel::Contents layers = {}, QWidget* parent = nullptr);

    PhotoPanel shownPanel() const { return shown_; }
    // The panel's widget now.
    QWidget* panel() const { return panel_; }

private:
    void rebuild();

    PhotoEditorController& editor_;
    std::function<void()> endTextEntry_;
    LayersPanel::Contents layers_;
    PhotoPanel shown_ = PhotoPanel::markup;
    QPointer<QWidget> panel_;
};

} // namespace tarnwick
