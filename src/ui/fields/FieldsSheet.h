#pragma once

#include <QWidget>

#include <memory>

namespace tarnwick {

class AppState;
class FieldsSheetForm;
class FieldsSheetModel;
class FieldsToolPage;
class Motion;
class ToolTab;

// The custom fields editor: its model and the form of the place that shows
// it, the sheet over the window (no tool) or the page of a tool tab. Each
// time it comes on screen the model loads what applies again; the model's
// close request and Cancel run the `SheetDismissKey` action that reaches
// it. Main thread; the state outlives the editor.
class FieldsSheet : public QWidget {
    Q_OBJECT
public:
    // `motion` (the desktop's when none) is the tool page's.
    FieldsSheet(AppState& app, ToolTab* tool, Motion* motion = nullptr, QWidget* parent = nullptr);
    ~FieldsSheet() override;

    FieldsSheetModel& model() const { return *model_; }
    // Exactly one of them.
    FieldsSheetForm* form() const { return form_; }
    FieldsToolPage* page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dismiss();

    std::unique_ptr<FieldsSheetModel> model_;
    FieldsSheetForm* form_ = nullptr;
    FieldsToolPage* page_ = nullptr;
};

} // namespace tarnwick
