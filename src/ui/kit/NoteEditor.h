#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <functional>

namespace tarnwick {

// A plain-text note field: several lines, no rich text, drawn on a rounded
// card in the theme's base colour with a hairline in its stroke colour.
//
// Contract:
// - `text`/`setText` hold the note; `textEdited` tells each change the user
//   makes (typing, pasting, deleting), never one made by `setText`. A text
//   equal to the one shown is not set again, so the cursor, the selection
//   and the undo history stay.
// - `setEditable(false)` leaves the text selectable and copyable but not
//   changeable.
// - `setNoteFont` sets the font of the text; `setCornerRadius` the card's
//   corners (6 unless told); `setInset` the room between the card's edge
//   and the text (6 on every side unless told).
// - The text and the insertion point are drawn in the theme's text colour,
//   the selection in white on the accent at 45 %, all following theme and
//   appearance changes. Lines wrap at the editor's width.
// - With `setSelectsAllOnDoubleClick(true)` a double-click selects the
//   whole text instead of a word. A triple-click selects the paragraph
//   under it (to its line break), however many lines it wraps to.
// - kHeight points high, as wide as its place.
// Main thread.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kHeight = 140;

    explicit NoteEditor(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool editable);
    void setNoteFont(const QFont& font);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    void setInset(int horizontal, int vertical);
    // The card's colour, asked at every paint; the theme's base unless told.
    void setCardFill(std::function<QColor()> fill) { fill_ = std::move(fill); }
    QColor cardFill() const;
    bool selectsAllOnDoubleClick() const { return selectsAll_; }
    void setSelectsAllOnDoubleClick(bool selectsAll) { selectsAll_ = selectsAll; }

Q_SIGNALS:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void restyle();

    double radius_ = 6;
    std::function<QColor()> fill_;
    bool selectsAll_ = false;
    bool settingText_ = false;
    // Since the last double-click: a press within the double-click interval
    // near it is a triple-click.
    QElapsedTimer tripleClick_;
    QPoint doubleClickedAt_;
};

} // namespace tarnwick
