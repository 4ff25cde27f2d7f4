#pragma once

#include "search/semantic/SemanticRequirement.h"

#include <QString>
#include <QWidget>

class QAbstractButton;

namespace tarnwick {

class DeckFooter;
class DeckSecondaryButton;
class DeckSymbol;
class IndexFigures;
class SemanticInstaller;
class ThemeText;
class VisualIndexJob;

// The footer of the visual search tool tab: a sparkles symbol (the text
// colour while the model is ready, else dim), the status text (what the
// index says of its opening when it says anything, else "Semantic search
// on · 3 not described yet", "Semantic search on", the needs-newer-system
// or the off text), which wraps onto as many lines as it needs, under it
// while the model is off the link "Open Settings ▸ Tools", while the model
// is ready and files wait a "Describe now" button, both in the tools'
// orange, and "Close".
//
// Contract: follows the figures, the installer and the job; "Describe now"
// starts the job's describe pass and is disabled while the job runs; the
// link asks the host for the settings' Tools page (`settingsRequested`);
// "Close" asks the host to close (`closeRequested`). Main thread.
class TabResultsFooter : public QWidget {
    Q_OBJECT
public:
    TabResultsFooter(IndexFigures& figures, VisualIndexJob& job, SemanticInstaller& installer,
                     SemanticModel::OSMajor osMajor = SemanticModel::runningOSMajor, QWidget* parent = nullptr);

    DeckFooter& footer() const { return *footer_; }
    DeckSymbol& symbol() const { return *symbol_; }
    ThemeText& status() const { return *status_; }
    QAbstractButton& describeButton() const { return *describe_; }
    QAbstractButton& settingsLink() const { return *settings_; }
    DeckSecondaryButton& closeButton() const { return *close_; }

Q_SIGNALS:
    void closeRequested();
    void settingsRequested();

private:
    void render();

    IndexFigures& figures_;
    VisualIndexJob& job_;
    SemanticInstaller& installer_;
    SemanticModel::OSMajor osMajor_;
    DeckSymbol* symbol_;
    ThemeText* status_;
    QAbstractButton* describe_;
    QAbstractButton* settings_;
    DeckSecondaryButton* close_;
    DeckFooter* footer_;
};

} // namespace tarnwick
