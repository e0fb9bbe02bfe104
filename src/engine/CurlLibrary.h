// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The libcurl functions the HTTP client calls, through one table. Where libcurl is a shared system
// library it is opened at the first transfer, so a run that sends nothing never loads it and the
// libraries it brings along; elsewhere the table holds the linked functions.
#pragma once

#include <curl/curl.h>

namespace engine {

class Log;

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    void (*global_cleanup)();
    curl_version_info_data* (*version_info)(CURLversion version);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* easy);
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// The table, or null (with the reason logged once) when libcurl cannot be opened. Kept for the run.
const CurlLibrary* curlLibrary(Log& log);

}  // namespace engine
