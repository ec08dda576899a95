#pragma once
// The toolkit's user-interface effects of this program (menu animation and fading, combo and
// tooltip animation). They belong to the program alone: switching one changes nothing for
// other programs and nothing the user's desktop settings hold.

// General is the master switch: with it off no effect shows, whatever its own switch says.
// Switching fading on switches the animation it belongs to on as well.
enum class TUIEffect { General, AnimateMenu, FadeMenu, AnimateCombo, AnimateTooltip, FadeTooltip };

bool UIEffectEnabled(TUIEffect effect);
void SetUIEffectEnabled(TUIEffect effect, bool enabled);
