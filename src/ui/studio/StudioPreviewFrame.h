#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarnwick {

// Holds the studio's preview at the proportion of the exported picture:
// as wide as the card allows, at most `mostHeight` high, centred, its
// corners rounded by the theme's radius for 6. The proportion is asked
// again at every layout. Main thread.
class StudioPreviewFrame : public QWidget {
    Q_OBJECT
public:
    StudioPreviewFrame(QWidget* content, std::function<double()> aspect, int mostHeight, QWidget* parent = nullptr);

    // The content's place for a frame of `size`: the largest rectangle of
    // the proportion that fits, centred.
    QRect contentRect(QSize size) const;
    // Lays the content out again after the proportion changed.
    void refit();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> content_;
    std::function<double()> aspect_;
    int mostHeight_;
};

} // namespace tarnwick
