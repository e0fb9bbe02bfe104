// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/promotion/Http.h"

#include "app/promotion/DeviceInfo.h"
#include "engine/run/Engine.h"

// Wires the promotion parts together: the list fetch hands its entries to the rotation, the
// rotation passes a picture's path to the overlay, and the overlay calls back to open a link or
// report a broken picture. The hooks capture this, so the object must stay at one address while
// they can run.
HTTP::HTTP(const PromotionContext& context, engine::HttpClient& client)
    : requests_(context.engine.log(), client, context.settings.HTTP_SIG,
                DeviceInfo::getDeviceId(context.engine.device().platformName())),
      cache_(context.engine, requests_),
      overlay_(context, {[this] { rotation_.openLink(); },
                         [this](const std::string& path, const std::string& reason) {
                             cache_.dropBrokenImage(path, reason);
                         }}),
      rotation_(context, cache_, [this](const std::string& path) { overlay_.createImg(path); }),
      list_(context, requests_, [this](std::vector<PromoEntry> list) { rotation_.takeList(std::move(list)); }) {}
