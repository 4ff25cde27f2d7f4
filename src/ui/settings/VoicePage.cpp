/*
 * Builds a settings page once, as four groups stacked in a column, and from then on only refreshes
 * it. Control handlers write to the SettingsWindow or call the VoiceSettings taken from it, and
 * render() reads both back into notes, visibility and field texts. The group builders must run
 * before the first render(), because render() dereferences the widgets they create without testing
 * them. One widget is made outside the builders: the second terminal step, which render() replaces
 * when its command changes.
 */
#include "ui/settings/VoicePage.h"

#include "core/theme/ThemeRoles.h"
#include "platform/desktop/InstallWatch.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/opening/RevealCommands.h"
#include "state/settings/SettingsWindow.h"
#include "state/settings/VoiceSettings.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/TerminalStep.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/StatusLabel.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/theme/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Positions here must match the labels of the language picker in agentGroup(): index 1 is
// "Русский" and stores "ru-RU". A value that is not in the list gives indexOf() -1, and an index
// outside it makes value() return an empty string.
const QStringList kLanguageValues{QStringLiteral("auto"), QStringLiteral("ru-RU"), QStringLiteral("en-US"),
                                  QStringLiteral("cs-CZ")};
// Paired by position with the labels in speechGroup(), so a new engine has to go into both lists
// at the same place.
const QStringList kEngineValues{QStringLiteral("whisper"), QStringLiteral("openai"), QStringLiteral("apple")};

// The controls side by side, centred vertically, `spacing` apart.
QWidget* sideBySide(std::initializer_list<QWidget*> parts, int spacing = 6)
{
    // Adding the parts to the layout makes them children of the holder, so they are deleted with
    // it. Hidden parts take no room in the row, which lets callers put in controls for several
    // states and have render() show only those that apply.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* part : parts)
        row->addWidget(part, 0, Qt::AlignVCenter);
    return holder;
}

// The binding is a pair: a function that returns the selected index and one that receives the
// index picked. render() never passes an index to a picker, so the selection has to come from the
// first function.
SegmentedChoice* picker(const QStringList& labels, int width, SegmentedChoice::Binding binding)
{
    auto* choice = new SegmentedChoice(labels, std::move(binding));
    choice->setFixedWidth(width);
    return choice;
}

ProgressTrack* bar()
{
    auto* track = new ProgressTrack;
    track->setFixedWidth(90);
    return track;
}

void showFraction(ProgressTrack& track, const std::optional<double>& fraction)
{
    track.setIndefinite(!fraction);
    if (fraction)
        track.setFraction(*fraction);
}

// Shows the text in the field unless the user is typing there.
void showText(SheetTextField& field, const QString& text)
{
    // Skipping an equal text matters because setText() moves the cursor to the end and clears the
    // undo history. It does not emit textEdited, so filling a field from here never runs the
    // handlers that write the setting.
    if (!field.hasFocus() && field.text() != text)
        field.setText(text);
}

} // namespace

// The page keeps references to the window model and its VoiceSettings, so both must outlive it.
// `preferred` is kept because the language picker needs it each time it works out the language in
// effect.
VoicePage::VoicePage(SettingsWindow& model, QStringList preferred, QWidget* parent)
    : QWidget(parent), model_(model), voice_(model.voice()), preferred_(std::move(preferred))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(agentGroup());
    column->addWidget(speechGroup());
    column->addWidget(languageModelGroup());
    column->addWidget(plannerGroup());

    // Connected only after the groups exist, since any change signal leads straight to render().
    connect(&voice_, &VoiceSettings::changed, this, &VoicePage::render);
    // A server started in the meantime shows up when the user comes back.
    connect(&InstallWatch::shared(), &InstallWatch::revisionChanged, this, [this] { voice_.refreshOllamaStatus(); });
    // The refresh comes after the connection so that its result reaches render() through the
    // changed signal. The direct render() that follows fills the page at once, whether or not an
    // answer has come.
    voice_.refreshOllamaStatus();
    render();
}

