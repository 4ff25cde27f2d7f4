#pragma once

#include "ui/media/convert/ConvertColumnParts.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace tarnwick {

class ToolProgressBar;
class ConvertSheetModel;
class DeckFooter;
class DeckMainButton;
class SheetButton;
class ThemeText;

// The bar under the convert view: what it is about to do, does or did on
// the left, and on the right the secondary button and Convert.
//
// Contract:
// - Left, exactly one of: while running, the run's progress (orange, at
//   most 260 wide) over "Converting <name>…"; idle (no outputs, no
//   failures), "03 FILES / READY"; else the run's result (`runStatus`).
// - The secondary button is there in a sheet, and in a tool tab only while
//   running: "Stop" (danger) while running, "Close" once the run made
//   something, else "Cancel"; it runs `cancelOrClose`.
// - Convert ("Make PDF" for pictures into one PDF) is disabled while
//   running, without files to convert or with a destination problem; Return
//   presses it while its tool is in front. It runs `convert`.
// Main thread.
class ConvertFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProgressWidth = 260;

    ConvertFooter(ConvertSheetModel& model, bool inToolTab, ConvertColumnParts::Part runStatus,
                  std::function<void()> cancelOrClose, std::function<void()> convert, QWidget* parent = nullptr);

    void refresh();

    ThemeText& idleText() const { return *idle_; }
    QWidget& progress() const { return *progress_; }
    ToolProgressBar& progressBar() const { return *bar_; }
    ThemeText& convertingText() const { return *converting_; }
    QWidget* runStatus() const { return runStatus_; }
    SheetButton& secondaryButton() const { return *secondary_; }
    DeckMainButton& convertButton() const { return *convert_; }
    DeckFooter& bar() const { return *footer_; }

private:
    ConvertSheetModel& model_;
    bool inToolTab_;
    ThemeText* idle_;
    QWidget* progress_;
    ToolProgressBar* bar_;
    ThemeText* converting_;
    QPointer<QWidget> runStatus_;
    SheetButton* secondary_;
    DeckMainButton* convert_;
    DeckFooter* footer_;
};

} // namespace tarnwick
