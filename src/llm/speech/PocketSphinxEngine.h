#pragma once

#include "llm/speech/SpeechEngine.h"

#include <QByteArray>

#include <memory>
#include <span>

namespace tarnwick {

// Speech recognised on this computer by PocketSphinx with its US English
// model: lower-case words without punctuation, weaker than the large
// recognisers, nothing leaving the computer.
//
// Contract (beyond SpeechEngine's):
// - English only: a stated language other than "en" (or "auto") throws
//   Failure::englishOnly; the language answered is always "en".
// - The model (its acoustic model, language model and dictionary in
//   `models`, by default the installed one) is loaded at the first stretch
//   and kept; without its files Failure::noModel, a model that does not
//   load Failure::cannotLoad, a decoder that fails on a stretch
//   Failure::failed.
// - The words with their times become segments, a new one after a pause
//   of more than 0.6 s; fillers and silences are left out.
// - Engines on one model folder share one decoder, a stretch at a time;
//   the decoding runs on the work pool.
class PocketSphinxEngine final : public SpeechEngine {
public:
    // The installed model's folder.
    static QByteArray installedModels();
    // Whether the files of a model are in `models`; touches the disk.
    static bool hasModel(const QByteArray& models = installedModels());

    explicit PocketSphinxEngine(QByteArray models = installedModels());
    ~PocketSphinxEngine() override;

    QCoro::Task<Result> transcribeSegments(const std::vector<float>& samples, const QString& language,
                                           bool keepContext, double offset) override;

    // A recognised word and its span on the stretch, in seconds.
    struct Word {
        QString text;
        double start = 0;
        double end = 0;
    };
    // The words as segments, joined while the pause before a word is at
    // most 0.6 s, moved by `offset`.
    static std::vector<SpeechSegment> segmentsOf(std::span<const Word> words, double offset);

    struct Decoder;

private:
    std::shared_ptr<Decoder> decoder_;
};

} // namespace tarnwick
