// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The object registry: shared objects by a text id, each kept with its type so it comes back as what it is.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

class ObjectRegistry {
public:
    template <class T>
    void setObject(const std::string& id, std::shared_ptr<T> object) {
        add(id, {std::move(object), typeid(T)});
    }
    std::shared_ptr<void> getObject(const std::string& id) const { return find(id).object; }
    bool isObjectExists(const std::string& id) const { return objects_.count(id) > 0; }

    // The object under `id` as the type it was registered with; anything else is an error, as a
    // missing id is.
    template <class T>
    std::shared_ptr<T> getObjectAs(const std::string& id) const {
        const Entry& entry = find(id);
        if (entry.type != std::type_index(typeid(T))) wrongType(id);
        return std::static_pointer_cast<T>(entry.object);
    }

private:
    struct Entry {
        std::shared_ptr<void> object;
        std::type_index type;
    };
    void add(const std::string& id, Entry entry);
    const Entry& find(const std::string& id) const;
    [[noreturn]] static void wrongType(const std::string& id);

    std::map<std::string, Entry> objects_;
};
