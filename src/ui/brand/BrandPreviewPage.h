#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/BrandPreview.h"
#include "core/jobs/CancelFlag.h"

#include <QFutureWatcher>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarnwick {

class BrandSpotPicture;
class ThemeText;

// One checked layout the way the colour check saw it, laid over the brand
// guardian sheet: "Review" back to the sheet (Escape too), the title, then
// "Reading the layout…" while the preview engine works off the main
// thread, and its page picture with the colour spots marked (stacked when
// compact, else side by side) above a card that says PASS or FAIL (n
// ERRORS) with a line per colour off the palette; or "This file can't be
// previewed." The engine runs once, with the guide as it was when the
// page was made; closing the page stops it and drops its answer. Main
// thread.
class BrandPreviewPage : public QWidget {
    Q_OBJECT
public:
    using Analyzer = std::function<std::optional<BrandPreview::Result>(const QUrl& file, const BrandGuide& guide,
                                                                       const CancelFlag& stop)>;
    // The preview engine with the page's six spots and the visual
    // analysis' swatches.
    static Analyzer standardAnalyzer();

    BrandPreviewPage(QUrl file, BrandGuide guide, std::function<void()> close,
                     Analyzer analyzer = standardAnalyzer(), QWidget* parent = nullptr);
    ~BrandPreviewPage() override;

    bool loading() const { return loading_; }
    const std::optional<BrandPreview::Result>& result() const { return result_; }
    BrandSpotPicture* picture() const { return picture_; }
    ThemeText& title() const { return *title_; }
    // The status line, the card's verdict and its colour lines as shown.
    QString statusText() const;
    ThemeText* verdict() const { return verdict_; }
    QStringList colourLines() const;

    // The spots off the palette, in order: their count is the errors.
    static QList<BrandPreview::Spot> offPaletteSpots(const QList<BrandPreview::Spot>& spots);
    // "PASS", or "FAIL (" and the count phrase of errors ")", upper-cased.
    static QString verdictText(qsizetype errors);
    // "Colours — #HEX is off palette", and ", closest #HEX" with a nearest
    // colour.
    static QString offPaletteLine(const BrandPreview::Spot& spot);
    // The title's size and the tracking added to the theme's.
    struct TitleSize {
        double size = 36;
        double tracking = -1.4;
        bool operator==(const TitleSize&) const = default;
    };
    static TitleSize titleSize(bool narrow, bool compact);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void display(std::optional<BrandPreview::Result> result);
    void relayout();
    QWidget* checkCard(const QList<BrandPreview::Spot>& spots);

    QUrl file_;
    BrandGuide guide_;
    std::function<void()> close_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();
    QFutureWatcher<std::optional<BrandPreview::Result>>* watcher_;
    std::optional<BrandPreview::Result> result_;
    bool loading_ = true;

    QVBoxLayout* stack_;
    ThemeText* title_;
    QWidget* status_;
    ThemeText* statusLine_;
    QWidget* spinner_;
    BrandSpotPicture* picture_ = nullptr;
    QWidget* card_ = nullptr;
    ThemeText* verdict_ = nullptr;
    QList<ThemeText*> colourLines_;
};

} // namespace tarnwick
