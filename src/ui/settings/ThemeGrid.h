#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class ThemeCard;
class ThemeStore;

// The settings window's grid of themes: the built-in themes in the store's
// order (an edited one in its place, with its edits), then the user's own
// in their stored order, one ThemeCard each, in as many columns of at
// least 150 points as fit with 8 points between them (never fewer than
// one), the cards sharing the width of a row equally, 8 points between
// rows. It follows the store's lists. Main thread.
class ThemeGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumColumn = 150;
    static constexpr int kSpacing = 8;

    explicit ThemeGrid(ThemeStore& store, QWidget* parent = nullptr);

    static int columnCount(int width);
    const QList<ThemeCard*>& cards() const { return cards_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    int rowHeight() const;

    ThemeStore& store_;
    QList<ThemeCard*> cards_;
};

} // namespace tarnwick
