#pragma once

#include "engine/scene/ComponentType.h"
#include "engine/serial/FieldCodec.h"
#include "engine/serial/FieldCodecFwd.h"
#include "engine/serial/FieldPathGuard.h"

namespace Engine {

/// Collects the stored fields of component class C, once, for loading, dumping and cloning.
///
/// A component declares its fields in a static `DeclareFields(Fields<C>& f)`:
/// `f.Add("seats", &Vehicle::seats).Add("vehicleColor", &Vehicle::vehicleColor);`
template <typename C>
class Fields {
public:
    /// Fills `type`'s field list.
    explicit Fields(ComponentType& type) : type(type) {}

    /// Declares member `member` under `name`.
    template <typename V, typename Owner>
    Fields& Add(const char* name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "member of another class");
        V C::*m = member;
        type.fields.push_back(FieldInfo{name,
                                        [m, name](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                            FieldPathGuard guard(ctx, std::string(name));
                                            FieldCodec<V>::Load(j, static_cast<C&>(c).*m, ctx);
                                        },
                                        [m](const Component& c, const DumpContext& ctx) {
                                            return FieldCodec<V>::Dump(static_cast<const C&>(c).*m, ctx);
                                        },
                                        [m](Component& d, const Component& s, const CloneMap& map) {
                                            FieldCodec<V>::Copy(static_cast<C&>(d).*m, static_cast<const C&>(s).*m,
                                                                map);
                                        }});
        return *this;
    }

private:
    ComponentType& type;
};

}  // namespace Engine
