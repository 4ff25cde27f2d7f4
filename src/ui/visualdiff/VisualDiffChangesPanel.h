#pragma once

#include "search/visual/VisualDiffRuns.h"

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class ThemeText;

// The "WHAT CHANGED" card beside the pictures: on the elevated card
// colour, padded 10, the caption, and once there is a result the verdict
// (13 medium: "12.3% of pixels differ" in the text colour, or "Identical"
// in the accent) over a scrolled list of the result's describe() lines,
// each with its symbol and wrapped as far as it needs. Main thread; the
// state outlives the panel.
class VisualDiffChangesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 10;

    explicit VisualDiffChangesPanel(VisualDiff::SheetState& state, QWidget* parent = nullptr);

    ThemeText& verdict() const { return *verdict_; }
    // The lines shown, in order, with their symbols.
    QList<std::pair<QString, QString>> shownLines() const { return shown_; }

    // A result differs when any pixel, a side or a text differs (the
    // background flag and the regions aside).
    static bool differs(const VisualDiff::ImageResult& result);
    static QString verdictText(const VisualDiff::ImageResult& result);
    // The symbol of a describe() line, by its words: added, removed, any
    // line with "moved", changed, background, size; else the region one.
    static QString symbol(const QString& line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    VisualDiff::SheetState& state_;
    ThemeText* verdict_;
    QWidget* scroll_;
    QVBoxLayout* lines_;
    std::optional<VisualDiff::ImageResult> shownResult_;
    QList<std::pair<QString, QString>> shown_;
};

} // namespace tarnwick
