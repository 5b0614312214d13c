#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class AssetStore;
class GameObject;

/// What a reference field asks the loader to resolve once every object of the file exists.
struct PendingRef {
    /// Where the reference was written, for error lines ("file: Obj/Path: Type.field[2]").
    std::string where;
    /// Scene path, "./relative" path, or "template/Name".
    std::string path;
    /// Registered component type the reference names, or empty.
    std::string componentType;
    /// Object holding the field (for "./" paths).
    GameObject* holder = nullptr;
    /// Binds the found object; returns an error message, or empty on success.
    std::function<std::string(GameObject*)> bind;
};

/// State shared by the field readers while one file is loaded: where we are (for error lines),
/// the errors found so far, the asset store, and references waiting to be resolved.
class LoadContext {
public:
    /// Starts a context for `fileLabel` (the file's name as error lines show it).
    LoadContext(std::string fileLabel, AssetStore& assets) : file(std::move(fileLabel)), assets(assets) {}

    /// The file's name as error lines show it.
    const std::string file;
    /// Asset store the file's asset references resolve against.
    AssetStore& assets;
    /// Path of the object being read.
    std::string objectPath;
    /// Field being read, with indices ("Vehicle.seats[2]").
    std::string fieldPath;
    /// How many "children" lists enclose the entry being read.
    int depth = 0;
    /// Object holding the field being read.
    GameObject* holder = nullptr;
    /// Every error found, one complete line each.
    std::vector<std::string> errors;
    /// References to resolve after all objects exist.
    std::vector<PendingRef> pendingRefs;

    /// Records an error at the current object and field.
    void Error(const std::string& message) { errors.push_back(Where() + ": " + message); }
    /// "file: object: field" for the current position.
    std::string Where() const {
        std::string w = file;
        if (!objectPath.empty()) w += ": " + objectPath;
        if (!fieldPath.empty()) w += ": " + fieldPath;
        return w;
    }
    /// Defers a reference to the end of the load.
    void DeferRef(std::string path, std::string componentType, std::function<std::string(GameObject*)> bind) {
        pendingRefs.push_back({Where(), std::move(path), std::move(componentType), holder, std::move(bind)});
    }
};

}  // namespace Engine
