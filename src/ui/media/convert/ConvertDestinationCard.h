#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tarnwick {

class ConvertSheetModel;
class Mono;
class PillSwitch;
class ThemeText;

// Where the converted files go: a card with the "DESTINATION" caption and
// a button that picks a folder, the switch of "Same folder", "Other pane"
// and "Choose…", and the path line: the destination with the home folder
// written "~" and its slashes spaced, in the dim ink, or the destination's
// problem in the danger colour. The line keeps one line and loses its
// beginning, or two in a compact form. Switching to "Choose…" without a
// folder asks for one at once. The button and the switch are locked while
// the job runs.
//
// `chooseFolder` asks for the folder (the model's chooseFolder, whose host
// shows the chooser); none runs the model's own. Main thread.
class ConvertDestinationCard : public QWidget {
    Q_OBJECT
public:
    ConvertDestinationCard(ConvertSheetModel& model, bool compact, bool narrow,
                           std::function<void()> chooseFolder = {}, QWidget* parent = nullptr);

    void setLayoutFlags(bool compact, bool narrow);
    void refresh();

    Mono& caption() const { return *caption_; }
    QAbstractButton& folderButton() const { return *folder_; }
    PillSwitch& destinationSwitch() const { return *switch_; }
    ThemeText& pathLine() const { return *path_; }
    // The path line's whole text, before it is cut to the width.
    const QString& pathText() const { return pathText_; }
    bool compact() const { return compact_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPath();

    ConvertSheetModel& model_;
    bool compact_;
    std::function<void()> chooseFolder_;
    Mono* caption_;
    QAbstractButton* folder_;
    PillSwitch* switch_;
    ThemeText* path_;
    QString pathText_;
};

} // namespace tarnwick
