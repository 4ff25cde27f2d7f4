#pragma once

#include "search/semantic/SemanticRequirement.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class DeckSymbol;
class IndexFigures;
class SemanticInstaller;
class SheetButton;
class ThemeText;
class VisualIndexJob;

// Which strength visual search works in: with the image-text model ready
// (`on`), on a system older than the model needs (`needsOS`, with the
// version it needs), with the model installed but not usable
// (`notReady`), or without the model (`off`).
struct SemanticState {
    enum class Kind { on, needsOS, notReady, off };
    Kind kind = Kind::off;
    qint64 version = 0;

    friend bool operator==(const SemanticState&, const SemanticState&) = default;

    // The first that applies: ready; the system older than the model's
    // minimum; installed; otherwise off.
    static SemanticState of(bool ready, const SemanticInstaller& installer, const SemanticModel::OSMajor& osMajor);
};

// The semantic status line of the visual search sheet: with a picture to
// search by and files whose parts are not indexed, what finding a part of
// a picture can do; with the model ready, "Semantic search on" and how
// many files are not described yet, with "Describe Now"; otherwise the
// needs-newer-system or the off note, or nothing while the model is
// installed but not ready.
//
// Contract: follows the figures (`IndexFigures::semantic`, the file count),
// the installer and the job; "Describe Now" starts the job's describe pass
// and is disabled while the job runs. Whether a picture is being searched
// by is the sheet's, set with `setPictureQuery`. The line is hidden when it
// has nothing to say. Main thread.
class SemanticStatusLine : public QWidget {
    Q_OBJECT
public:
    SemanticStatusLine(IndexFigures& figures, VisualIndexJob& job, SemanticInstaller& installer,
                       SemanticModel::OSMajor osMajor = SemanticModel::runningOSMajor, QWidget* parent = nullptr);

    void setPictureQuery(bool picture);

    SemanticState state() const;
    // The line's text as it stands; none when no line shows.
    std::optional<QString> text() const;

    ThemeText& label() const { return *label_; }
    DeckSymbol& symbol() const { return *symbol_; }
    SheetButton& describeButton() const { return *describe_; }

private:
    void render();

    IndexFigures& figures_;
    VisualIndexJob& job_;
    SemanticInstaller& installer_;
    SemanticModel::OSMajor osMajor_;
    bool picture_ = false;
    std::optional<QString> line_;
    DeckSymbol* symbol_;
    ThemeText* label_;
    SheetButton* describe_;
};

} // namespace tarnwick
