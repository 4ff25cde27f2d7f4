#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QRect>
#include <QUuid>

#include <cstddef>
#include <optional>

namespace tarnwick {

class PhotoEditorController;

// The rows of the Layers list: the edit's layers topmost first, then the
// Background row. A row's layer index counts from the bottom of the edit's
// layers, as the edit holds them. Main thread; the controller outlives it.
class LayerRows : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LayerRows(PhotoEditorController& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The layer a row shows; none for the Background row.
    std::optional<std::size_t> layerIndex(int row) const;
    int backgroundRow() const;
    // The row showing the layer of that id; none when no layer has it.
    std::optional<int> rowOf(const QUuid& id) const;

    PhotoEditorController& editor() const { return editor_; }
    // Tells the view what changed in the edit: a new count resets it.
    void refresh();

private:
    PhotoEditorController& editor_;
    int shown_;
};

// The Layers list: a row per layer (the eye, the kind's symbol, the name cut
// in the middle when too long, "Has a mask"'s symbol), topmost first, and
// the Background row (its eye, "Background", and while it is cut out "cut
// out" with a button that brings it back), each on an accent box while it
// is selected (the Background row while no layer is). The mask's symbol
// and the button tell what they are when pointed at.
//
// Contract: a click on a layer row selects its layer and takes the move
// tool; on the Background row it selects no layer and keeps the tool. The
// eye toggles the row's visibility without selecting it. The list is as
// tall as its rows and follows every change of the edit and the selection.
// Main thread; the controller outlives the list.
class LayerList : public QListView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kRowSpacing = 2;
    static constexpr int kPaddingX = 8;
    static constexpr int kSpacing = 8;
    static constexpr int kSymbol = 16;

    explicit LayerList(PhotoEditorController& editor, QWidget* parent = nullptr);

    LayerRows& rows() const { return *rows_; }
    // A row's rectangle in the viewport, and its eye's and (the Background
    // row's, while cut out) the bring-back button's within it.
    QRect rowRect(int row) const;
    QRect eyeRect(int row) const;
    QRect bringBackRect() const;
    // Where a masked layer's row shows "Has a mask"'s symbol; none unmasked.
    std::optional<QRect> maskRect(int row) const;
    // The text a row shows for its name, cut to the room it has.
    QString shownName(int row) const;
    // Whether a row is drawn selected.
    bool highlighted(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void follow();

    PhotoEditorController& editor_;
    LayerRows* rows_;
};

} // namespace tarnwick
