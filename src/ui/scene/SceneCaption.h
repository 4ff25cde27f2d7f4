#pragma once

#include <QWidget>

namespace tarnwick {

class ThemeText;

// The scene preview's caption: its words on a plate of the elevated colour
// with the theme's corner radius, so they read over whatever the scene
// shows behind them (a model the colour of the text included).
//
// Contract:
// - The plate is opaque: the text's contrast is the text colour's against
//   the plate's, whatever lies under it.
// - The words wrap onto at most two lines; a caption longer than that ends
//   after its last whole word that fits, with "…" (TextCut::atWordEnd).
// - As wide as the words on one line with the padding, never wider than
//   the width it is given; its height follows its width. Empty, it hides.
// Main thread.
class SceneCaption : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 2;

    explicit SceneCaption(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // The words as drawn at the present width.
    QString shownText() const;
    ThemeText& label() const { return *label_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* label_;
};

} // namespace tarnwick
