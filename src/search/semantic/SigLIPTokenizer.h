#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarnwick {

// The text model's tokenizer: a phrase in, the fixed-length row of token ids
// the text encoder takes out. Read once from the model's "tokenizer.json"
// (its vocabulary, merge rules and special tokens); the phrase is
// lower-cased when asked (the full, locale-independent mapping), trimmed,
// its spaces made "▁", split into characters (unknown ones into byte tokens,
// else one "<unk>" per run), merged pair by pair by rank, and mapped to ids.
// Texts are compared code unit by code unit, without normalisation.
//
// Read-only once made: any number of threads may use one at once.
class SigLIPTokenizer {
public:
    // One merge rule: the left and the right piece.
    struct Pair {
        QString a;
        QString b;

        bool operator==(const Pair&) const = default;
    };

    class Failure : public Error {
    public:
        enum class Case { notJson, malformed };

        // The bytes are no JSON; the message is the JSON reader's own.
        static Failure notJson(const QString& message);
        // The JSON lacks what a tokenizer needs; the message says what.
        static Failure malformed(const QString& message);

        Case kind() const { return kind_; }

    private:
        Failure(Case kind, const QString& message);

        Case kind_;
    };

    // Reads the bytes of "tokenizer.json". Throws Failure: notJson, or
    // malformed with "no model.vocab" or "special tokens <eos>/<pad>/<unk>
    // not in vocab" (the texts that were looked for).
    SigLIPTokenizer(const QByteArray& data, bool lowercase);

    // The pieces of the phrase after normalising, splitting and merging.
    QStringList tokenize(const QString& phrase) const;

    // Exactly `count` ids (at least 1): the pieces' ids, cut to count - 1,
    // then the end id, then padding.
    std::vector<qint32> encode(const QString& phrase, qsizetype count) const;

private:
    QHash<QString, qint32> vocab_;
    QHash<Pair, qint64> ranks_;
    qint32 eos_ = 0;
    qint32 pad_ = 0;
    qint32 unk_ = 0;
    bool byteFallback_ = true;
    bool lowercase_ = false;
};

size_t qHash(const SigLIPTokenizer::Pair& pair, size_t seed = 0);

} // namespace tarnwick
