// borin-promo-server: the promotion service on 127.0.0.1, serving a catalogue folder.
#include "Catalogue.h"
#include "PromoServer.h"
#include "config.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pthread.h>
#include <thread>

namespace {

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

// The demo catalogue beside the executable when installed, else the one in the checkout.
std::string defaultCatalogue() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate : {exe.parent_path() / "promo-catalogue",
                                      exe.parent_path().parent_path() / "share" / "borin" / "promo-catalogue"}) {
            if (std::filesystem::is_regular_file(candidate / "catalogue.json", ec)) return candidate.string();
        }
    }
    return BORIN_PROMO_CATALOGUE;
}

}  // namespace

int main(int argc, char** argv) {
    int port = defaultPort();
    std::string catalogueDir = defaultCatalogue();
    std::string signingText = Settings{}.HTTP_SIG;

    CLI::App cli{"A local promotion service for Borin: the signed promoted-games list and its images, on 127.0.0.1."};
    cli.add_option("--port", port, "port to listen on (0: any free port)")->capture_default_str()->check(CLI::Range(0, 65535));
    cli.add_option("--catalogue", catalogueDir, "folder with catalogue.json and its images")->capture_default_str();
    cli.add_option("--sig", signingText, "signing text, as the game's HTTP_SIG setting (default: the game's default)");
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    auto entries = loadCatalogue(catalogueDir, error);
    if (!entries) {
        say("error: " + error);
        return 1;
    }
    size_t count = entries->size();
    PromoServer server(std::move(*entries), signingText, say);
    if (server.bind(port) < 0) {
        say("error: cannot listen on 127.0.0.1:" + std::to_string(port) + " (in use?)");
        return 1;
    }

    // SIGINT and SIGTERM end the server cleanly: a thread of its own waits for them, so no
    // handler has to do work that is unsafe in a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        say(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        server.stop();
    }).detach();

    say("serving " + std::to_string(count) + " entries from " + catalogueDir + " on " + server.baseUrl());
    server.run();
    return 0;
}
