// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/PromotionStart.h"

#include "app/promotion/Http.h"
#include "app/MyApp.h"
#include "engine/KeyValueStore.h"

void startPromotion(MyApp& app) {
    if (!app.settings().promotion) return;
    if (!app.isObjectExists(app.INSTANCE_HTTP)) {
        app.setObject(app.INSTANCE_HTTP, HTTP::create(app, app.engine().http()));
        app.engine().log().detail("create " + app.INSTANCE_HTTP);
    }
    engine::KeyValueStore& store = app.engine().store();
    bool firstPush = store.getBoolForKey("firstPush", true);
    if (!firstPush && app._first) {
        app._first = false;
        std::static_pointer_cast<HTTP>(app.getObject(app.INSTANCE_HTTP))->GetAppList();
    }
    if (firstPush) {
        store.setBoolForKey("firstPush", false);
        app._first = true;
    }
}
