#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>

#include <functional>

class QGraphicsOpacityEffect;

namespace tarnwick {

class EasedValue;
class ThemeText;

// A selectable option drawn as a card: its symbol, title, description
// lines and a selection ring, in a card form (symbol and ring on top, the
// title and lines under them) or an inline form (one row of symbol, title
// and ring, the lines under it).
//
// Contract:
// - Padding 14 (compact) or 16; radius 14 or 18. Selected: filled with the
//   signal orange at 13 %, a 1-point border of it at 80 % and a ring of
//   line width 5 in it; otherwise the elevated colour (the glass card on
//   glass themes), no border, a ring of 1.2 in the dim colour at 70 %.
// - A change of `selected` fades fill, border and ring over 0.12 s, at
//   once when the desktop asks for less motion.
// - `unavailable` draws the whole card at 45 % and ignores clicks; the
//   selection still shows. A click runs `action`; the card changes nothing
//   itself. Its checked state is `selected`, for accessibility.
// Texts are localised. Main thread.
class DeckOptionCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kUnavailableOpacity = 0.45;
    static constexpr int kFadeMilliseconds = 120;

    DeckOptionCard(const QString& symbol, const QString& title, const QStringList& lines, bool selected, bool inline_,
                   bool unavailable, std::function<void()> action, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    bool unavailable() const { return unavailable_; }
    // New texts for the lines under the title; the card keeps as many
    // lines as it was made with.
    void setLines(const QStringList& lines);
    QStringList lines() const;
    double opacity() const;
    // How far the look has come toward selected, 0 to 1.
    double selection() const;
    bool fading() const;
    QColor fill() const;
    QColor border() const;
    double radius() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    void relayout();

    bool selected_;
    bool inline_;
    bool unavailable_;
    EasedValue* look_;
    QGraphicsOpacityEffect* fade_;
    QWidget* ring_ = nullptr;
    QList<ThemeText*> lines_;
};

} // namespace tarnwick
