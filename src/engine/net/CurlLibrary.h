// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The libcurl functions the HTTP client calls, through one table. Where libcurl is a shared system
// library it is opened at the first transfer, so a run that sends nothing never loads it and the
// libraries it brings along; elsewhere the table holds the linked functions.
#pragma once

#include <curl/curl.h>

#include <memory>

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
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned int extraCount, int timeoutMs, int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL* easy);
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    CURLU* (*url)();
    void (*url_cleanup)(CURLU* url);
    CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* content, unsigned int flags);
    CURLUcode (*url_get)(CURLU* url, CURLUPart part, char** content, unsigned int flags);
    void (*free)(void* p);
};

// Owners of curl's handles; each frees through the table it was made with.
struct CurlMultiDeleter {
    const CurlLibrary* curl = nullptr;
    // The multi handle, then the global state set up with it.
    void operator()(CURLM* multi) const;
};
struct CurlEasyDeleter {
    const CurlLibrary* curl = nullptr;
    void operator()(CURL* easy) const;
};
struct CurlSlistDeleter {
    const CurlLibrary* curl = nullptr;
    void operator()(curl_slist* list) const;
};
struct CurlUrlDeleter {
    const CurlLibrary* curl = nullptr;
    void operator()(CURLU* url) const;
};

// The table, or null (with the reason logged once) when libcurl cannot be opened. Kept for the run.
const CurlLibrary* curlLibrary(Log& log);

using CurlMultiPtr = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlSlistPtr = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlDeleter>;

}  // namespace engine
