#pragma once

// Runs the real tonikey-service for tests: on a port it picks itself, over an SQLite file in a
// temporary folder or a PostgreSQL server started for the test run, plus a small blocking HTTP
// client. No Qt, so that both the service's and the app's tests can use it.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tonikey::testing {

// A private PostgreSQL server in a temporary folder, reachable only over its Unix socket.
// Started as the `postgres` user when the tests run as root (the server refuses root).
class PostgresServer {
public:
    static PostgresServer &shared(); // started once per test program, stopped at exit
    ~PostgresServer();
    // A fresh, empty database; its connection address for --database.
    std::string freshDatabase();
    bool available() const { return ok_; }
    const std::string &error() const { return error_; }

private:
    PostgresServer();
    std::string dir_;
    int port_ = 0;
    bool ok_ = false;
    std::string error_;
    int databases_ = 0;
    std::vector<std::string> runAs_;
};

struct HttpResult {
    int status = 0; // 0: no answer
    std::string body;
    std::map<std::string, std::string> headers; // lower-case names
};

class ServiceProcess {
public:
    // `database` as for --database; "sqlite" alone means a fresh file in a temporary folder.
    explicit ServiceProcess(std::string database, std::vector<std::string> extraArgs = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    int port() const { return port_; }
    std::string baseUrl() const; // http://127.0.0.1:PORT/api
    const std::string &database() const { return database_; }
    const std::string &folder() const { return dir_; }
    void kill9();
    void stop(); // SIGTERM and wait

    HttpResult request(const std::string &method, const std::string &target,
                       const std::string &body = {},
                       const std::map<std::string, std::string> &headers = {}) const;
    HttpResult post(const std::string &target, const std::string &body,
                    const std::map<std::string, std::string> &headers = {}) const {
        return request("POST", target, body, headers);
    }
    HttpResult get(const std::string &target) const { return request("GET", target); }

    // The administrator key the harness configures (its hash is given to the service).
    static const char *adminKey() { return "chave-de-teste-73"; }

private:
    void start();
    std::string dir_;
    std::string database_;
    std::vector<std::string> extra_;
    int pid_ = -1;
    int port_ = 0;
};

std::string serviceExecutable();
// The installation identifiers the database holds, read directly from it.
std::set<std::string> storedInstallIds(const std::string &database);
std::string makeTempDir(const std::string &prefix);
void removeTree(const std::string &dir);

} // namespace tonikey::testing
