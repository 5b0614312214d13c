#pragma once

namespace PublicComponentCenter {

/// The package's play-time compliance front, as far as the game uses it: the loading panel shown
/// while the package starts and the on-screen log canvas.
///
/// Both start shown; a game scene hides them when it starts.
class AntiaddictionComponent {
public:
    /// Shows or hides the loading panel; returns true.
    bool ShowLoadingPanel(bool show);
    /// Shows or hides the log canvas; returns true.
    bool CanvasLogEnable(bool enable);
    /// Whether the loading panel is shown.
    bool LoadingPanelShown() const { return loadingPanelShown; }
    /// Whether the log canvas is shown.
    bool CanvasLogEnabled() const { return canvasLogEnabled; }

private:
    bool loadingPanelShown = true;
    bool canvasLogEnabled = true;
};

}  // namespace PublicComponentCenter
