#pragma once

#include <QList>
#include <QWidget>

#include <cstddef>
#include <optional>

namespace tarnwick {

class LayerList;
class PhotoEditorController;
class SheetSymbolButton;

// The Layers group's content: the layer list and, while a layer of the
// edit is selected, "Bring forward" (not on the topmost), "Send backward"
// (not on the lowest), "Duplicate" and "Delete layer" for it, in a
// wrapping row. The buttons act on the index shown when they were last
// set up. Main thread; the controller outlives the content.
class LayerArrangement : public QWidget {
    Q_OBJECT
public:
    explicit LayerArrangement(PhotoEditorController& editor, QWidget* parent = nullptr);

    LayerList& list() const { return *list_; }
    QWidget& buttonRow() const { return *buttonRow_; }
    // Forward, backward, duplicate, delete.
    const QList<SheetSymbolButton*>& buttons() const { return buttons_; }

private:
    void follow();

    PhotoEditorController& editor_;
    LayerList* list_;
    QWidget* buttonRow_;
    QList<SheetSymbolButton*> buttons_;
    std::optional<std::size_t> index_;
};

} // namespace tarnwick
