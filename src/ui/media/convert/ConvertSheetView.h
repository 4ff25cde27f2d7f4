#pragma once

#include "media/convert/ConversionJob.h"
#include "media/convert/ConvertHost.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/MediaTools.h"
#include "ui/media/convert/ConvertColumnParts.h"
#include "ui/media/convert/ConvertContentColumn.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace tarnwick {

class AppState;
class ConvertFileFacts;
class ConvertFooter;
class ConvertSheetModel;
class Defaults;
class TabModel;
class ToolDeckScaffold;
class ToolTab;

// The convert tool as the window's sheet or a tool tab's page: the content
// column scrolling above the footer, over one ConvertSheetModel.
//
// Contract:
// - In a tool tab (the host has a tool): the column in the tool deck's
//   scaffold, the footer over its bottom edge. As a sheet: 620 wide on the
//   base colour, the column padded 20 in a scroll area at most 640 tall
//   (it scrolls beyond), the footer under it.
// - On first showing the model prepares itself; in a tool tab its Stop
//   stops the job. Only in a tool tab is a newer selection of the pane the
//   tool came from offered (`offerTab`, asked again at each refresh and
//   when `watchOffer` calls back); taking it replaces the tool's sources.
// - The secondary button cancels the job first, always; then, in a sheet
//   and not running, it closes the sheet (the host's dismiss).
// Main thread.
class ConvertSheetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 620;
    static constexpr int kSheetScrollHeight = 640;
    static constexpr int kSheetPadding = 20;

    struct Setup {
        ConvertHost host;
        ConversionJob::Engines engines = ConversionJob::Engines::standard();
        QStringList toolFolders = MediaConvert::toolFolders();
        Defaults* defaults = nullptr;
        // The tab of the pane the tool came from, whose selection is offered.
        std::function<TabModel*()> offerTab;
    };

    ConvertSheetView(Setup setup, ConvertColumnParts parts, QWidget* parent = nullptr);
    ~ConvertSheetView() override;

    // The program's view over the state's panes: as a sheet without a tool,
    // else in the tool's tab.
    static ConvertSheetView* make(AppState& app, ToolTab* tool,
                                  ConvertColumnParts parts = ConvertColumnParts::standard());

    ConvertSheetModel& model() const { return *model_; }
    ConvertContentColumn& column() const { return *column_; }
    ConvertFooter& footer() const { return *footer_; }
    bool inToolTab() const { return scaffold_ != nullptr; }
    // The scroll area of either shape.
    QScrollArea& scrollArea() const;
    ConvertViewState& state() { return state_; }

    void cancelOrClose();
    // Asks every area again (a selection in the pane changed).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ConvertSheetModel* model_;
    ConvertFileFacts* facts_;
    ConvertViewState state_;
    QPointer<ToolTab> tool_;
    std::function<void()> dismiss_;
    ConvertContentColumn* column_ = nullptr;
    ConvertFooter* footer_ = nullptr;
    ToolDeckScaffold* scaffold_ = nullptr;
    QScrollArea* sheetScroll_ = nullptr;
};

} // namespace tarnwick
