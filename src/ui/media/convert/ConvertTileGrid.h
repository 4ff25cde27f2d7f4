#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;

namespace tarnwick {

class ConvertSheetModel;
class FormatTile;
struct ConvertChoice;

// The format tiles of the current group: at most four of its choices (the
// current target always among them), in a grid of four equal columns, or
// two where the form is compact or narrow, 8 points apart both ways. A
// tile's tooltip is the choice's subtitle, or its title without one; a
// click picks the choice; the tiles are locked while the job runs. Main
// thread.
class ConvertTileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;

    ConvertTileGrid(ConvertSheetModel& model, bool twoColumns, QWidget* parent = nullptr);

    void setTwoColumns(bool twoColumns);
    // Shows the tiles of `choices`, the group's whole list.
    void refresh(const QList<ConvertChoice>& choices);

    const QList<FormatTile*>& tiles() const { return tiles_; }
    int columns() const { return twoColumns_ ? 2 : 4; }

private:
    ConvertSheetModel& model_;
    bool twoColumns_;
    QGridLayout* grid_;
    QList<FormatTile*> tiles_;
    QStringList shownIds_;
    int shownColumns_ = 0;
};

} // namespace tarnwick
