#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How the call notes job asks the local language model for notes: the
// system text of one part of a transcript, the answer's schema, and the
// chat body every request (part, merge, translation) is sent with. The
// model's words stay English whatever the user's language. Pure; any
// thread.
namespace tarnwick::CallNotes {

// Answer lengths: a part's notes, and the merge or a translation, which
// carry a whole call.
inline constexpr int kPartTokens = 1500;
inline constexpr int kWholeTokens = 1800;

// The notes' JSON schema byte for byte, its keys in the order the model
// is meant to fill them.
QByteArrayView notesSchema();

// The system text for the notes of one part: who "Me" and "Them" are, the
// language sentence for `code`, and one line for each field.
QString partPrompt(const QString& code);

// The context the model reads: less on a machine that calls for the small
// model.
int contextTokens(bool smallMachine);

// The chat body with the schema as its answer format (an empty format
// when the schema cannot be put in).
QByteArray notesBody(const QString& model, const QString& system, const QString& user, int answerTokens,
                     bool smallMachine);

} // namespace tarnwick::CallNotes
