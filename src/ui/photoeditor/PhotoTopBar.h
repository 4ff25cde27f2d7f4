#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class AdaptiveChoice;
class PhotoEditorController;
class SheetButton;
class SheetSymbolButton;
class ThemeText;

// The editor's top bar: the title group (the file's name, the output size
// "W × H" while there is one, the status in the accent), the panel picker
// ("Annotate", "Adjust", "Crop", "Layers") and the buttons Before/after,
// Undo, Redo, Reset, Save Copy, Save and, in a sheet, Close. Padded 12 at
// the sides and 10 above and below.
//
// Contract:
// - Of three arrangements the first whose ideal width fits is shown (the
//   last when none does): one row (title, a gap of at least 8, picker,
//   buttons, 10 apart); two rows (the title; the picker, a gap of at least
//   8 and the buttons); three rows (title, picker, the buttons wrapping 6
//   apart). The bar is as tall as its arrangement.
// - The name keeps one line; where it does not fit, its base name is cut
//   in the middle and the extension stays.
// - The picker writes the controller's panel; the buttons only signal
//   (PhotoEditorView acts and sets their states). Main thread.
class PhotoTopBar : public QWidget {
    Q_OBJECT
public:
    enum class Arrangement { oneRow, twoRows, threeRows };
    static constexpr double kSidePadding = 12;
    static constexpr double kEndPadding = 10;

    PhotoTopBar(PhotoEditorController& editor, bool withClose, QWidget* parent = nullptr);

    // The name shortened to `width` points in `font`: the base name cut in
    // the middle, the extension kept; the whole name when it fits.
    static QString elidedName(const QString& name, const QFont& font, double width);

    Arrangement arrangement() const { return arrangement_; }
    // The ideal width of the one-row and two-row arrangements.
    double oneRowWidth() const;
    double twoRowsWidth() const;

    ThemeText& name() const { return *name_; }
    ThemeText& sizeLabel() const { return *size_; }
    ThemeText& status() const { return *status_; }
    AdaptiveChoice& picker() const { return *picker_; }
    SheetSymbolButton& beforeButton() const { return *before_; }
    SheetSymbolButton& undoButton() const { return *undo_; }
    SheetSymbolButton& redoButton() const { return *redo_; }
    SheetButton& resetButton() const { return *reset_; }
    SheetButton& saveCopyButton() const { return *saveCopy_; }
    SheetButton& saveButton() const { return *save_; }
    // None outside a sheet.
    SheetButton* closeButton() const { return close_; }
    QList<QAbstractButton*> buttons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void relayout();
    double titleWidth() const;
    double buttonsWidth() const;
    int rowHeight() const;
    // Places the title group from `x` within `room` points, centred on `mid`.
    void placeTitle(double x, double mid, double room);

    PhotoEditorController& editor_;
    ThemeText* name_;
    ThemeText* size_;
    ThemeText* status_;
    AdaptiveChoice* picker_;
    SheetSymbolButton* before_;
    SheetSymbolButton* undo_;
    SheetSymbolButton* redo_;
    SheetButton* reset_;
    SheetButton* saveCopy_;
    SheetButton* save_;
    SheetButton* close_ = nullptr;
    Arrangement arrangement_ = Arrangement::oneRow;
};

} // namespace tarnwick
