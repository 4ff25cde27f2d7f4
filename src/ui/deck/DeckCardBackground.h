#pragma once

#include <QColor>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// The surface of every deck card: a rounded rectangle of radius 14
// (compact) or 18 (Theme::radius), its content padded 14 or 20 on every
// side when `padded`, stretched to the full width.
//
// Contract:
// - Fill: `fill` when given, on glass themes too; otherwise the glass card
//   colour when the theme has the glass look and the card lies on glass
//   (OnGlassKey), else the theme's elevated colour.
// - Outline: a 1-point border in the theme's stroke colour inside the
//   edge, when `outline` is on and the appearance is light; none in dark.
// - The compact flag and the colours are read again whenever they change.
// The content goes into body(). Main thread.
class DeckCardBackground : public QWidget {
    Q_OBJECT
public:
    struct Look {
        std::function<QColor()> fill = {};
        bool outline = false;
        bool padded = true;
    };

    static double padding(bool compact) { return compact ? 14 : 20; }
    static double designRadius(bool compact) { return compact ? 14 : 18; }

    explicit DeckCardBackground(Look look, QWidget* parent = nullptr);

    QVBoxLayout& body() const { return *body_; }
    bool compact() const;
    // The corner radius after the theme's mapping.
    double radius() const;
    QColor fillColor() const;
    std::optional<QColor> border() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Lets a card change its own spacing along with the padding.
    virtual void relayout();

private:
    Look look_;
    QVBoxLayout* body_;
};

// The card background of DeckCard: no fill of its own, padded.
DeckCardBackground::Look deckCardBackground(bool outline);

} // namespace tarnwick
