#pragma once

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLineEdit;

namespace tarnwick {

class FontLibrary;
class FontManagerState;
class MenuModel;
class SegmentedChoice;
class StripText;
class SymbolButton;
class ThemeSlider;
class ThemeText;
class ThemedMenuButton;
class ToolbarIconButton;
class WindowBars;

// The font manager's toolbar, two rows on the chrome colour. The first: the
// mode picker (list, grid, "Compare" with the number of starred styles),
// the light, alignment and glyph toggles (the last two off in compare
// mode, keeping their values), the size slider of the current mode with
// its "px" label and the reset, the library's last activation failure and
// the close button. The second: the search field with its clear button,
// and the sample-text field with its menu of ready-made texts.
//
// Contract:
// - Where the first row has no room for the size controls at their least
//   and the failure at its widest (the middle column narrows beside the
//   sidebar and information column), both move under it, the failure
//   wrapped to the toolbar's width, so no control is squeezed below its
//   size or cut; its least width is that of the first row without them.
// - It keeps nothing: every control shows the state and the library as
//   they are and writes them back (the state's setters, the library's
//   setPreviewText on each edit).
// - A search focus request of the bars (a change after the toolbar was
//   made) focuses the search field through delayedFocus.
// - Close sets the bars' showFontManager to false.
// Main thread.
class FontToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliderLeast = 120;
    static constexpr int kSliderMost = 260;
    static constexpr int kSizeLabelWidth = 52;
    static constexpr int kErrorWidth = 420;
    static constexpr int kErrorLines = 3;
    static constexpr int kSearchWidth = 300;
    static constexpr int kPadX = 12;
    static constexpr int kPadY = 8;
    static constexpr int kRowGap = 8;
    static constexpr int kFirstRowGap = 12;

    FontToolbar(FontManagerState& state, WindowBars& bars, QWidget* parent = nullptr);

    // The five ready-made sample texts.
    static void sampleTextMenu(MenuModel& menu, FontLibrary& library);
    // The mode picker's third title: "Compare", or "Compare 3".
    static QString compareTitle(qsizetype starred);

    SegmentedChoice& modePicker() const { return *modes_; }
    ToolbarIconButton& lightToggle() const { return *light_; }
    ToolbarIconButton& alignToggle() const { return *align_; }
    ToolbarIconButton& glyphsToggle() const { return *glyphs_; }
    ThemeSlider& slider() const { return *slider_; }
    StripText& sizeLabel() const { return *sizeLabel_; }
    ToolbarIconButton& resetButton() const { return *reset_; }
    ThemeText& errorText() const { return *error_; }
    ToolbarIconButton& closeButton() const { return *close_; }
    QLineEdit& searchField() const { return *search_; }
    SymbolButton& clearButton() const { return *clear_; }
    QLineEdit& sampleField() const { return *sample_; }
    ThemedMenuButton& samplesButton() const { return *samples_; }
    // Whether the size controls share the first row (wide enough) or sit
    // on a row of their own under it.
    bool sizeOnFirstRow() const;

    // Narrow enough for the first row without the size controls.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeFirstRow();
    QWidget* makeSecondRow();
    static constexpr int kSizeSlot = 2;
    static constexpr int kBeforeClose = 8 + kFirstRowGap;
    // A line edit's own margins around its text.
    static constexpr int kFieldSlack = 8;

    int firstRowNeed(bool withSize) const;
    void placeSizeGroup();
    void showErrorText();
    void showMode();
    void fitSizeLabel();
    void fitSearchPrompt();
    void showSize();
    void showLook();
    void showError();
    void showQuery();
    void showSample();
    void showStarred();

    FontManagerState& state_;
    WindowBars& bars_;
    SegmentedChoice* modes_ = nullptr;
    ToolbarIconButton* light_ = nullptr;
    ToolbarIconButton* align_ = nullptr;
    ToolbarIconButton* glyphs_ = nullptr;
    QHBoxLayout* firstLine_ = nullptr;
    QHBoxLayout* look_ = nullptr;
    QWidget* sizeGroup_ = nullptr;
    QWidget* sizeRow_ = nullptr;
    QWidget* secondRow_ = nullptr;
    int errorWidth_ = kErrorWidth;
    ThemeSlider* slider_ = nullptr;
    StripText* sizeLabel_ = nullptr;
    ToolbarIconButton* reset_ = nullptr;
    ThemeText* error_ = nullptr;
    ToolbarIconButton* close_ = nullptr;
    QLineEdit* search_ = nullptr;
    SymbolButton* clear_ = nullptr;
    QLineEdit* sample_ = nullptr;
    ThemedMenuButton* samples_ = nullptr;
};

} // namespace tarnwick
