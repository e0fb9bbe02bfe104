// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// borin-scores: the score service, which stores only what a replay of each submitted run scores.
#include "ScoreService.h"
#include "ScoreStore.h"
#include "StopSignals.h"
#include "engine/storage/FileUtils.h"
#include "engine/run/System.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

// Messages go to stderr, leaving stdout alone; main also hands this function to the service as its
// log callback.
void say(const std::string& line) {
    std::fprintf(stderr, "borin-scores: %s\n", line.c_str());
    std::fflush(stderr);
}

// $XDG_DATA_HOME/borin-scores, as the game keeps its saves; empty without a home.
std::string defaultDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an unset, empty or relative value falls through to HOME. With
    // XDG_DATA_HOME=data and HOME=/srv/game the result is /srv/game/.local/share/borin-scores.
    if (data && data[0] == '/') return std::string(data) + "/borin-scores";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/borin-scores";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const StopSignals stopSignals;  // before any thread starts, the replays and the store among them
    std::string host = "127.0.0.1";
    int port = 8643;
    // Set before parsing, so --database replaces it and an account without a home can still run by
    // naming one.
    std::string database = defaultDataFolder();
    std::string resources;
    std::string allowedOrigin;
    ServiceLimits limits;
    std::size_t connections = 4;

    CLI::App cli{"The Borin score service: every submitted run is replayed, and only the score the replay reaches is kept."};
    cli.add_option("--host", host, "address to listen on")->capture_default_str();
    cli.add_option("--port", port, "port to listen on (0: any free port)")->capture_default_str()->check(CLI::Range(0, 65535));
    cli.add_option("--database", database,
                   "a folder for scores.sqlite (default: $XDG_DATA_HOME/borin-scores), or postgresql://... for a shared PostgreSQL");
    cli.add_option("--resources", resources, "folder holding the game's res/ (default: the installed game's)");
    cli.add_option("--allow-origin", allowedOrigin, "the web page's origin (e.g. http://127.0.0.1:8000) that may read the answers in a browser");
    cli.add_option("--submissions-per-minute", limits.submissionsPerMinute, "runs one address may send a minute")
        ->capture_default_str()->check(CLI::Range(0.1, 1e6));
    cli.add_option("--replays", limits.replays, "runs replayed at once (default: one a core)")->check(CLI::Range(1, 1024));
    cli.add_option("--connections", connections, "PostgreSQL connections")->capture_default_str()->check(CLI::Range(1, 256));
    cli.set_version_flag("--version", std::string("borin-scores ") + BORIN_VERSION, "print the version and quit");
    // Returns from main on --help, --version or a rejected option, before a store is opened or a
    // port bound.
    CLI11_PARSE(cli, argc, argv);
    // Replays are headless: no display and no sound device.
    engine::preferHeadlessDrivers();

    if (database.empty()) {
        say("error: no home folder for the scores; name one with --database");
        return 1;
    }
    engine::FileUtils::ResourceLookup lookup = engine::FileUtils::findResourceRoot(resources);
    if (lookup.root.empty()) {
        say("error: no folder holding the game's res/; name one with --resources");
        return 1;
    }
    // Declared outside the try block to outlive it, and before the service, which works on *store:
    // locals are destroyed in reverse order, so the service goes first.
    std::unique_ptr<ScoreStore> store;
    try {
        store = openScoreStore(database, connections);
    } catch (const StoreError& e) {
        say(std::string("error: ") + e.what());
        return 1;
    }
    ScoreService service(*store, lookup.root, say, limits);
    service.allowOrigin(allowedOrigin);
    // A negative result means the address could not be bound. Binding comes before the line that
    // logs baseUrl(), since with --port 0 the port is not known until then.
    if (service.bind(host, port) < 0) {
        say("error: cannot listen on " + host + ":" + std::to_string(port) + " (in use?)");
        return 1;
    }

    // Registered once the service is bound and before run(), so the callback has a live service to
    // stop; it holds a reference, not a copy.
    stopSignals.onSignal([&service](const char* signal) {
        say(std::string("stopping on ") + signal);
        service.stop();
    });

    const bool shared = database.rfind("postgres", 0) == 0;
    say("scores in " + (shared ? std::string("PostgreSQL") : database + "/scores.sqlite") + ", on " + service.baseUrl());
    service.run();
    return 0;
}
