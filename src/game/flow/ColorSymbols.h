#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/level/ColorEnum.h"

#include <memory>
#include <vector>

namespace Lumo::Scripts {

class Player;
class Vehicle;

/// The colour-blind aid: while it is on, every vehicle shows its colour's symbol on its roof panel
/// (beside the heading chevron, on the longer free stretch) and every passenger waiting in the
/// queue carries the same symbol over its head.
///
/// The symbols are sprites, one per colour in colour order, white with a dark edge so they read
/// on every body colour; they lie flat and stay the right way up on the screen however the
/// vehicle or figure turns. At the end of each frame (`ColorSymbolsSystem`, which keeps no frame
/// coming of its own) the component gives a symbol to every vehicle of the roster and every
/// queued passenger it has not seen yet (an object "ColorSymbol" added under it), and sets every
/// symbol it made to the current colour of its owner, so the symbols follow both re-deals and
/// the passenger sort on the frame they happen. A boarded passenger's symbol
/// goes out (its vehicle shows the same one). In a scene without a roster or a passenger queue
/// (the map) it has nothing to mark. The saved switch "ColorAid" is read when the component is
/// created; the settings panel turns the aid on and off through `SetShown`.
class ColorSymbols : public Engine::Component {
public:
    /// Name of the object that carries a symbol under its vehicle or passenger.
    static const char* const SymbolName;

    /// The symbols, one per colour in colour order (Red first, Brown last).
    std::vector<std::shared_ptr<Engine::Sprite>> symbols;
    /// Width of a vehicle symbol as a share of the shorter side of the roof panel's free stretch.
    float roofShare = 0.8f;
    /// Height of a vehicle symbol above the vehicle's highest part, in the vehicle's units.
    float roofGap = 0.05f;
    /// Width of a passenger symbol in the passenger's units.
    float passengerSize = 0.8f;
    /// Height of a passenger symbol above the figure's highest part, in the passenger's units.
    float passengerGap = 0.1f;

    /// Reads the saved switch.
    void Awake() override;
    /// Joins the per-frame marking.
    void Start() override;

    /// Shows (true) or hides (false) every symbol, at once.
    void SetShown(bool value);
    /// Whether the symbols show.
    bool Shown() const { return shown; }
    /// The symbol of `color`, or null when the list has none for it.
    std::shared_ptr<Engine::Sprite> SymbolOf(ColorEnum color) const;

    /// Gives new vehicles and passengers their symbols and updates every symbol; runs each frame
    /// and at every switch.
    void Refresh();

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<ColorSymbols>& f) {
        f.Add("symbols", &ColorSymbols::symbols)
            .Add("roofShare", &ColorSymbols::roofShare)
            .Add("roofGap", &ColorSymbols::roofGap)
            .Add("passengerSize", &ColorSymbols::passengerSize)
            .Add("passengerGap", &ColorSymbols::passengerGap);
    }

private:
    struct Marked {
        Engine::Ref<Engine::Component> owner;
        Engine::Ref<Engine::SpriteRenderer> symbol;
    };

    Engine::SpriteRenderer* AddSymbol(Engine::Component& owner, bool onRoof);
    void Update(Marked& marked, ColorEnum color, bool visible);

    bool shown = false;
    std::vector<Marked> vehicles;
    std::vector<Marked> passengers;
    /// The passengers waiting in the queue, sorted; refilled by every refresh while shown.
    std::vector<const Engine::Component*> waiting;
};

}  // namespace Lumo::Scripts
