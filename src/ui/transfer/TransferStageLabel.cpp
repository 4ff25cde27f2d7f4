/*
 * Maps a transfer's stage to the word and colour for the deck's header, without keeping any state.
 */
#include "ui/transfer/TransferStageLabel.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

namespace tarnwick {

DeckHead transferStageLabel(const DirectTransfer::Stage& stage, bool paused, bool anyoneNearby)
{
    using Kind = DirectTransfer::Stage::Kind;
    // The words are read as Latin-1 and then localised, so they have to stay within that character
    // set.
    const auto label = [](const char* text, std::optional<QColor> colour) {
        return DeckHead{.state = pseudoMarked(localized(QString::fromLatin1(text))), .stateColor = colour};
    };
    switch (stage.kind) {
    case Kind::connecting: return label("CONNECTING", signalOrange());
    case Kind::waiting: return label("WAITING", signalOrange());
    case Kind::code: return label("COMPARE CODES", signalOrange());
    case Kind::offer: return label("INCOMING", signalOrange());
    case Kind::moving:
        // The pause counts only while data moves: a paused transfer in the waiting stage still
        // reads WAITING.
        if (paused)
            return label("PAUSED", signalOrange());
        return label(stage.sending ? "SENDING" : "RECEIVING", signalOrange());
    case Kind::done: return label("DONE", sentGreen());
    case Kind::failed: return label("FAILED", Theme::danger());
    // Idle leaves the switch for the line below, where no colour is set.
    case Kind::idle: break;
    }
    return label(anyoneNearby ? "READY" : "LOOKING", std::nullopt);
}

} // namespace tarnwick
