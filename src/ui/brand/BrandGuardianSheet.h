#pragma once

#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandGuideCard.h"
#include "ui/brand/BrandPreviewLayer.h"
#include "ui/deck/DeckHead.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class BrandCheckButtons;
class BrandDropZones;
class BrandFooter;
class BrandGuideHeader;
class BrandLayoutsBox;
class BrandResultsView;
class PillSwitch;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;
class ToolTargetWatch;

// The brand guardian over one BrandGuardianState: in a tool tab (the tab
// header with the status word, the page reporting its width) or as the
// window's sheet (940 × 700 on the base colour, the column scrolling,
// padded 20).
//
// Contract:
// - The column: the active guide's header, the notice line (warning colour, only with a notice), the
//   page switch ("Review" or "Review · N findings", "Brand guide") and the
//   page: the review page (the layouts box with the check buttons while
//   there are no reports, else the results) or the guide card, 520 high.
//   The footer lies under the column (over the tab's bottom in a tab).
// - The layouts the state checks without being given files are the tool
//   tab's sources, or the active pane's selected files, without what their
//   listing shows as folders; an entry no listing shows (deleted since)
//   stays.
// - The first showing runs the state's first appearance (the guide page
//   and its editor without a saved guide, then the model's probe and the
//   check of the layouts). In a tool tab the tab is busy while a run goes
//   on.
// - With a page maker, a preview asked for covers the sheet with that
//   page (its content hidden instead in a glass tool tab) until closed.
// - Files dragged over the whole sheet show the drop zones; a drop goes to
//   the state's handleDrop.
// Main thread; the state of the application outlives it.
class BrandGuardianSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 940;
    static constexpr int kHeight = 700;
    static constexpr int kGuidePageHeight = 520;

    BrandGuardianSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    ~BrandGuardianSheet() override;

    // The layout files of the current selection, folders left out.
    static QList<QUrl> layoutsOf(const AppState& app, const ToolTab* tool);
    // The tool tab header's status word and its colour.
    static DeckHead headOf(const BrandGuardianState& state);

    BrandGuardianState& state() const { return *state_; }
    bool inTab() const { return tool_ != nullptr; }
    // The tab's page; none as a sheet.
    ToolDeckScaffold* scaffold() const { return scaffold_; }
    // The sheet's scrolling column; none in a tab.
    QScrollArea* scrollArea() const { return scroll_; }
    QVBoxLayout& column() const { return *column_; }
    // The active guide's card atop the column.
    BrandGuideHeader& guideHeader() const { return *header_; }
    ThemeText& noticeLine() const { return *notice_; }
    PillSwitch& pageSwitch() const { return *pageSwitch_; }
    QWidget& reviewPage() const { return *reviewPage_; }
    BrandLayoutsBox& layoutsBox() const { return *layoutsBox_; }
    BrandCheckButtons& checkButtons() const { return *checkButtons_; }
    BrandResultsView& results() const { return *results_; }
    BrandFooter& footer() const { return *footer_; }
    // The guide card, the "Brand guide" page.
    BrandGuideCard& guidePage() const { return *guidePage_; }
    BrandPreviewLayer& previewLayer() const { return *previewLayer_; }
    BrandDropZones& dropZones() const { return *dropZones_; }
    // What lies under the preview: hidden (opacity 0) in a glass tab.
    QWidget& content() const { return *content_; }
    double contentOpacity() const;

    // What a report's preview shows (the brand preview page unless set
    // otherwise); without one a preview is not offered.
    void setPreviewPageMaker(BrandPreviewLayer::MakePage make);
    bool offersPreview() const { return static_cast<bool>(makePage_); }
    // Asks for the preview of `file`.
    void requestPreview(const QUrl& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BrandGuardianState::Host host();
    QWidget* buildColumn();
    void follow();
    void followPreview();
    void relayout();

    AppState& app_;
    QPointer<ToolTab> tool_;
    std::unique_ptr<BrandGuardianState> state_;
    ToolTabJob* tabJob_;
    ToolDeckScaffold* scaffold_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QGraphicsOpacityEffect* contentEffect_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QVBoxLayout* reviewColumn_ = nullptr;
    BrandGuideHeader* header_ = nullptr;
    ThemeText* notice_ = nullptr;
    PillSwitch* pageSwitch_ = nullptr;
    QWidget* reviewPage_ = nullptr;
    BrandLayoutsBox* layoutsBox_ = nullptr;
    BrandCheckButtons* checkButtons_ = nullptr;
    BrandResultsView* results_ = nullptr;
    BrandFooter* footer_ = nullptr;
    ToolTargetWatch* selection_ = nullptr;
    BrandGuideCard* guidePage_ = nullptr;
    BrandPreviewLayer* previewLayer_ = nullptr;
    BrandDropZones* dropZones_ = nullptr;
    BrandPreviewLayer::MakePage makePage_;
};

} // namespace tarnwick
