#pragma once

#include <QUuid>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>

namespace tarnwick {

class EditSection;
class PhotoEditorController;

// The Layers panel's frame: the groups "Add", "Layers", the selected
// layer's group (titled with its name, only while a layer of the edit is
// selected) and "Select", none with an eye. What the groups hold, and the
// look reset of the selected layer, come from `Contents`; without them a
// group is empty.
//
// Contract: "Add"'s and "Layers"' resets clear the layers
// (PhotoLayerActions::clearLayers);
// "Select"'s removes the selection. The selected layer's group is made
// again whenever the selected index or the layer there changes; a new
// name of the same layer only retitles it.
// Main thread; the controller outlives the panel.
class LayersPanel : public QWidget {
    Q_OBJECT
public:
    struct Contents {
        std::function<QWidget*()> add;
        std::function<QWidget*()> layers;
        std::function<QWidget*(std::size_t index)> inspector;
        std::function<void(std::size_t index)> resetLook;
        std::function<QWidget*()> select;
    };

    explicit LayersPanel(PhotoEditorController& editor, Contents contents = {}, QWidget* parent = nullptr);

    EditSection& addSection() const { return *add_; }
    EditSection& layersSection() const { return *layers_; }
    // None while no layer is selected.
    EditSection* selectedSection() const { return selected_; }
    EditSection& selectSection() const { return *select_; }

private:
    void followSelection();

    PhotoEditorController& editor_;
    Contents contents_;
    EditSection* add_;
    EditSection* layers_;
    EditSection* selected_ = nullptr;
    EditSection* select_;
    // What the selected group shows now: the index and the layer's id.
    std::optional<std::pair<std::size_t, QUuid>> shown_;
};

} // namespace tarnwick
