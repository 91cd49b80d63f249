/*
 * Runs the servers the tests need as child processes and talks to them. A ServiceProcess forks the
 * service executable, learns its port from a file that the service writes, and then answers
 * request() over that port until stop(), kill9() or the destructor ends it. PostgresServer starts
 * one database server and hands out connection addresses that can be given to ServiceProcess as
 * its database. Both own a temporary folder and end their process before deleting it. Short
 * commands such as initdb go through run(), which blocks until the child exits.
 */
#include "service_harness.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <libpq-fe.h>
#include <pwd.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tonikey::testing {

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

std::string serviceExecutable() {
    if (const char *env = std::getenv("TONIKEY_SERVICE_EXE"))
        return env;
    return TONIKEY_SERVICE_EXE_PATH;
}

// mkdtemp replaces the six X's in place, so the template must be a writable string, and afterwards
// it holds the path to return. The caller owns the folder and hands it to removeTree when done.
std::string makeTempDir(const std::string &prefix) {
    std::string templ = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    return templ;
}

// Failures are put in `ec` and dropped instead of being thrown, because destructors call this.
void removeTree(const std::string &dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

namespace {

// Runs a command to its end; its output is captured only when asked for, since a server it
// starts in the background would otherwise hold the pipe open.
int run(const std::vector<std::string> &argv, const std::string &stdinText = {},
        std::string *output = nullptr) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        // With no `output`, both stdout and stderr go to /dev/null; with it, only stdout is
        // captured and stderr stays that of the test program.
        if (output) {
            dup2(out[1], 1);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        // The child's own copy of in[1] has to go too: while it is open, a command reading stdin
        // to the end would never see that end.
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        std::vector<char *> args;
        for (const auto &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, which must run and be flushed only there.
        _exit(127);
    }
    close(in[0]);
    // The read loop below ends only when every write end is closed, the parent's included.
    close(out[1]);
    // All the input is written before any output is read, so it has to be short enough for the
    // pipe to hold.
    if (!stdinText.empty())
        (void)!write(in[1], stdinText.data(), stdinText.size());
    close(in[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while (output && (n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output)
        *output = text;
    // A command killed by a signal gives -1, the same as a failed pipe(), so callers need only
    // compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The hash is computed at the first call and shared by every later service in the program. If the
// initialiser throws, the static stays unset and the next call tries again.
const std::string &adminHashFile() {
    static const std::string path = [] {
        const std::string dir = makeTempDir("tonikey-adminkey");
        std::string hash;
        if (run({serviceExecutable(), "hash-key"}, std::string(ServiceProcess::adminKey()) + "\n",
                &hash) != 0)
            throw std::runtime_error("hash-key failed");
        const std::string file = dir + "/admin.hash";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(file) << hash;
        return file;
    }();
    return path;
}

// Gives 20000 to 49999: a draw of 61234 leaves 1234 and so yields 21234. Nothing is probed, hence
// the retries by the caller.
int freePortGuess() {
    std::random_device rd;
    return 20000 + static_cast<int>(rd() % 30000);
}

} // namespace

PostgresServer &PostgresServer::shared() {
    static PostgresServer server;
    return server;
}

// Failures are recorded in error_ with ok_ left false, not thrown, so callers must check
// available() before asking for a database.
PostgresServer::PostgresServer() {
    const std::string bin = "/usr/lib/postgresql/15/bin/";
    if (!fs::exists(bin + "initdb")) {
        error_ = "PostgreSQL 15 is not installed";
        return;
    }
    dir_ = makeTempDir("tonikey-pg");
    if (geteuid() == 0) {
        const passwd *pw = getpwnam("postgres");
        if (!pw) {
            error_ = "no postgres user to run the server as";
            return;
        }
        // mkdtemp creates the folder for its owner alone, so the server's user must own it before
        // initdb can write there.
        chown(dir_.c_str(), pw->pw_uid, pw->pw_gid);
        runAs_ = {"setpriv", "--reuid=" + std::to_string(pw->pw_uid),
                  "--regid=" + std::to_string(pw->pw_gid), "--clear-groups", "--"};
    }
    // Prefixes the user switch when running as root; otherwise runAs_ is empty and the command is
    // unchanged.
    auto as = [this](std::vector<std::string> cmd) {
        std::vector<std::string> full = runAs_;
        full.insert(full.end(), cmd.begin(), cmd.end());
        return full;
    };
    std::string log;
    if (run(as({bin + "initdb", "-D", dir_ + "/data", "-U", "postgres", "--auth=trust", "-E",
                "UTF8", "--no-sync"}),
            {}, &log) != 0) {
        error_ = "initdb failed: " + log;
        return;
    }
    for (int attempt = 0; attempt < 5 && !ok_; ++attempt) {
        port_ = freePortGuess();
        // With listen_addresses empty there is no TCP port: the number only names the socket file
        // inside dir_, and clients must give the same pair as host and port.
        const std::string opts = "-k " + dir_ + " -p " + std::to_string(port_) +
                                 " -c listen_addresses= -c fsync=on -c max_connections=200";
        // -w makes pg_ctl wait until the server is ready, so ok_ means that connections can be
        // made.
        ok_ = run(as({bin + "pg_ctl", "-D", dir_ + "/data", "-o", opts, "-l", dir_ + "/log", "-w",
                      "start"})) == 0;
    }
    if (!ok_)
        error_ = "pg_ctl start failed, see " + dir_ + "/log";
}

// The folder is removed even when the server never started, since initdb may have failed after it
// was made. The immediate mode skips an orderly shutdown, which data about to be deleted doesn't
// need.
PostgresServer::~PostgresServer() {
    if (ok_) {
        std::vector<std::string> cmd = runAs_;
        for (const auto &a :
             {std::string("/usr/lib/postgresql/15/bin/pg_ctl"), std::string("-D"), dir_ + "/data",
              std::string("-m"), std::string("immediate"), std::string("-w"), std::string("stop")})
            cmd.push_back(a);
        run(cmd);
    }
    if (!dir_.empty())
        removeTree(dir_);
}

std::string PostgresServer::freshDatabase() {
    const std::string base =
        "postgresql:///postgres?host=" + dir_ + "&port=" + std::to_string(port_) + "&user=postgres";
    PGconn *c = PQconnectdb(base.c_str());
    // The process id and a counter keep names distinct, such as t4321_1 and then t4321_2.
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    PGresult *r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    const bool created = PQresultStatus(r) == PGRES_COMMAND_OK;
    // The text belongs to the connection, so it is copied before PQfinish frees it.
    const std::string message = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!created)
        throw std::runtime_error("CREATE DATABASE failed: " + message);
    return "postgresql:///" + name + "?host=" + dir_ + "&port=" + std::to_string(port_) +
           "&user=postgres";
}

// An unreadable database, or one without the table, gives an empty set, just like one with no
// installations.
std::set<std::string> storedInstallIds(const std::string &database) {
    std::set<std::string> ids;
    if (database.rfind("sqlite:", 0) == 0) {
        sqlite3 *db = nullptr;
        // Without SQLITE_OPEN_CREATE a missing file is an error and isn't created empty. substr(7)
        // drops the "sqlite:" prefix.
        if (sqlite3_open_v2(database.substr(7).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db, "SELECT install_id FROM installs", -1, &s, nullptr);
            while (s && sqlite3_step(s) == SQLITE_ROW)
                ids.insert(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return ids;
    }
    PGconn *c = PQconnectdb(database.c_str());
    PGresult *r = PQexec(c, "SELECT install_id FROM installs");
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
        ids.insert(PQgetvalue(r, i, 0));
    PQclear(r);
    PQfinish(c);
    return ids;
}

ServiceProcess::ServiceProcess(std::string database, std::vector<std::string> extraArgs)
    : dir_(makeTempDir("tonikey-service")), extra_(std::move(extraArgs)) {
    database_ = database == "sqlite" ? "sqlite:" + dir_ + "/service.db" : std::move(database);
    start();
}

ServiceProcess::~ServiceProcess() {
    stop();
    removeTree(dir_);
}

// Listening on port 0 lets the system pick a free port, which the service then reports through the
// port file.
void ServiceProcess::start() {
    const std::string portFile = dir_ + "/port";
    std::vector<std::string> argv = {serviceExecutable(),
                                     "--database",
                                     database_,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--port-file",
                                     portFile,
                                     "--threads",
                                     "4",
                                     "--admin-key-hash-file",
                                     adminHashFile(),
                                     "--access-log",
                                     dir_ + "/access.log",
                                     "--trust-time-header"};
    argv.insert(argv.end(), extra_.begin(), extra_.end());
    pid_ = fork();
    if (pid_ == 0) {
        std::vector<char *> args;
        for (auto &a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // Waits up to 400 × 25 ms, about 10 seconds.
    for (int i = 0; i < 400; ++i) {
        std::ifstream in(portFile);
        // Extraction fails while the file is absent or still empty, and the loop simply tries
        // again.
        if (in >> port_ && port_ > 0)
            return;
        int status = 0;
        // Notices a service that died early, including a failed execv. This call has already
        // reaped it, so pid_ is cleared and no later signal can reach a reused process id.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("tonikey-service exited at start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    throw std::runtime_error("tonikey-service did not start");
}

void ServiceProcess::kill9() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

// Clearing pid_ makes a second call, such as the destructor's, do nothing. port_ is kept, so later
// requests go to the old address.
void ServiceProcess::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::string ServiceProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api";
}

HttpResult ServiceProcess::request(const std::string &method, const std::string &target,
                                   const std::string &body,
                                   const std::map<std::string, std::string> &headers) const {
    HttpResult result;
    try {
        net::io_context io;
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(30));
        stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                              static_cast<unsigned short>(port_)));
        // A target of "/ping" becomes "/api/ping", while one already starting with "/api" is sent
        // as it is; 11 means HTTP/1.1.
        http::request<http::string_body> req(
            http::string_to_verb(method), target.rfind("/api", 0) == 0 ? target : "/api" + target,
            11);
        req.set(http::field::host, "127.0.0.1");
        if (!body.empty() || method == "POST")
            req.set(http::field::content_type, "application/json");
        // set() replaces a field of the same name, so the caller can override the two set above.
        for (const auto &[k, v] : headers)
            req.set(k, v);
        req.body() = body;
        // Derives Content-Length from the body, so it must follow the assignment.
        req.prepare_payload();
        http::write(stream, req);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        http::read(stream, buffer, parser);
        const auto &res = parser.get();
        result.status = static_cast<int>(res.result_int());
        result.body = res.body();
        for (const auto &field : res) {
            std::string name(field.name_string());
            for (auto &c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A field that occurs more than once keeps its last value.
            result.headers[name] = std::string(field.value());
        }
    } catch (const std::exception &) {
        // Any failure, from a refused connection to a broken answer, becomes status 0, so tests of
        // a stopped service need no try block.
        result.status = 0;
    }
    return result;
}

} // namespace tonikey::testing
