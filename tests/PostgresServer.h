// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// A real PostgreSQL from Debian's packages for tests: a cluster in a temporary folder on a free port
// of 127.0.0.1, run as an unprivileged user (nobody, when the tests run as root), stopped at the end.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

class PostgresServer {
public:
    PostgresServer() {
        bin_ = findBin();
        if (bin_.empty()) throw std::runtime_error("no PostgreSQL under /usr/lib/postgresql (postgresql package)");
        char pattern[] = "/tmp/borin-pg-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for PostgreSQL");
        dir_ = pattern;
        port_ = freePort();
        std::string asUser;
        if (geteuid() == 0) {
            // PostgreSQL refuses to run as root.
            run("chown nobody:nogroup " + dir_);
            asUser = "runuser -u nobody -- ";
        }
        run(asUser + bin_ + "/initdb -D " + dir_ + "/data -U borin -A trust --no-sync -E UTF8 >" + dir_ + "/initdb.log 2>&1");
        run(asUser + bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -o '-p " + std::to_string(port_) +
            " -k " + dir_ + " -c listen_addresses=127.0.0.1 -c fsync=off' start >/dev/null");
        stop_ = asUser + bin_ + "/pg_ctl -D " + dir_ + "/data -m fast -w stop >/dev/null";
    }
    ~PostgresServer() {
        // A server that will not stop is left to the folder's removal; nothing to report from here.
        if (!stop_.empty() && std::system(stop_.c_str()) != 0) std::fputs("PostgreSQL did not stop\n", stderr);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A fresh database of its own for each name.
    std::string createDatabase(const std::string& name) {
        run("psql -q -h 127.0.0.1 -p " + std::to_string(port_) + " -U borin -d postgres -c 'CREATE DATABASE " + name + "' >/dev/null");
        return url(name);
    }
    std::string url(const std::string& database) const {
        return "postgresql://borin@127.0.0.1:" + std::to_string(port_) + "/" + database;
    }

private:
    static std::string findBin() {
        std::error_code ec;
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(entry.path() / "bin/initdb")) found.push_back((entry.path() / "bin").string());
        return found.empty() ? std::string() : found.back();
    }
    static int freePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("no free port");
        int port = ntohs(addr.sin_port);
        close(fd);
        return port;
    }
    void run(const std::string& command) {
        int status = std::system(command.c_str());
        if (status != 0) throw std::runtime_error("PostgreSQL: failed: " + command + " (see " + dir_ + ")");
    }

    std::string bin_;
    std::string dir_;
    std::string stop_;
    int port_ = 0;
};

}  // namespace testing_support
