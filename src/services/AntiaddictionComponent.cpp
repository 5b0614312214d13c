/*
 * Stores the two visibility flags and reports success; nothing here draws or hides anything
 * itself.
 */
#include "services/AntiaddictionComponent.h"

namespace PublicComponentCenter {

bool AntiaddictionComponent::ShowLoadingPanel(bool show) {
    loadingPanelShown = show;
    return true;
}

bool AntiaddictionComponent::CanvasLogEnable(bool enable) {
    canvasLogEnabled = enable;
    return true;
}

}  // namespace PublicComponentCenter
