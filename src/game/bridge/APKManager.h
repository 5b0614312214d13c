#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "services/AgeType.h"

#include <memory>

/// The store compliance panel: the age-rating icon and the privacy, customer-service, more-games
/// and clear-data buttons that the configured store asks for.
///
/// Each time the panel is shown it reads the store from `AutoTester::Instance()` and sets the
/// buttons by a mask (8 privacy, 4 service, 2 more games, 1 clear data) and the age icon: `Hw`
/// 9 (8 for its `isRongYao` variant), `Oppo` 14 and `Vivo` 12 with the configured age icon, `Xm`
/// 8; any other store keeps the panel as the scene built it and writes "不支持自动设置的平台 :"
/// followed by the store's name. The four buttons open the publisher services package's pages;
/// they are wired on the first frame.
class APKManager : public Engine::Component {
public:
    /// Mask bit of the privacy-policy button.
    static constexpr int PrivacyBit = 8;
    /// Mask bit of the customer-service button.
    static constexpr int ServiceBit = 4;
    /// Mask bit of the more-games button.
    static constexpr int MoreBit = 2;
    /// Mask bit of the clear-data button.
    static constexpr int CleanBit = 1;

    /// Privacy-policy button.
    Engine::Ref<Engine::GameObject> privacy;
    /// Customer-service button.
    Engine::Ref<Engine::GameObject> service;
    /// More-games button.
    Engine::Ref<Engine::GameObject> more;
    /// Clear-data button.
    Engine::Ref<Engine::GameObject> clean;
    /// Age-rating icon; carries an image.
    Engine::Ref<Engine::GameObject> age;
    /// 12+ icon.
    std::shared_ptr<Engine::Sprite> twelve;
    /// 16+ icon.
    std::shared_ptr<Engine::Sprite> sixteen;

    /// Sets the panel for the configured store.
    void OnEnable() override;
    /// Wires the four buttons to their pages.
    void Start() override;

    /// Shows each button whose bit is set in `b` and hides the others, then shows the icon of
    /// `ageType` (none hides it); an age type outside the enumeration raises std::out_of_range
    /// naming "ageType", after the buttons are set.
    void Set(int b, AdEvent::AgeType ageType);
    /// Opens the privacy policy.
    void Privacy();
    /// Opens the customer-service contact.
    void Service();
    /// Opens the more-games page.
    void More();
    /// Opens the clear-package-data request.
    void CleanPackage();

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<APKManager>& f) {
        f.Add("privacy", &APKManager::privacy)
            .Add("service", &APKManager::service)
            .Add("more", &APKManager::more)
            .Add("clean", &APKManager::clean)
            .Add("age", &APKManager::age)
            .Add("twelve", &APKManager::twelve)
            .Add("sixteen", &APKManager::sixteen);
    }
};
