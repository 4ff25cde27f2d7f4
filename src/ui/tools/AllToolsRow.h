#pragma once

#include "actions/tools/AllTools.h"

#include <QAbstractButton>

#include <functional>

namespace tarnwick {

class DeckSymbol;
class ThemeText;

// One tool of the all-tools page, a plain button over its whole padded
// rectangle: the tool's symbol (14 points, dim) in a 20-point column, its
// title (content font 13, medium and in the text colour while ready,
// regular and dim otherwise) over its note while ready or its hint while
// not (11, dim), and the key on the right (11, monospaced, dim).
//
// Contract:
// - setState(ready, built): the button is enabled only while both hold;
//   the second line and the tooltip show the note while ready, the hint
//   while not. An entry whose tool is not built yet keeps its note, with
//   its title as dim as that of one that is not ready.
// - The highlight (the text colour at 6 % on a rounded rectangle of radius
//   10 in instrument, 4 in teenage, 6 otherwise) shows only while
//   `highlighted` is set and the row is ready; the page decides which row
//   is hovered and is told of entering and leaving through `hover`.
// Main thread.
class AllToolsRow : public QAbstractButton {
    Q_OBJECT
public:
    AllToolsRow(AllTools::Item item, std::function<void(const QString& id, bool entered)> hover,
                QWidget* parent = nullptr);

    const AllTools::Item& item() const { return item_; }
    bool isReady() const { return ready_; }
    void setState(bool ready, bool built);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Whether the highlight is drawn now.
    bool showsHighlight() const { return highlighted_ && ready_; }
    QString secondLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void restyle();

    AllTools::Item item_;
    std::function<void(const QString&, bool)> hover_;
    bool ready_ = true;
    bool built_ = true;
    bool highlighted_ = false;
    DeckSymbol* symbol_;
    ThemeText* title_;
    ThemeText* line_;
    ThemeText* keys_ = nullptr;
};

} // namespace tarnwick
