/*
 * Maps the program's effect enumeration onto the toolkit's effect flags and reads or switches them
 * through the application-wide QApplication settings.
 */
#include "platform/ui/UIEffects.h"

#include <QApplication>

namespace {
Qt::UIEffect ToQt(TUIEffect effect) {
    switch (effect) {
        case TUIEffect::General:
            return Qt::UI_General;
        case TUIEffect::AnimateMenu:
            return Qt::UI_AnimateMenu;
        case TUIEffect::FadeMenu:
            return Qt::UI_FadeMenu;
        case TUIEffect::AnimateCombo:
            return Qt::UI_AnimateCombo;
        case TUIEffect::AnimateTooltip:
            return Qt::UI_AnimateTooltip;
        case TUIEffect::FadeTooltip:
            return Qt::UI_FadeTooltip;
    }
    // Reached only for a value outside the six enumerators, such as one made by a cast; such a
    // value reads or switches menu animation.
    return Qt::UI_AnimateMenu;
}
}  // namespace

bool UIEffectEnabled(TUIEffect effect) { return QApplication::isEffectEnabled(ToQt(effect)); }

void SetUIEffectEnabled(TUIEffect effect, bool enabled) {
    QApplication::setEffectEnabled(ToQt(effect), enabled);
}
