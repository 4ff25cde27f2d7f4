#pragma once

#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

#include <vector>

namespace tarnwick {

// The histogram box over the player's picture, 220 × 90: the red, green
// and blue counts as bars standing on the bottom edge, each channel at
// 55 % so overlaps mix, on the HUD's black box. It takes no mouse input.
// Main thread.
class HistogramPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 90;
    static constexpr int kInset = 6;
    static constexpr double kOpacity = 0.55;

    explicit HistogramPanel(QWidget* parent = nullptr);

    void setHistogram(std::vector<std::vector<int>> histogram);
    const std::vector<std::vector<int>>& histogram() const { return histogram_; }

    // One path per channel (at most three) in an area of `size`: bin i of B
    // bins a bar W / B wide at x = i × W / B, its height the count over the
    // largest count of all (at least 1) times H. No lists, no paths.
    static std::vector<QPainterPath> paths(const std::vector<std::vector<int>>& histogram, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::vector<int>> histogram_;
};

} // namespace tarnwick
