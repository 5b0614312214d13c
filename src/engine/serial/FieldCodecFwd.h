#pragma once

namespace Engine {

/// How one field type is read, dumped and cloned; specialisations live in FieldCodec.h.
template <typename T, typename Enable = void>
struct FieldCodec;

}  // namespace Engine
