#pragma once

#include <QAbstractButton>

namespace tarnwick {

class FieldsSheetModel;
class ThemedPopover;

// An option's colour in the fields editor: a 26 × 20 swatch whose click
// opens the palette under it, ten cells in four columns, the option's own
// colour ringed in the text colour only when it is stored as that cell's
// id exactly. A pick stores the cell's id and closes the palette; one
// palette is open at a time (the model's open palette key).
// Main thread; the model outlives the swatch.
class FieldColourSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 26;
    static constexpr int kHeight = 20;
    static constexpr int kCellWidth = 28;
    static constexpr int kCellHeight = 24;
    static constexpr int kColumns = 4;

    FieldColourSwatch(FieldsSheetModel& model, int field, int option, QWidget* parent = nullptr);

    QString key() const;
    // The palette entry shown: the file list's rule (FieldCell::paletteIndex).
    int shownColour() const;
    ThemedPopover& popover() const { return *popover_; }
    // The palette's cells while it is open; empty otherwise.
    QList<QAbstractButton*> cells() const;
    // Whether the cell of `colour` is ringed as the option's.
    static bool marks(qint64 stored, int colour) { return stored == colour; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* palette();
    qint64 stored() const;

    FieldsSheetModel& model_;
    int field_;
    int option_;
    ThemedPopover* popover_;
};

} // namespace tarnwick
