#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tarnwick {

class GlyphImage;
class ThemeText;
class ToolProgressBar;
class UpscaleSheetState;

// The upscale tool's status line, the first that applies: the warning that
// the chosen mode's network is missing (also while a run goes on), the run's
// bar and "Upscaling <file>…" while it runs, nothing before the first
// result, else the summary: "<n> upscaled in <s> s" (whole seconds, halves
// away from zero) in the accent and "<n> failed" in the danger colour, each
// only when it counts something.
//
// Contract: shows the sheet as it is at each follow; the bar and the file
// name also at each progress. Main thread.
class UpscaleStatusLine : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, missingModel, running, summary };

    explicit UpscaleStatusLine(const UpscaleSheetState& sheet, QWidget* parent = nullptr);

    Shown shown() const { return shown_; }
    ThemeText& warning() const { return *warning_; }
    ToolProgressBar& overall() const { return *overall_; }
    ThemeText& current() const { return *current_; }
    QWidget& upscaledLabel() const { return *upscaledRow_; }
    ThemeText& upscaled() const { return *upscaled_; }
    QWidget& failedLabel() const { return *failedRow_; }
    ThemeText& failed() const { return *failed_; }

    // A symbol before a text of content 12 in one ink, in a row of its own;
    // `text` is the text's view.
    static QWidget* symbolLine(const QString& symbol, std::function<QColor()> ink, ThemeText*& text);
    // The missing-network warning's row: its triangle and the upscaler's
    // sentence in the warning ink.
    static QWidget* missingModelLine(ThemeText*& text);

    // "<count> upscaled in <seconds> s", the seconds rounded to whole
    // ones, halves away from zero.
    static QString upscaledText(qsizetype count, double seconds);

    void follow();
    void progressed();

private:
    const UpscaleSheetState& sheet_;
    Shown shown_ = Shown::nothing;
    QWidget* warningRow_;
    ThemeText* warning_;
    QWidget* running_;
    ToolProgressBar* overall_;
    ThemeText* current_;
    QWidget* summary_;
    QWidget* upscaledRow_;
    ThemeText* upscaled_;
    QWidget* failedRow_;
    ThemeText* failed_;
};

} // namespace tarnwick
