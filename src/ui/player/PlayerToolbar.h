#pragma once

#include "media/formats/Frame.h"
#include "ui/menus/ThemedPicker.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace tarnwick {

class CompareMenu;
class PlayerView;
class SegmentedChoice;
class SequencePlayer;
class ThemeSlider;
class ThemeText;
class WindowLights;

// The player window's top row: the window's buttons, the sequence's name,
// the decoded frame's size and OpenEXR compression, a drag area, the layer
// picker, the channel segments, exposure and gamma with their values, the
// display transform, the A/B menu, Fit and 1:1, and the HUD and histogram
// switches. Every control writes the player or the view and follows them.
//
// Contract: the size, compression and layer picker show only while the
// frame at the playhead is decoded (the picker only for an OpenEXR frame
// of more than one layer); a double click on the exposure's value sets 0,
// on the gamma's 1. A row too narrow for everything leaves out, in this
// order, the compression, the size, gamma, exposure, the transform
// picker and the channel segments, so the switches at its end are never
// cut. Main thread.
class PlayerToolbar : public QWidget {
    Q_OBJECT
public:
    struct WindowActions {
        std::function<void()> close;
        std::function<void()> minimize;
        std::function<void()> zoom;
    };

    static constexpr double kExposureLimit = 10;
    static constexpr double kGammaLower = 0.2;
    static constexpr double kGammaUpper = 4;

    PlayerToolbar(PlayerView& view, WindowActions actions, QWidget* parent = nullptr);

    // The layers of an OpenEXR frame of more than one layer, in the file's
    // order, the plain layer titled "RGBA"; none for any other frame.
    static QList<ThemedPicker::Option> layerChoices(const Frame& frame);
    // "1920×1080".
    static QString sizeText(const Frame& frame);
    // "ZIP · native", empty without OpenEXR.
    static QString exrText(const Frame& frame);
    // "+0.0", "-3.0"; "1.00".
    static QString exposureText(double exposure);
    static QString gammaText(double gamma);

    WindowLights& lights() const { return *lights_; }
    const ThemeText& title() const { return *title_; }
    const ThemeText& sizeLabel() const { return *size_; }
    const ThemeText& exrLabel() const { return *exr_; }
    ThemedPicker& layerPicker() const { return *layer_; }
    SegmentedChoice& channels() const { return *channels_; }
    ThemeSlider& exposureSlider() const { return *exposure_; }
    ThemeText& exposureValue() const { return *exposureValue_; }
    ThemeSlider& gammaSlider() const { return *gamma_; }
    ThemeText& gammaValue() const { return *gammaValue_; }
    ThemedPicker& transformPicker() const { return *transform_; }
    CompareMenu& compareMenu() const { return *compare_; }
    QToolButton& fitButton() const { return *fit_; }
    QToolButton& actualSizeButton() const { return *actualSize_; }
    QToolButton& hudButton() const { return *hud_; }
    QToolButton& histogramButton() const { return *histogram_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* exposureControl();
    QWidget* gammaControl();
    // Shows what the frame asks for, then leaves out what does not fit.
    void fitRow();
    void refreshFrame();
    void refreshSettings();

    PlayerView& view_;
    SequencePlayer& player_;
    WindowLights* lights_;
    ThemeText* title_;
    ThemeText* size_;
    ThemeText* exr_;
    ThemedPicker* layer_;
    SegmentedChoice* channels_;
    ThemeSlider* exposure_ = nullptr;
    ThemeText* exposureValue_ = nullptr;
    ThemeSlider* gamma_ = nullptr;
    ThemeText* gammaValue_ = nullptr;
    ThemedPicker* transform_;
    CompareMenu* compare_;
    QToolButton* fit_;
    QToolButton* actualSize_;
    QToolButton* hud_;
    QToolButton* histogram_;
    // What a short row leaves out first, and whether each is wanted now.
    QList<QWidget*> droppable_;
};

} // namespace tarnwick
