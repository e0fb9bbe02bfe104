// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "net/CurlLibrary.h"

#include "engine/log/Log.h"

#ifdef BORIN_CURL_SONAME
#include "run/LoadedFunction.h"

#include <SDL.h>

#include <string>
#endif

namespace engine {

// Supplies curl as a table of function pointers, filled from a library opened at run time when
// BORIN_CURL_SONAME is defined and from the curl linked into the program otherwise. The
// curlLibrary function fills the table on its first call and returns the same pointer from then
// on. Each deleter carries such a table and frees its handle through it, so the smart pointers
// work the same in both builds.
void CurlMultiDeleter::operator()(CURLM* multi) const {
    curl->multi_cleanup(multi);
    // Balances the global_init that the client's setUp runs before multi_init. It comes last
    // because cleaning up the multi handle still needs curl's global state.
    curl->global_cleanup();
}
void CurlEasyDeleter::operator()(CURL* easy) const { curl->easy_cleanup(easy); }
// Frees the whole chain from its head, so headers appended after the owner took the list go with
// it.
void CurlSlistDeleter::operator()(curl_slist* list) const { curl->slist_free_all(list); }
void CurlUrlDeleter::operator()(CURLU* url) const { curl->url_cleanup(url); }

#ifdef BORIN_CURL_SONAME

namespace {

const CurlLibrary* open(Log& log) {
    // Opened once and never closed: curl's threads and TLS state may outlive any one client.
    void* object = SDL_LoadObject(BORIN_CURL_SONAME);
    if (!object) {
        log.error(std::string("HTTP: cannot open " BORIN_CURL_SONAME ": ") + SDL_GetError());
        return nullptr;
    }
    // Static, so the pointer returned below stays valid for the rest of the run.
    static CurlLibrary table;
    // Shared by all the lookups and tested once after the last of them.
    std::string missing;
    loadFunction(object, "curl_global_init", table.global_init, missing);
    loadFunction(object, "curl_global_cleanup", table.global_cleanup, missing);
    loadFunction(object, "curl_version_info", table.version_info, missing);
    loadFunction(object, "curl_multi_init", table.multi_init, missing);
    loadFunction(object, "curl_multi_cleanup", table.multi_cleanup, missing);
    loadFunction(object, "curl_multi_add_handle", table.multi_add_handle, missing);
    loadFunction(object, "curl_multi_remove_handle", table.multi_remove_handle, missing);
    loadFunction(object, "curl_multi_perform", table.multi_perform, missing);
    loadFunction(object, "curl_multi_info_read", table.multi_info_read, missing);
    loadFunction(object, "curl_multi_poll", table.multi_poll, missing);
    loadFunction(object, "curl_multi_wakeup", table.multi_wakeup, missing);
    loadFunction(object, "curl_easy_init", table.easy_init, missing);
    loadFunction(object, "curl_easy_cleanup", table.easy_cleanup, missing);
    loadFunction(object, "curl_easy_setopt", table.easy_setopt, missing);
    loadFunction(object, "curl_easy_getinfo", table.easy_getinfo, missing);
    loadFunction(object, "curl_easy_strerror", table.easy_strerror, missing);
    loadFunction(object, "curl_slist_append", table.slist_append, missing);
    loadFunction(object, "curl_slist_free_all", table.slist_free_all, missing);
    loadFunction(object, "curl_url", table.url, missing);
    loadFunction(object, "curl_url_cleanup", table.url_cleanup, missing);
    loadFunction(object, "curl_url_set", table.url_set, missing);
    loadFunction(object, "curl_url_get", table.url_get, missing);
    loadFunction(object, "curl_free", table.free, missing);
    // All or nothing: one missing function rejects the table, so callers need not test single
    // pointers before a call.
    if (!missing.empty()) {
        log.error("HTTP: " BORIN_CURL_SONAME " has no " + missing);
        return nullptr;
    }
    return &table;
}

}  // namespace

const CurlLibrary* curlLibrary(Log& log) {
    // A failure is kept too: after a null, later transfers fail at once without another try at
    // opening the library or a second error in the log.
    static const CurlLibrary* table = open(log);
    return table;
}

#else

const CurlLibrary* curlLibrary(Log&) {
    // Filled by position, so the order must match the fields of CurlLibrary. Adding and removing a
    // handle share one signature, and swapping those two would still compile.
    static const CurlLibrary table{&curl_global_init,      &curl_global_cleanup,   &curl_version_info,
                                   &curl_multi_init,       &curl_multi_cleanup,    &curl_multi_add_handle,
                                   &curl_multi_remove_handle, &curl_multi_perform, &curl_multi_info_read,
                                   &curl_multi_poll,       &curl_multi_wakeup,
                                   &curl_easy_init,        &curl_easy_cleanup,     &curl_easy_setopt,
                                   &curl_easy_getinfo,     &curl_easy_strerror,    &curl_slist_append,
                                   &curl_slist_free_all,   &curl_url,              &curl_url_cleanup,
                                   &curl_url_set,          &curl_url_get,          &curl_free};
    return &table;
}

#endif

}  // namespace engine
