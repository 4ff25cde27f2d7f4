#pragma once

#include "remote/transfers/TransferStage.h"
#include "ui/deck/DeckHead.h"

namespace tarnwick {

// The header's state text and colour for a stage of the transfer centre:
// CONNECTING, WAITING, COMPARE CODES, INCOMING, PAUSED, SENDING and
// RECEIVING in the signal orange, DONE in the finished green, FAILED in the
// danger colour, and while idle LOOKING (nobody nearby) or READY in the
// header's own colour. Localised; count, subtitle and headline absent.
// Pure; main thread (the theme's colours).
DeckHead transferStageLabel(const DirectTransfer::Stage& stage, bool paused, bool anyoneNearby);

} // namespace tarnwick
