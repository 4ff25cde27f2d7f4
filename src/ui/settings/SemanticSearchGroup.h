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

namespace SemanticModel {
struct Manifest;
}

// The group "Semantic search" of the Tools page: which image-text model
// visual search uses, and each model's download, progress with Stop,
// installed size with Remove, or why it cannot be had, with the
// installer's last error under its row. The group is made anew whenever an
// installer changes. Main thread.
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
    static QString note(const SemanticModel::Manifest& manifest);

    SettingsGroup& group() const { return *group_; }
    SegmentedChoice& picker() const { return *picker_; }

private:
    void build();

    Defaults& settings_;
    QList<SemanticInstaller*> installers_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
    SegmentedChoice* picker_ = nullptr;
};

} // namespace tarnwick
