#pragma once

#include "fonts/library/FontFamily.h"
#include "fonts/library/FontLibrarySection.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace tarnwick {

class FontLibrary;
class GoogleFonts;

// What the font manager window shows and how, while it is on screen: the
// section, the view mode, the search text, the selected family, the
// unfolded families, the preview options and the sidebar's inline naming.
// Every font view reads and writes it; nothing of it is kept on disk (the
// list's sample size and the sample text are the library's).
//
// Contract:
// - Each field has a signal that follows a change of its value and nothing
//   else. A new state starts in section all, list mode, compare size 160,
//   stacked, dark preview, leading-aligned, sample lines, no selection.
// - Mode memory: a change to list or grid is also the browse mode; leaving
//   compare by select or a reveal returns to it.
// - The library's pending reveal and its families changing both run
//   applyReveal, so a reveal that waited for a scan completes when the scan
//   publishes; appeared() starts one rescan when the library has no
//   families and no scan runs, then serves a pending reveal and asks the
//   Google Fonts client for its catalogue (which spares the network while
//   its cache is fresh).
// - Sizes the user sets (slider, pinch) are stored whole, halves away from
//   zero: the compare size in 12…600, the list's in the library's state
//   (saved), which the slider keeps in 12…160.
// Main thread.
class FontManagerState : public QObject {
    Q_OBJECT
public:
    enum class Mode { list, grid, compare };
    enum class Naming { collection, folder };

    static constexpr double kCompareSize = 160;
    static constexpr double kListSize = 42;
    static constexpr double kLeastSize = 12;
    static constexpr double kMostListSize = 160;
    static constexpr double kMostCompareSize = 600;
    static inline const QString kPangram = QStringLiteral("The quick brown fox jumps over the lazy dog");
    static inline const QString kCompareFallback = QStringLiteral("Hamburgefonstiv 0123");

    FontManagerState(FontLibrary& library, GoogleFonts& google, QObject* parent = nullptr);

    FontLibrary& library() const { return library_; }
    GoogleFonts& google() const { return google_; }

    const FontLibrarySection& section() const { return section_; }
    void setSection(const FontLibrarySection& value);
    const QString& query() const { return query_; }
    void setQuery(const QString& value);
    const QSet<QString>& expanded() const { return expanded_; }
    void setExpanded(const QSet<QString>& value);
    Mode mode() const { return mode_; }
    void setMode(Mode value);
    Mode browseMode() const { return browseMode_; }
    double compareSize() const { return compareSize_; }
    void setCompareSize(double value);
    bool compareOverlay() const { return compareOverlay_; }
    void setCompareOverlay(bool value);
    const std::optional<double>& zoomBase() const { return zoomBase_; }
    bool lightPreview() const { return lightPreview_; }
    void setLightPreview(bool value);
    bool centered() const { return centered_; }
    void setCentered(bool value);
    bool showGlyphs() const { return showGlyphs_; }
    void setShowGlyphs(bool value);
    // The information column may be shown; never changes.
    bool showInfo() const { return true; }
    const std::optional<FontFamily>& selected() const { return selected_; }
    void setSelected(const std::optional<FontFamily>& value);
    bool addMenu() const { return addMenu_; }
    void setAddMenu(bool value);
    const std::optional<Naming>& naming() const { return naming_; }
    void setNaming(const std::optional<Naming>& value);
    const QString& draftName() const { return draftName_; }
    void setDraftName(const QString& value);
    const QSet<QString>& collapsedFolders() const { return collapsedFolders_; }
    void setCollapsedFolders(const QSet<QString>& value);
    const QString& googleCategory() const { return googleCategory_; }
    void setGoogleCategory(const QString& value);
    const std::optional<QString>& scrollTarget() const { return scrollTarget_; }
    void setScrollTarget(const std::optional<QString>& value);

    // A sidebar row: the section, no selection, and out of compare mode.
    void select(const FontLibrarySection& section);
    // Serves the library's pending reveal, if any.
    void applyReveal();
    // The layer came on screen.
    void appeared();
    // A click on a family in the grid: selected and noted recent.
    void chooseFamily(const FontFamily& family);
    // A click on a family row of the list: chosen, and unfolded when it was
    // folded, else folded.
    void selectFamily(const FontFamily& family);

    // The size of the current mode: the compare size, else the library's
    // preview size; setting stores it whole (saving the library's).
    double currentSize() const;
    void setCurrentSize(double value);
    // The slider's top for the current mode.
    double currentUpper() const;
    // Compare: 160; else the library's size 42; then the pangram as text.
    void resetPreview();
    // The section's families that the search text leaves, in its order.
    QList<FontFamily> visibleFamilies() const;

    // A pinch's magnification so far, and its end.
    void zoomChanged(double magnification);
    void zoomEnded();
    // The library's sample text, or the fixed fallback when it is empty.
    QString compareText() const;

    // Halves away from zero.
    static double whole(double value);
    // "42 px": the size without its fraction; 42 for one that has no whole
    // number (not finite, beyond 64 bits).
    static QString sizeLabel(double size);
    // The inks and surface of the previews: black text, a grey dim text that
    // reads on white (5.7 : 1) and white under the light preview, else the
    // theme's text, dim text and pane.
    QColor previewInk() const;
    QColor dimInk() const;
    QColor previewSurface() const;

    // The overlay's colour of the style at `index`, six in turn.
    static QColor paletteColor(qsizetype index);

Q_SIGNALS:
    void sectionChanged();
    void queryChanged();
    void expandedChanged();
    void modeChanged();
    void compareSizeChanged();
    void compareOverlayChanged();
    void zoomBaseChanged();
    void lightPreviewChanged();
    void centeredChanged();
    void showGlyphsChanged();
    void selectedChanged();
    void addMenuChanged();
    void namingChanged();
    void draftNameChanged();
    void collapsedFoldersChanged();
    void googleCategoryChanged();
    void scrollTargetChanged();

private:
    FontLibrary& library_;
    GoogleFonts& google_;
    FontLibrarySection section_;
    QString query_;
    QSet<QString> expanded_;
    Mode mode_ = Mode::list;
    Mode browseMode_ = Mode::list;
    double compareSize_ = kCompareSize;
    bool compareOverlay_ = false;
    std::optional<double> zoomBase_;
    bool lightPreview_ = false;
    bool centered_ = false;
    bool showGlyphs_ = false;
    std::optional<FontFamily> selected_;
    bool addMenu_ = false;
    std::optional<Naming> naming_;
    QString draftName_;
    QSet<QString> collapsedFolders_;
    QString googleCategory_;
    std::optional<QString> scrollTarget_;
};

} // namespace tarnwick
