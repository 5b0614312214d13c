/*
 * Keeps settings as prefixed entries in the page's local storage, through two JavaScript functions
 * that catch the storage's exceptions and hand them back as text. Reading returns a single JSON
 * document with either the entries or an error. Write, Remove and SetAside share one change
 * function, and for them an empty string means success.
 */
#include "platform/web/LocalStorageBackend.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// Each call answers with a text made by malloc (freed here), or null. Storage access itself can
// throw (a browser that refuses it), so every call is guarded.
// clang-format off
EM_JS(char*, lumo_storage_read_all, (const char* prefix), {
    var answer;
    try {
        var start = UTF8ToString(prefix);
        var entries = {};
        for (var i = 0; i < window.localStorage.length; ++i) {
            var key = window.localStorage.key(i);
            // The prefix must stand at the very start. Entries set aside begin with "LumoPark."
            // instead of "LumoPark/", so they are not read back as settings.
            if (key !== null && key.indexOf(start) === 0) entries[key.substring(start.length)] = window.localStorage.getItem(key);
        }
        answer = JSON.stringify({entries : entries});
    } catch (e) {
        answer = JSON.stringify({error : String(e && e.name ? e.name + ": " + e.message : e)});
    }
    var size = lengthBytesUTF8(answer) + 1;
    var text = _malloc(size);
    stringToUTF8(answer, text, size);
    return text;
});

// Null pointers choose the action: with `to` the held value is copied there first, and without
// `value` the source entry is removed. An empty text still has a non-null pointer, so it is stored
// and not taken for a removal.
EM_JS(char*, lumo_storage_change, (const char* from, const char* to, const char* value), {
    try {
        var source = UTF8ToString(from);
        if (to) {
            var held = window.localStorage.getItem(source);
            // Copying comes before the removal: if the copy throws, for instance on a full quota,
            // the original entry stays.
            if (held !== null) window.localStorage.setItem(UTF8ToString(to), held);
        }
        if (value)
            window.localStorage.setItem(source, UTF8ToString(value));
        else
            window.localStorage.removeItem(source);
        return 0;
    } catch (e) {
        var answer = String(e && e.name ? e.name + ": " + e.message : e);
        var size = lengthBytesUTF8(answer) + 1;
        var text = _malloc(size);
        stringToUTF8(answer, text, size);
        return text;
    }
});
// clang-format on

std::string Take(char* text) {
    // Null is the change function's success answer and becomes the empty string.
    if (!text) return {};
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned.get();
}

}  // namespace

namespace Engine {

bool LocalStorageBackend::ReadAll(std::map<std::string, std::string>& entries, std::string& error) {
    // Parsing with exceptions off turns malformed text into a discarded value, which is no object
    // and so ends as "no answer".
    const nlohmann::json answer = nlohmann::json::parse(Take(lumo_storage_read_all(kPrefix)), nullptr, false);
    if (!answer.is_object() || !answer.contains("entries")) {
        error = answer.is_object() ? answer.value("error", std::string("no answer")) : "no answer";
        return false;
    }
    // Adds to the caller's map and overwrites equal keys; it does not clear the map first.
    for (const auto& [key, value] : answer["entries"].items()) entries[key] = value.get<std::string>();
    return true;
}

std::string LocalStorageBackend::Write(const std::string& key, const std::string& text) {
    return Take(lumo_storage_change((kPrefix + key).c_str(), nullptr, text.c_str()));
}

std::string LocalStorageBackend::Remove(const std::string& key) {
    return Take(lumo_storage_change((kPrefix + key).c_str(), nullptr, nullptr));
}

std::string LocalStorageBackend::SetAside(const std::string& key) {
    return Take(lumo_storage_change((kPrefix + key).c_str(), (kAsidePrefix + key).c_str(), nullptr));
}

std::string LocalStorageBackend::Describe() const { return "the browser's local storage"; }

std::string LocalStorageBackend::DescribeAside() const { return std::string("its \"") + kAsidePrefix + "\" entries"; }

}  // namespace Engine
