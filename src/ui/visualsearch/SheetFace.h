#pragma once

#include "ui/menus/ThemedMenuButton.h"

#include <QAbstractButton>
#include <QString>

#include <optional>

namespace tarnwick {

class DeckSymbol;
class ThemeText;

// A sheet button of the normal weight whose label is a symbol and a title
// (with `chevron`, a small chevron after it) rather than a title alone: the
// index bar's folders menu and its schedule button. The label is content
// font 11 in the text colour; the chevron 8 points in the dim colour.
// Disabled, the whole button is drawn as a sheet button is. Main thread.
class SheetFaceLabel : public QWidget {
    Q_OBJECT
public:
    SheetFaceLabel(const QString& symbol, bool chevron, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    ThemeText& title() const { return *title_; }
    DeckSymbol& symbol() const { return *symbol_; }

private:
    DeckSymbol* symbol_;
    ThemeText* title_;
};

class SheetFaceButton : public QAbstractButton {
    Q_OBJECT
public:
    SheetFaceButton(const QString& symbol, QWidget* parent = nullptr);
    SheetFaceLabel& label() const { return *label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SheetFaceLabel* label_;
};

class SheetFaceMenuButton : public ThemedMenuButton {
    Q_OBJECT
public:
    SheetFaceMenuButton(const QString& symbol, Build build, QWidget* parent = nullptr);
    SheetFaceLabel& label() const { return *label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SheetFaceLabel* label_;
};

} // namespace tarnwick
