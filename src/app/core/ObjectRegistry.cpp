// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/ObjectRegistry.h"

#include "engine/run/ErrorReport.h"

namespace {
std::string quotedId(const std::string& id) { return "id \"" + id + "\""; }
}  // namespace

// Registering an id a second time throws before the map is touched, so the first object stays in
// place.
void ObjectRegistry::add(const std::string& id, Entry entry) {
    if (objects_.count(id)) throw engine::GameError("MyApp:setObject() - " + quotedId(id) + " already exists");
    objects_.emplace(id, std::move(entry));
}

// The reference points into the map and stays valid through later additions, since std::map nodes
// do not move.
const ObjectRegistry::Entry& ObjectRegistry::find(const std::string& id) const {
    auto it = objects_.find(id);
    if (it == objects_.end()) throw engine::GameError("MyApp:getObject() - " + quotedId(id) + " not exists");
    return it->second;
}

// Reached before the static cast in getObjectAs, which cannot check the type itself.
void ObjectRegistry::wrongType(const std::string& id) {
    throw engine::GameError("MyApp:getObject() - " + quotedId(id) + " holds another kind of object");
}
