#pragma once

#include <QString>

namespace tarnwick {
class IcuRegex;
}

// Two fixed phrase patterns of link commands, in Russian, English and Czech,
// built once per process around the one list of share-service names.
// Callers search lower-cased text. Any thread.
namespace tarnwick::Agent {

// A link to something already on a service ("link to this file on my
// Drive", "ссылка из дропбокса", "give me the link to my Box"): naming the
// service there asks for no upload.
const IcuRegex& linkPhrasePattern();

// The link is meant for the client or customer, or is to be public
// ("клиенту", "for the client", "public link", "pro klienta"); a client
// phrase counts only when no folder word follows within three words.
const IcuRegex& clientPattern();
// Its text, for patterns that append it as further alternatives.
const QString& clientPatternText();

} // namespace tarnwick::Agent