// Holds the explanation of the commands and the language picker. The row pointers are not kept
// because render() does not change their notes.
SettingsGroup* VoicePage::agentGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("AI agent"));
    group->addRow(new SettingsRow(
        QStringLiteral("How it works"),
        QStringLiteral("Ctrl+Alt+C — type a command; Ctrl+Alt+V — say it (or just start typing in “Just ask.”). A bar "
                       "opens at the bottom of the active pane: “разложи фото по содержанию”, “найди pdf где "
                       "упоминается Adobe”, “проверь видео по профилю TV и пометь красным непрошедшие”. Qwen turns "
                       "the phrase into a plan; Tarnwick checks every step on disk and shows what it will do — "
                       "nothing happens until you press Run. Undo puts everything back (also later: Edit ▸ Undo Last "
                       "Command)."),
        nullptr));
    // Reading goes through languageInEffect(), so the picker shows the language that applies and
    // not simply the stored setting. If that is "en-US", indexOf() gives 2 and "English" is
    // selected; picking index 3 stores "cs-CZ".
    language_ = picker(SettingsControls::localizedAll({"Auto", "Русский", "English", "Čeština"}), 300,
                       {[this] {
                            return int(kLanguageValues.indexOf(
                                VoiceSettings::languageInEffect(model_.voiceLanguage(), preferred_)));
                        },
                        [this](int index) { model_.setVoiceLanguage(kLanguageValues.value(index)); }});
    group->addRow(new SettingsRow(QStringLiteral("Language"),
                                  QStringLiteral("The language you speak commands in. Auto — Whisper hears which of "
                                                 "the three it is."),
                                  language_));
    return group;
}

// Creates the engine and model rows with empty notes, which render() fills. The download controls
// all share one row, and render() decides which of them are visible.
SettingsGroup* VoicePage::speechGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Speech recognition"));
    engine_ = picker(SettingsControls::localizedAll({"Whisper", "OpenAI", "Apple"}), 260,
                     {[this] {
                          return int(kEngineValues.indexOf(
                              VoiceSettings::engineInEffect(model_.voiceEngine())));
                      },
                      [this](int index) { model_.setVoiceEngine(kEngineValues.value(index)); }});
    engineRow_ = group->addRow(SettingsControls::builtRow("Engine", QString(), engine_));

    whisperProgress_ = bar();
    whisperStop_ = SettingsControls::button("Stop", SheetButtonStyle::Weight::normal,
                                            [this] { voice_.stopWhisperDownload(); });
    // The destination and the active pane are looked up at the press, so the file is revealed in
    // whichever pane is active then, not the one active when the page was built.
    whisperShow_ = SettingsControls::button("Show in Folder", SheetButtonStyle::Weight::normal, [this] {
        AppState& app = model_.app();
        app.revealing().reveal({voice_.whisperDestination()}, app.pane(app.activeSide()));
    });
    whisperDownload_ = SettingsControls::button("Download", SheetButtonStyle::Weight::primary,
                                                [this] { voice_.startWhisperDownload(); });
    whisperRow_ = group->addRow(SettingsControls::builtRow(
        "Whisper model", QString(), sideBySide({whisperProgress_, whisperStop_, whisperShow_, whisperDownload_})));
    return group;
}

// Builds the server row, the model row and the terminal block under them. The first terminal step
// is fixed and is made here; the second depends on the model to offer and is left to render().
SettingsGroup* VoicePage::languageModelGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Language model"));
    ollamaRow_ = group->addRow(SettingsControls::builtRow(
        "Ollama", QString(),
        SettingsControls::button("Check Again", SheetButtonStyle::Weight::normal,
                                 [this] { voice_.refreshOllamaStatus(); })));

    modelField_ = new SheetTextField(VoiceSettings::recommendedModel(), true);
    modelField_->setFixedWidth(150);
    // textEdited reports only the user's own edits, so the setText() inside does not call this
    // handler again. The handler has to restore the automatic name itself, because showText()
    // leaves a field alone while it has the focus.
    connect(modelField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setVoiceModel(text);
        // An erased choice is the automatic one again, shown at once.
        if (voice_.choiceIsBlank())
            modelField_->setText(voice_.modelInEffect());
    });
    pullProgress_ = bar();
    pullStop_ = SettingsControls::button("Stop", SheetButtonStyle::Weight::normal, [this] { voice_.stopModelPull(); });
    pullDownload_ = SettingsControls::button("Download", SheetButtonStyle::Weight::primary,
                                             [this] { voice_.startModelPull(); });
    modelRow_ = group->addRow(
        SettingsControls::builtRow("Model", QString(), sideBySide({modelField_, pullProgress_, pullStop_, pullDownload_})));

    // render() appends the second step to the end of this block's layout, so anything added here
    // after step 1 would stand between the two.
    terminalBlock_ = new QWidget;
    auto* block = new QVBoxLayout(terminalBlock_);
    block->setContentsMargins(SettingsRow::kPadding, 10, SettingsRow::kPadding, 12);
    block->setSpacing(10);
    block->addWidget(new ThemeText({.size = 12, .weight = QFont::DemiBold}, localized(QStringLiteral("Install from Terminal"))));
    block->addWidget(new ThemeText({.size = 11, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true},
                                   localized(QStringLiteral("Open in Terminal types the command in — press Return "
                                                            "there to run it."))));
    block->addWidget(new TerminalStep(localized(QStringLiteral("1. Install Ollama")),
                                      VoiceSettings::installServerCommand(),
                                      localized(QStringLiteral("Install Ollama"))));
    group->card().layout()->addWidget(terminalBlock_);
    return group;
}

