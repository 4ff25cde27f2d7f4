#pragma once

#include <QPushButton>

#include <functional>

namespace tarnwick {

// A one-line text button for the window's strips, in the current theme's
// style: the platform's small push button in the classic and bauhaus
// styles; drawn without system chrome in the others: mono (11-point text,
// a dim rectangle), instrument (lower-case accent text in a rounded accent
// outline) and teenage (upper-case black text of the hardware face on an
// accent plate). The title is translated first, then cased.
//
// Contract: a click runs `action` once; a theme change redraws and resizes
// it in the new style at once. Main thread.
class StripButton : public QPushButton {
    Q_OBJECT
public:
    StripButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    // The text shown: the translated title, cased by the style.
    static QString label(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    bool drawsItself() const;

    QString title_;
};

} // namespace tarnwick
