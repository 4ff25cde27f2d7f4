#pragma once

#include "capture/studio/StudioMark.h"

#include <QAbstractButton>

namespace tarnwick {

class DeckSymbol;
class ThemeText;

// The marks card's button that adds one kind of mark: the kind's symbol
// (14) over its localised name (content 11, the theme's tracking, one
// line), 4 apart, centred, 8 above and below, on a rounded plate
// (Theme::radius(6)) of the text colour at 8 %; help "Add from the
// current moment". It takes an equal share of its row. Main thread.
class StudioMarkAddButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kPlateOpacity = 0.08;

    explicit StudioMarkAddButton(StudioMark::Kind kind, QWidget* parent = nullptr);

    StudioMark::Kind kind() const { return kind_; }
    DeckSymbol& symbol() const { return *symbol_; }
    ThemeText& name() const { return *name_; }
    QColor plate() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StudioMark::Kind kind_;
    DeckSymbol* symbol_;
    ThemeText* name_;
};

// The head of one mark in the marks card, a plain button across the
// card: the kind's symbol (12; the signal orange while selected, else
// the dim text), the title (content 12, one line, cut at its end), a
// flexible space, the span "0:04–0:07" (content 11, dim) and a chevron
// (10, dim) pointing up while selected, down otherwise. `fill` fills it
// from the mark. Main thread.
class StudioMarkHead : public QAbstractButton {
    Q_OBJECT
public:
    explicit StudioMarkHead(QWidget* parent = nullptr);

    void fill(const StudioMark& mark, bool selected);
    bool selected() const { return selected_; }
    DeckSymbol& symbol() const { return *symbol_; }
    ThemeText& title() const { return *title_; }
    ThemeText& span() const { return *span_; }
    DeckSymbol& chevron() const { return *chevron_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    bool selected_ = false;
    DeckSymbol* symbol_;
    ThemeText* title_;
    ThemeText* span_;
    DeckSymbol* chevron_;
};

} // namespace tarnwick
