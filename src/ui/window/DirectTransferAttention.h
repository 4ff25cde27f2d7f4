#pragma once

namespace tarnwick {

class AppState;

// Brings direct transfer before the user when a transfer needs them: the
// first direct-transfer tool tab of a pane on screen becomes its pane's
// active tab and that pane the active one; without such a tab the
// direct-transfer sheet opens, once the program has it. Main thread.
void bringDirectTransferForward(AppState& app);

} // namespace tarnwick
