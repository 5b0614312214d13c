#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "services/AgeType.h"
#include "services/GamePlatform.h"

/// The build's store configuration: which app store this build is for, the age rating that store
/// shows and whether it is the `Hw` variant without a clear-data button.
///
/// It stands on a root object of the first scene that holds it, keeps that object across scene
/// loads and registers in `Instance` when created; on its first frame it tells the publisher
/// services package which store to serve. Only the first one persists: one met in a later scene
/// while the first lives stays an ordinary object of that scene, so revisiting a scene that holds
/// one does not pile up copies.
class AutoTester : public Engine::Component {
public:
    /// The configuration object.
    static const Engine::Ref<AutoTester>& Instance() { return instance; }

    /// The store this build is for.
    PublicComponentCenter::GamePlatform platform = PublicComponentCenter::GamePlatform::Hw;
    /// The age rating shown on stores that want one.
    AdEvent::AgeType ageType = AdEvent::AgeType::None;
    /// The `Hw` variant that has no clear-data button.
    bool isRongYao = false;

    /// Keeps the object across scene loads and registers it in `Instance`.
    void Awake() override;
    /// Makes the publisher services package serve `platform`.
    void Start() override;

    /// Declares the stored fields.
    static void DeclareFields(Engine::Fields<AutoTester>& f) {
        f.Add("platform", &AutoTester::platform)
            .Add("ageType", &AutoTester::ageType)
            .Add("isRongYao", &AutoTester::isRongYao);
    }

private:
    inline static Engine::Ref<AutoTester> instance;
};
