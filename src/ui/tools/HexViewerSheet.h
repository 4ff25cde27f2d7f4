#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace tarnwick {

class AppState;
class HexViewerModel;
class SheetTextField;
class ThemeText;
class ToolTab;

// The hex viewer's dump: the page's lines in the fixed font, offsets dim,
// bytes in the text colour, characters in the accent, on a rounded card of
// the elevated colour with a hairline. Read-only; its text can be
// selected and copied. It tells its width whenever that changes.
class HexDumpView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HexDumpView(QWidget* parent = nullptr);

Q_SIGNALS:
    void widthChanged(double width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// One file shown as a read-only hex dump, a page of 4096 bytes at a time
// (HexViewerModel): a 720-wide sheet with its title and a 400-high dump
// (no tool), or the body of a tool tab whose dump takes the height left
// (at least 200).
//
// Contract:
// - On its first appearance the model opens the tool's sources.
// - The header names the file and its size ("1 KB · 1000 bytes"); the
//   controls hold the offset field with Go and the two page buttons, and
//   the find field with Next; they stand in one row where it fits, else in
//   two. Return in a field runs its action; Next is disabled while the
//   query is empty or a search runs, the page buttons where there is no
//   page that way.
// - The dump's lines hold 48, 32 or 16 bytes by its width (digitWidth per
//   character and the model's margin); the hex column keeps its full width
//   so a short last line's characters stay aligned. Lines wider than the
//   dump (16 bytes in a narrow one) scroll sideways instead of being cut.
// - The footer shows the model's message and "Close" (also Escape), which
//   runs the dismiss action. Main thread.
class HexViewerSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 720;
    static constexpr int kSheetDumpHeight = 400;
    static constexpr int kLeastDumpHeight = 200;

    HexViewerSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    ~HexViewerSheet() override;

    // The width of "0" in the 11-point fixed font, measured once.
    static double digitWidth();
    static QFont dumpFont();

    HexViewerModel& model() const { return *model_; }
    ThemeText* title() const { return title_; }
    ThemeText& fileName() const { return *fileName_; }
    ThemeText& sizeLabel() const { return *sizeLabel_; }
    QLineEdit& offsetField() const;
    QLineEdit& findField() const;
    QAbstractButton& goButton() const { return *go_; }
    QAbstractButton& previousButton() const { return *previous_; }
    QAbstractButton& nextPageButton() const { return *nextPage_; }
    QAbstractButton& findButton() const { return *find_; }
    QAbstractButton& closeButton() const { return *close_; }
    HexDumpView& dump() const { return *dump_; }
    ThemeText& message() const { return *message_; }
    double dumpWidth() const { return dumpWidth_; }
    int bytesPerLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void showLines();
    void dismiss();

    AppState& app_;
    QPointer<ToolTab> tool_;
    HexViewerModel* model_;
    ThemeText* title_ = nullptr;
    ThemeText* fileName_;
    ThemeText* sizeLabel_;
    SheetTextField* offset_;
    QAbstractButton* go_;
    QAbstractButton* previous_;
    QAbstractButton* nextPage_;
    SheetTextField* query_;
    QAbstractButton* find_;
    HexDumpView* dump_;
    ThemeText* message_;
    QAbstractButton* close_;
    double dumpWidth_ = 0;
    // What the dump shows now, so an unchanged page is not set again.
    struct Shown {
        qint64 offset = -1;
        QByteArray page;
        int perLine = 0;
        bool operator==(const Shown&) const = default;
    } shown_;
};

} // namespace tarnwick
