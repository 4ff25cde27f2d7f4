#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace tarnwick {

class PhotoEditorController;
class SheetLabelButton;
class ThemeText;

// The Add group's content: "Image…", "Text", "Rectangle" and "Ellipse" in
// a wrapping row, then the hint that pictures can be dropped on the
// picture. "Image…" runs `chooseImages`; the others add their layer at
// the canvas centre (PhotoLayerActions). Main thread; the controller
// outlives the content.
class AddLayersContent : public QWidget {
    Q_OBJECT
public:
    AddLayersContent(PhotoEditorController& editor, std::function<void()> chooseImages, QWidget* parent = nullptr);

    // In the order above.
    const QList<SheetLabelButton*>& buttons() const { return buttons_; }
    ThemeText& hint() const { return *hint_; }

private:
    QList<SheetLabelButton*> buttons_;
    ThemeText* hint_;
};

} // namespace tarnwick
