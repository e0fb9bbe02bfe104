// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// borin-promo-server: the promotion service on 127.0.0.1, serving a catalogue folder.
#include "Catalogue.h"
#include "PromoServer.h"
#include "config.h"
#include "StopSignals.h"
#include "engine/storage/FileUtils.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

namespace {

// Also handed to PromoServer as its log, so the server's lines and main's own share one prefix on
// stderr.
void say(const std::string& line) {
    std::fprintf(stderr, "borin-promo-server: %s\n", line.c_str());
    std::fflush(stderr);
}

// The game's default primary endpoint is this server: take its port from there.
int defaultPort() {
    const std::string host = Settings{}.PROMO_HOST_IP;
    size_t colon = host.rfind(':');
    return colon == std::string::npos ? 80 : std::stoi(host.substr(colon + 1));
}

// The demo catalogue beside the installed game's resources, or in the source tree a build tree names;
// empty when there is neither.
std::string defaultCatalogue() {
    const std::string root = engine::FileUtils::findResourceRoot("").root;
    if (root.empty()) return {};
    std::error_code ec;
    for (const char* folder : {"/promo-catalogue", "/tools/promo-catalogue"}) {
        // Looks for the catalogue file itself, so a folder without one is passed over. The
        // overload with an error code makes a path that cannot be examined count as absent instead
        // of throwing.
        if (std::filesystem::is_regular_file(root + folder + "/catalogue.json", ec)) return root + folder;
    }
    return {};
}

}  // namespace

// Defaults are worked out first, the command line then overwrites them, and the results are
// checked before anything listens. A catalogue that does not load or a port that cannot be bound
// ends the program with status 1 and a line on stderr.
int main(int argc, char** argv) {
    const StopSignals stopSignals;  // before any thread starts
    int port = defaultPort();
    std::string catalogueDir = defaultCatalogue();
    std::string signingText = Settings{}.HTTP_SIG;

    CLI::App cli{"A local promotion service for Borin: the signed promoted-games list and its images, on 127.0.0.1."};
    // capture_default_str copies the value for the help text at this moment, so port must hold its
    // default already.
    cli.add_option("--port", port, "port to listen on (0: any free port)")->capture_default_str()->check(CLI::Range(0, 65535));
    cli.add_option("--catalogue", catalogueDir,
                   "folder with catalogue.json and its images (default: the demo installed with the game)");
    std::string allowedOrigin;
    cli.add_option("--allow-origin", allowedOrigin,
                   "the web page's origin (e.g. http://127.0.0.1:8000) that may read the answers in a browser");
    cli.add_option("--sig", signingText, "signing text, as the game's HTTP_SIG setting (default: the game's default)");
    cli.set_version_flag("--version", std::string("borin-promo-server ") + BORIN_VERSION, "print the version and quit");
    // The macro returns from main by itself on a bad option, and also after --help or --version,
    // so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);

    // Tested after parsing, since --catalogue may have supplied the folder that the default search
    // did not find.
    if (catalogueDir.empty()) {
        say("error: no demo catalogue beside the game's resources; name a folder with --catalogue");
        return 1;
    }
    std::string error;
    auto entries = loadCatalogue(catalogueDir, error);
    if (!entries) {
        say("error: " + error);
        return 1;
    }
    // Taken before the entries are moved into the server, since the vector's size cannot be relied
    // on afterwards.
    size_t count = entries->size();
    PromoServer server(std::move(*entries), signingText, say);
    server.allowOrigin(allowedOrigin);
    if (server.bind(port) < 0) {
        say("error: cannot listen on 127.0.0.1:" + std::to_string(port) + " (in use?)");
        return 1;
    }

    // Registered once the port is bound and before run, so that a signal during serving ends it
    // through stop.
    stopSignals.onSignal([&server](const char* signal) {
        say(std::string("stopping on ") + signal);
        server.stop();
    });

    // Prints the server's own address rather than the requested port, which may have been 0.
    say("serving " + std::to_string(count) + " entries from " + catalogueDir + " on " + server.baseUrl());
    server.run();
    return 0;
}
