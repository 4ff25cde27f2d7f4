#pragma once

#include <QStringList>
#include <QWidget>

namespace tarnwick {

class ProgressTrack;
class SegmentedChoice;
class SettingsGroup;
class SettingsRow;
class SettingsWindow;
class SheetButton;
class SheetTextField;
class StatusLabel;
class TerminalStep;
class VoiceSettings;

// The AI Agent page: the spoken language and the speech engine, the local
// speech model's download, the local model server with its model and the
// commands that install both, and who makes the plan with the OpenAI key
// and its check. It shows the window's VoiceSettings and sends each press
// there; every picker writes its setting at once. A refresh of the model
// server's status starts when the page is built and whenever the program
// comes to the front again. Main thread.
class VoicePage : public QWidget {
    Q_OBJECT
public:
    // `preferred`: the desktop's languages, most preferred first.
    VoicePage(SettingsWindow& model, QStringList preferred, QWidget* parent = nullptr);

    SegmentedChoice& language() const { return *language_; }
    SegmentedChoice& engine() const { return *engine_; }
    SegmentedChoice& planner() const { return *planner_; }
    SettingsRow& engineRow() const { return *engineRow_; }
    SettingsRow& whisperRow() const { return *whisperRow_; }
    ProgressTrack& whisperProgress() const { return *whisperProgress_; }
    SheetButton& whisperStop() const { return *whisperStop_; }
    SheetButton& whisperShow() const { return *whisperShow_; }
    SheetButton& whisperDownload() const { return *whisperDownload_; }
    SettingsRow& ollamaRow() const { return *ollamaRow_; }
    SettingsRow& modelRow() const { return *modelRow_; }
    SheetTextField& modelField() const { return *modelField_; }
    ProgressTrack& pullProgress() const { return *pullProgress_; }
    SheetButton& pullStop() const { return *pullStop_; }
    SheetButton& pullDownload() const { return *pullDownload_; }
    TerminalStep& pullStep() const { return *pullStep_; }
    SettingsRow& keyRow() const { return *keyRow_; }
    StatusLabel& keySaved() const { return *keySaved_; }
    SheetButton& keyRemove() const { return *keyRemove_; }
    SheetTextField& keyField() const { return *keyField_; }
    SheetButton& keySave() const { return *keySave_; }
    SettingsRow& openAIBaseRow() const { return *openAIBaseRow_; }
    SheetTextField& openAIBaseField() const { return *openAIBaseField_; }
    SettingsRow& openAIModelRow() const { return *openAIModelRow_; }
    SheetTextField& openAIModelField() const { return *openAIModelField_; }
    SheetButton& check() const { return *check_; }

private:
    SettingsGroup* agentGroup();
    SettingsGroup* speechGroup();
    SettingsGroup* languageModelGroup();
    SettingsGroup* plannerGroup();
    void render();

    SettingsWindow& model_;
    VoiceSettings& voice_;
    QStringList preferred_;
    SegmentedChoice* language_ = nullptr;
    SegmentedChoice* engine_ = nullptr;
    SegmentedChoice* planner_ = nullptr;
    SettingsRow* engineRow_ = nullptr;
    SettingsRow* whisperRow_ = nullptr;
    ProgressTrack* whisperProgress_ = nullptr;
    SheetButton* whisperStop_ = nullptr;
    SheetButton* whisperShow_ = nullptr;
    SheetButton* whisperDownload_ = nullptr;
    SettingsRow* ollamaRow_ = nullptr;
    SettingsRow* modelRow_ = nullptr;
    SheetTextField* modelField_ = nullptr;
    ProgressTrack* pullProgress_ = nullptr;
    SheetButton* pullStop_ = nullptr;
    SheetButton* pullDownload_ = nullptr;
    QWidget* terminalBlock_ = nullptr;
    TerminalStep* pullStep_ = nullptr;
    SettingsRow* keyRow_ = nullptr;
    StatusLabel* keySaved_ = nullptr;
    SheetButton* keyRemove_ = nullptr;
    SheetTextField* keyField_ = nullptr;
    SheetButton* keySave_ = nullptr;
    SettingsRow* openAIBaseRow_ = nullptr;
    SheetTextField* openAIBaseField_ = nullptr;
    SettingsRow* openAIModelRow_ = nullptr;
    SheetTextField* openAIModelField_ = nullptr;
    SheetButton* check_ = nullptr;
};

} // namespace tarnwick
