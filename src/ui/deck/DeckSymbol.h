#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace tarnwick {

// One named symbol drawn `size` points square in a colour asked at every
// paint, for the rows and cards of the deck. Takes no clicks. Main thread.
class DeckSymbol : public QWidget {
    Q_OBJECT
public:
    DeckSymbol(QString symbol, double size, std::function<QColor()> ink, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QColor ink() const { return ink_(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double size_;
    std::function<QColor()> ink_;
};

} // namespace tarnwick