// Builds the choice of planner and the OpenAI rows. The key row holds two sets of controls, a mark
// with Remove for a saved key and a field with Save for a missing one, and render() shows one set
// at a time.
SettingsGroup* VoicePage::plannerGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Planner"));
    // Only the exact value "openai" selects the second segment; an empty or unknown setting shows
    // as Local. Picking a segment stores "openai" for index 1 and "local" otherwise.
    planner_ = picker(SettingsControls::localizedAll({"Local", "OpenAI"}), 200,
                      {[this] { return model_.plannerBackend() == u"openai" ? 1 : 0; },
                       [this](int index) {
                           model_.setPlannerBackend(index == 1 ? QStringLiteral("openai") : QStringLiteral("local"));
                       }});
    group->addRow(new SettingsRow(
        QStringLiteral("Who makes the plan"),
        QStringLiteral("Local — Qwen in Ollama on this computer, nothing leaves it. OpenAI — understands commands much "
                       "better; the command text and the names of files in the open folder are sent to OpenAI. File "
                       "contents, pictures and documents are still looked at on this computer. Without internet the "
                       "local model takes over."),
        planner_));

    keySaved_ = StatusLabel::accented(QStringLiteral("checkmark.circle.fill"), localized(QStringLiteral("Saved")));
    keyRemove_ = SettingsControls::button("Remove", SheetButtonStyle::Weight::normal,
                                          [this] { voice_.removeOpenAIKey(); });
    keyField_ = new SheetTextField(QStringLiteral("sk-…"), false);
    // The echo mode masks only what is displayed; text() still returns the real characters, which
    // render() compares with the draft.
    keyField_->setEchoMode(QLineEdit::Password);
    keyField_->setFixedWidth(200);
    // Typing changes only the draft; the key is saved by the Save button. render() is called here
    // directly so that Save follows canSave() after each edit.
    connect(keyField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setOpenAIKeyDraft(text);
        render();
    });
    keySave_ = SettingsControls::button("Save", SheetButtonStyle::Weight::primary, [this] { voice_.saveOpenAIKey(); });
    keyRow_ = group->addRow(
        SettingsControls::builtRow("OpenAI API key", QString(), sideBySide({keySaved_, keyRemove_, keyField_, keySave_})));

    openAIBaseField_ = new SheetTextField(QStringLiteral("https://api.openai.com/v1"), true);
    openAIBaseField_->setFixedWidth(260);
    // Spaces around a pasted address are dropped from the setting but stay in the field while it
    // has the focus. A later render() without focus replaces the text with the trimmed one.
    connect(openAIBaseField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setOpenAIBase(text.trimmed());
    });
    openAIBaseRow_ = group->addRow(SettingsControls::builtRow("Server address", QString(), openAIBaseField_));

    openAIModelField_ = new SheetTextField(QStringLiteral("gpt-5-mini"), true);
    openAIModelField_->setFixedWidth(150);
    connect(openAIModelField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setOpenAIModel(text);
    });
    check_ = SettingsControls::button("Check", SheetButtonStyle::Weight::normal, [this] { voice_.checkOpenAIKey(); });
    openAIModelRow_ =
        group->addRow(SettingsControls::builtRow("OpenAI model", QString(), sideBySide({openAIModelField_, check_})));
    return group;
}

