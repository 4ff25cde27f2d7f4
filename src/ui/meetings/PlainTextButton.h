#pragma once

#include "ui/kit/ThemeText.h"

#include <QAbstractButton>

namespace tarnwick {

// A button that is only its text, in a ThemeText of the given style, with
// `margins` around it; the whole rectangle takes clicks. A wrapping style
// gives the button the text's height for its width. Main thread.
class PlainTextButton : public QAbstractButton {
    Q_OBJECT
public:
    PlainTextButton(ThemeText::Style style, const QString& text, QMargins margins = {}, QWidget* parent = nullptr);

    ThemeText& label() const { return *label_; }
    void setLabel(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* label_;
};

} // namespace tarnwick
