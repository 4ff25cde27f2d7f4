#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace tarnwick {

// A borderless button showing one symbol in an ink asked at each paint,
// the symbol filling the button's square of `size` + 4 points, or centred
// at `size` in a frame of its own, all of which takes clicks; disabled,
// drawn at 40 % unless told otherwise. Main thread.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kDefaultSize = 14;

    SymbolButton(QString symbol, std::function<QColor()> ink, QWidget* parent = nullptr);
    SymbolButton(QString symbol, double size, std::function<QColor()> ink, QWidget* parent = nullptr);
    void setSymbol(QString symbol, std::function<QColor()> ink);
    const QString& symbol() const { return symbol_; }
    QColor ink() const { return ink_(); }
    // The tool tip and the accessible name; callers localise.
    void setHelp(const QString& help);
    void setFrame(QSize frame);
    void setDisabledOpacity(double opacity);
    double disabledOpacity() const { return disabledOpacity_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double size_;
    std::function<QColor()> ink_;
    std::optional<QSize> frame_;
    double disabledOpacity_ = 0.4;
};

} // namespace tarnwick
