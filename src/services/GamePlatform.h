/*
 * Numbers the stores and gives each number a text name, in two hand-written lists that have to be
 * kept in step.
 */
#pragma once

#include "engine/serial/EnumTraits.h"

namespace PublicComponentCenter {

/// The app stores the publisher services package can be built for; the package serves the store
/// set through `AdComponent::CurrentGamePlatformType`.
enum class GamePlatform : int {
    // The values run from 100 to 117 and are written out one by one, so inserting or reordering
    // entries does not shift the others. No entry is 0, so a zero-initialised GamePlatform names
    // no store; AdComponent starts from this one explicitly.
    Hw = 100,
    HwOverseas = 101,
    Oppo = 102,
    Vivo = 103,
    Google = 104,
    Toutiao = 105,
    Xm = 106,
    Mz = 107,
    HwQg = 108,
    OppoQg = 109,
    VivoQg = 110,
    Qq = 111,
    Wx = 112,
    Bilibili = 113,
    Zfb = 114,
    BdQg = 115,
    TtoQg = 116,
    W4399 = 117,
};

}  // namespace PublicComponentCenter

// The list is not derived from the enum: a new enumerator needs its own entry here, fully
// qualified because this stands outside the namespace.
LUMO_ENUM_NAMES(
    PublicComponentCenter::GamePlatform, {PublicComponentCenter::GamePlatform::Hw, "Hw"},
    {PublicComponentCenter::GamePlatform::HwOverseas, "HwOverseas"},
    {PublicComponentCenter::GamePlatform::Oppo, "Oppo"}, {PublicComponentCenter::GamePlatform::Vivo, "Vivo"},
    {PublicComponentCenter::GamePlatform::Google, "Google"}, {PublicComponentCenter::GamePlatform::Toutiao, "Toutiao"},
    {PublicComponentCenter::GamePlatform::Xm, "Xm"}, {PublicComponentCenter::GamePlatform::Mz, "Mz"},
    {PublicComponentCenter::GamePlatform::HwQg, "HwQg"}, {PublicComponentCenter::GamePlatform::OppoQg, "OppoQg"},
    {PublicComponentCenter::GamePlatform::VivoQg, "VivoQg"}, {PublicComponentCenter::GamePlatform::Qq, "Qq"},
    {PublicComponentCenter::GamePlatform::Wx, "Wx"}, {PublicComponentCenter::GamePlatform::Bilibili, "Bilibili"},
    {PublicComponentCenter::GamePlatform::Zfb, "Zfb"}, {PublicComponentCenter::GamePlatform::BdQg, "BdQg"},
    {PublicComponentCenter::GamePlatform::TtoQg, "TtoQg"}, {PublicComponentCenter::GamePlatform::W4399, "W4399"});
