#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace tarnwick {

class ThemeSlider;
class ThemeText;

// One adjustment of the adjust panel: its title (dim while the value is
// exactly neutral, a double-click on it restores neutral, outside the range
// too), the value printed by a printf format in the C locale ("%+.2f EV"),
// and a continuous theme slider over the range that writes on every move.
// It keeps no value of its own; `refresh` shows the bound value again after
// a change made elsewhere. Main thread.
class EditSlider : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<double()> get;
        std::function<void(double)> set;
    };

    EditSlider(const QString& title, Binding value, double lower, double upper, const QString& format,
               double neutral, QWidget* parent = nullptr);

    void refresh();

    ThemeText* titleLabel() const { return title_; }
    ThemeText* valueLabel() const { return value_; }
    ThemeSlider* slider() const { return slider_; }
    // Whether the value is exactly neutral (a NaN never is).
    bool atNeutral() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Binding binding_;
    QString format_;
    double neutral_;
    ThemeText* title_;
    ThemeText* value_;
    ThemeSlider* slider_;
};

} // namespace tarnwick
