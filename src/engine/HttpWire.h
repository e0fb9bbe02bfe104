// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What every HTTP client sends alike: method names, the form body, the schemes it speaks.
#pragma once

#include "engine/Http.h"

#include <string>

namespace engine {

const char* methodName(HttpRequest::Method method);
// application/x-www-form-urlencoded, as curl_easy_escape escapes: every byte but letters, digits
// and "-._~" as %XX.
std::string formBody(const HttpForm& form);
// http and https only, in any case.
bool speaksScheme(const std::string& url);

}  // namespace engine
