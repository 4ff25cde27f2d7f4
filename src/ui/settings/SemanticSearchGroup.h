#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class Defaults;
class SegmentedChoice;
class SemanticInstaller;
class SettingsGroup;
class SettingsRow;
class SheetTextField;

namespace SemanticModel {
struct Manifest;
}

// The group "Semantic search" of the Tools page: which image-text model
// visual search uses, and each model's download, progress with Stop,
// installed size with Remove, or why it cannot be had, with the
// installer's last error under its row; a model a load found changed
// offers to be installed again. The group is made anew whenever an
// installer changes. Under it, a card of its own holds the mirror's base
// address (SemanticMirror.h): stored as typed when it is usable, removed
// when it is empty or malformed, the malformed one refused in the row's
// note with the reason. Main thread.
class SemanticSearchGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kChoiceKey = "semantic.model";

    SemanticSearchGroup(Defaults& settings, QList<SemanticInstaller*> installers, QWidget* parent = nullptr);

    // The id of the model in use: the stored one when it is installed, else
    // the last installed in catalogue order, else the base model's.
    QString selection() const;
    // Stores `id` when it names a catalogue model other than the one in use.
    void choose(const QString& id);
    static QString note(const SemanticInstaller& installer);
    // The mirror row's note for the typed address.
    static QString mirrorNote(const QString& text);

    SettingsGroup& group() const { return *group_; }
    SegmentedChoice& picker() const { return *picker_; }
    SheetTextField& mirrorField() const { return *mirrorField_; }
    SettingsRow& mirrorRow() const { return *mirrorRow_; }

private:
    void build();
    QWidget* mirrorCard();
    void setMirror(const QString& text);

    Defaults& settings_;
    QList<SemanticInstaller*> installers_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
    SegmentedChoice* picker_ = nullptr;
    SheetTextField* mirrorField_ = nullptr;
    SettingsRow* mirrorRow_ = nullptr;
};

} // namespace tarnwick
