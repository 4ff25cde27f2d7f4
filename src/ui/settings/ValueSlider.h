#pragma once

#include "ui/kit/ThemeSlider.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class ThemeText;

// A settings slider with its value beside it: a 200-point ThemeSlider
// without marks or tint and, 8 points right, a label of `labelWidth`
// aligned to its trailing edge (content font 11, theme tracking, dim).
//
// Contract: the binding is the slider's; the label shows `labelText()`
// after every write through the slider, during a drag too, and on
// `refresh`. `dragEnded` runs when a press or drag of the slider ends.
// Main thread.
class ValueSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliderWidth = 200;
    static constexpr int kSpacing = 8;

    ValueSlider(ThemeSlider::Binding value, double lower, double upper, std::optional<double> step,
                std::function<QString()> labelText, std::function<void()> dragEnded, int labelWidth = 44,
                QWidget* parent = nullptr);

    ThemeSlider& slider() const { return *slider_; }
    const ThemeText& label() const { return *label_; }
    // Shows the label anew, after the value changed elsewhere.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    ThemeSlider* slider_;
    ThemeText* label_;
    std::function<QString()> labelText_;
};

} // namespace tarnwick
