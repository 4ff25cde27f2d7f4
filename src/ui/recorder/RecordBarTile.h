#pragma once

#include <QAbstractButton>
#include <QString>

namespace tarnwick {

// One button of the record bar: a symbol over its title. A mode tile
// (64 × 52) is filled with the tools' orange while its mode is chosen; an
// option tile (56 × 52) is tinted orange while its option is on and shows
// the option's on or off symbol. Corners by the theme's style (10, 4, 6).
// The button's checked state is what it shows; the bar sets it. Main thread.
class RecordBarTile : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { mode, option };

    RecordBarTile(Kind kind, const QString& title, QString symbolOn, QString symbolOff, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // The symbol drawn now.
    const QString& symbol() const { return isChecked() ? symbolOn_ : symbolOff_; }
    // The ink of its symbol and title, and its fill, as drawn now.
    QColor ink() const;
    QColor fill() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QString symbolOn_;
    QString symbolOff_;
};

} // namespace tarnwick
