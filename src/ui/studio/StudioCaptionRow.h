#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>

namespace tarnwick {

class PlainTextButton;
class SymbolButton;

// The text of one caption line: a frameless plain field in the content
// font 12 that grows to as many lines as its text needs; a cut line is
// dimmed and struck through. Main thread.
class StudioCaptionField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit StudioCaptionField(QWidget* parent = nullptr);

    // Shows `text` unless it is already there, so typing keeps its place.
    void present(const QString& text, bool cut);
    bool struckOut() const { return struckOut_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void fitHeight();

    bool struckOut_ = false;
};

// One line of the studio's captions card, aligned on its text's first
// line, 8 apart: its start as a clock text (content 11, orange while the
// playhead is in the line, else dim; help "Go to this line"), its text
// and its cut button ("scissors", help "Cut this part out of the video";
// cut: "arrow.uturn.backward.circle" in orange, help "Put this part
// back"). The row only shows; its owner answers its three signals.
// Main thread.
class StudioCaptionRow : public QWidget {
    Q_OBJECT
public:
    explicit StudioCaptionRow(QWidget* parent = nullptr);

    // Fills the row from the line and its two states.
    void fill(double start, const QString& text, bool current, bool cut);
    bool current() const { return current_; }
    bool cut() const { return cut_; }
    PlainTextButton& timeButton() const { return *time_; }
    StudioCaptionField& field() const { return *field_; }
    SymbolButton& cutButton() const { return *cutButton_; }

Q_SIGNALS:
    void goTo();
    void edited(const QString& text);
    void toggleCut();

private:
    bool current_ = false;
    bool cut_ = false;
    bool filled_ = false;
    PlainTextButton* time_;
    StudioCaptionField* field_;
    SymbolButton* cutButton_;
};

} // namespace tarnwick