// Brings every changing part of the page in line with the model and the voice settings. It runs
// from the constructor, on each change signal and on each edit of the key, so it must stay cheap
// and must not disturb a field in use.
void VoicePage::render()
{
    language_->update();
    engine_->update();
    planner_->update();
    engineRow_->setNote(voice_.engineNote());

    // One reading decides the whole row: during a download the track and Stop are visible;
    // otherwise Show in Folder appears if the model is ready and Download if it is not.
    const bool downloading = voice_.whisperDownloading();
    whisperRow_->setNote(voice_.whisperNote());
    whisperProgress_->setVisible(downloading);
    showFraction(*whisperProgress_, voice_.whisperFraction());
    whisperStop_->setVisible(downloading);
    whisperShow_->setVisible(!downloading && model_.whisperReady());
    whisperDownload_->setVisible(!downloading && !model_.whisperReady());

    ollamaRow_->setNote(voice_.ollamaStatusText());
    modelRow_->setNote(voice_.localModelNote());
    modelField_->setPrompt(VoiceSettings::recommendedModel());
    showText(*modelField_, voice_.modelInEffect());
    const bool pulling = voice_.pulling();
    pullProgress_->setVisible(pulling);
    showFraction(*pullProgress_, voice_.pullFraction());
    pullStop_->setVisible(pulling);
    // The status is optional, so it is tested before `running` is read. Download stays hidden
    // while the status is unknown, the server is not running, a pull is under way or the offered
    // model is already installed.
    pullDownload_->setVisible(!pulling && voice_.ollamaStatus() && voice_.ollamaStatus()->running
                              && !voice_.offerIsInstalled());
    const QString command = voice_.pullCommand();
    // The step is rebuilt only for a new command, so an ordinary refresh leaves the widget in
    // place. Its button label is renewed only at that moment too, since the offered name is not
    // compared.
    if (!pullStep_ || pullStep_->property("command").toString() != command) {
        // Deleting the old step also takes it out of the layout, and on the first pass the pointer
        // is null, which delete accepts. A reference obtained earlier from pullStep() is invalid
        // after this.
        delete pullStep_;
        const QString offered = voice_.modelToOffer();
        pullStep_ = new TerminalStep(localized(QStringLiteral("2. Download the model")), command,
                                     localized(QStringLiteral("Download %1")).arg(offered));
        // The command is remembered on the widget itself for the comparison at the next render().
        pullStep_->setProperty("command", command);
        terminalBlock_->layout()->addWidget(pullStep_);
    }

    const bool saved = model_.openAIKeySaved();
    // A saved key takes precedence over an earlier failure to save. In the last case
    // pseudoMarked() is applied before %1 is filled in, so the site name is inserted unchanged.
    keyRow_->setNote(saved ? localized(QStringLiteral("Saved in the keyring on this computer."))
                     : voice_.keySaveFailed()
                         ? localized(QStringLiteral("The keyring did not take the key — it is still in the field; "
                                                    "try Save again."))
                         : pseudoMarked(localized(QStringLiteral("Your own key from %1 ▸ API keys. It is kept in the "
                                                                 "keyring, not in settings files."))
                                            .arg(QStringLiteral("platform.openai.com"))));
    keySaved_->setVisible(saved);
    keyRemove_->setVisible(saved);
    keyField_->setVisible(!saved);
    keySave_->setVisible(!saved);
    // Unlike showText(), this writes even into a focused field, so a draft changed by the model
    // shows at once. While the user types, the handler has just stored the same text, and the
    // comparison keeps the cursor from jumping.
    if (keyField_->text() != model_.openAIKeyDraft())
        keyField_->setText(model_.openAIKeyDraft());
    keySave_->setEnabled(voice_.canSave());

    openAIBaseRow_->setNote(localized(QStringLiteral(
        "OpenAI, or a server on this computer that answers the same way — llama-server, vLLM, LM Studio, LocalAI — "
        "at its address ending in /v1, with its model's name below. A server on this computer needs no key.")));
    showText(*openAIBaseField_, model_.openAIBase());
    openAIModelRow_->setNote(voice_.openAIModelNote());
    showText(*openAIModelField_, voice_.effectiveOpenAIModel());
    check_->setEnabled(saved);
}

} // namespace tarnwick
