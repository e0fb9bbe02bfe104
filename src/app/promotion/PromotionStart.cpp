// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromotionStart.h"

#include "app/promotion/Http.h"
#include "engine/run/Engine.h"
#include "engine/storage/KeyValueStore.h"

#include <memory>

// Sets up the promotion client and decides whether this call fetches the list. With the setting
// off it returns before touching the registry or the store. Otherwise the client is created if
// absent, even on a call that fetches nothing, and the stored "firstPush" together with the
// in-memory _first settles the fetch.
void startPromotion(AppState& state, ObjectRegistry& registry, const PromotionContext& context) {
    if (!context.settings.promotion) return;
    engine::Engine& eng = context.engine;
    if (!registry.isObjectExists(state.INSTANCE_HTTP)) {
        registry.setObject(state.INSTANCE_HTTP, std::make_shared<HTTP>(context, eng.http()));
        eng.log().detail("create " + state.INSTANCE_HTTP);
    }
    engine::KeyValueStore& store = eng.store();
    bool firstPush = store.getBoolForKey("firstPush", true);
    if (!firstPush && state._first) {
        state._first = false;
        registry.getObjectAs<HTTP>(state.INSTANCE_HTTP)->GetAppList();
    }
    if (firstPush) {
        store.setBoolForKey("firstPush", false);
        state._first = true;
    }
}
