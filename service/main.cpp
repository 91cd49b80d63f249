// tonikey-service: the online service the app reports to. See the README for running it.

#include "admin_key.h"
#include "api.h"
#include "http_server.h"
#include "storage.h"
#include "write_queue.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

using namespace tonikey::service;
namespace net = boost::asio;

namespace {

const char *const usage = R"(Usage: tonikey-service [options]
       tonikey-service hash-key      (reads a key on standard input, prints its hash)

Options:
  --database sqlite:PATH | postgresql://...   storage (default sqlite:tonikey-service.db)
  --listen HOST:PORT            address to listen on (default 127.0.0.1:8080; port 0 picks one)
  --port-file PATH              write the port actually listened on to PATH
  --threads N                   HTTP threads (default: one per core)
  --pool N                      database connections for reading (default 8)
  --commit-wait MICROSECONDS    longest wait for more writes before a commit (default 500)
  --admin-key-hash-file PATH    administrator key hash (or TONIKEY_ADMIN_KEY_HASH)
  --download PLATFORM=URL       installer address counted and redirected to (repeatable)
  --utc-offset MINUTES          time zone of days and months in the statistics (default -180)
  --rate-address PER_S/BURST    requests per client address (default 20/120; 0 turns it off)
  --rate-install PER_S/BURST    writes per installation (default 0.5/30; 0 turns it off)
  --rate-admin PER_S/BURST      statistics requests per address (default 0.2/10)
  --max-body BYTES              largest request body (default 16384)
  --trust-proxy                 take the client address from X-Forwarded-For
  --access-log PATH|-|off       one JSON line per request (default -: standard output)
  --trust-time-header           take the time from X-Tonikey-Time (tests only)
)";

// For start-up errors. std::exit() does not destroy main()'s local objects, so this is not a way
// to end a service that is already running.
[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "tonikey-service: %s\n", message.c_str());
    std::exit(2);
}

// "20/120" gives 20 per second with a burst of 120. Without a slash the burst is the rate but at
// least 1: "5" gives a burst of 5, "0.5" a burst of 1.
Rate parseRate(const std::string &text) {
    Rate r;
    const auto slash = text.find('/');
    try {
        r.perSecond = std::stod(text.substr(0, slash));
        r.burst = slash == std::string::npos ? std::max(1.0, r.perSecond)
                                             : std::stod(text.substr(slash + 1));
    } catch (const std::exception &) {
        fail("bad rate '" + text + "' (PER_SECOND/BURST)");
    }
    // A rate of 0 is allowed with a burst from 0 up, since it turns the limit off. A positive rate
    // needs a burst of at least 1, so "5/0.5" is refused.
    if (r.perSecond < 0 || r.burst < 0 || (r.perSecond > 0 && r.burst < 1))
        fail("bad rate '" + text + "'");
    return r;
}

// The text is returned with its final newline; AdminKey removes it from a key hash.
std::string readFile(const std::string &path) {
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Handled before the options, and only as the first argument: it needs neither storage nor a
    // listening address.
    if (!args.empty() && args[0] == "hash-key")
        return AdminKey::hashFromStdin();

    std::string database = "sqlite:tonikey-service.db";
    std::string listen = "127.0.0.1:8080";
    std::string portFile;
    std::string accessLog = "-";
    std::string adminHash;
    // The environment is read first, so --admin-key-hash-file replaces it when both are given.
    if (const char *env = std::getenv("TONIKEY_ADMIN_KEY_HASH"))
        adminHash = env;
    // hardware_concurrency() may return 0 when the number of cores is unknown; at least one thread
    // is needed.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int pool = 8;
    std::chrono::microseconds commitWait{500};
    ApiConfig api;
    ServerConfig server;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Advances the loop index, so the value is not read again as an option. It must be called
        // once per option, and whatever follows is taken as the value, even if it starts with two
        // dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                fail(a + " needs a value");
            return args[++i];
        };
        // The whole text must be a number: for "8x", strtol stops at the x and the value is
        // refused. A number too large for long comes back as the largest long and fails the range
        // test.
        auto number = [&](long low, long high) {
            const std::string v = value();
            char *end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < low || n > high)
                fail("bad value for " + a + ": " + v);
            return n;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--database")
            database = value();
        else if (a == "--listen")
            listen = value();
        else if (a == "--port-file")
            portFile = value();
        else if (a == "--threads")
            threads = static_cast<int>(number(1, 256));
        else if (a == "--pool")
            pool = static_cast<int>(number(1, 256));
        else if (a == "--commit-wait")
            commitWait = std::chrono::microseconds(number(0, 100'000));
        else if (a == "--admin-key-hash-file")
            adminHash = readFile(value());
        else if (a == "--download") {
            const std::string v = value();
            const auto eq = v.find('=');
            // The test for a missing equals sign must come first, because the comparison starts
            // right after it. The split is at the first one, so the address may contain more of
            // them. A platform given twice keeps the later address.
            if (eq == std::string::npos || eq == 0 || v.compare(eq + 1, 8, "https://") != 0)
                fail("--download takes PLATFORM=https://...");
            api.downloadUrls[v.substr(0, eq)] = v.substr(eq + 1);
        } else if (a == "--utc-offset")
            api.utcOffsetMs = number(-14 * 60, 14 * 60) * 60'000;
        else if (a == "--rate-address")
            api.perAddress = parseRate(value());
        else if (a == "--rate-install")
            api.perInstall = parseRate(value());
        else if (a == "--rate-admin")
            api.adminPerAddress = parseRate(value());
        else if (a == "--max-body")
            server.maxBody = static_cast<std::size_t>(number(64, 1 << 20));
        else if (a == "--trust-proxy")
            server.trustProxy = true;
        else if (a == "--access-log")
            accessLog = value();
        else if (a == "--trust-time-header")
            api.trustTimeHeader = true;
        else
            fail("unknown option " + a + "\n" + usage);
    }

    // The last colon separates the port, so an IPv6 address keeps its own colons; it is written
    // without brackets.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos)
        fail("--listen takes HOST:PORT");
    boost::system::error_code ec;
    // Only numeric addresses are accepted; a host name is not looked up and is refused.
    const auto address = net::ip::make_address(listen.substr(0, colon), ec);
    if (ec)
        fail("bad listen address " + listen);
    unsigned long port = 0;
    try {
        port = std::stoul(listen.substr(colon + 1));
    } catch (const std::exception &) {
        fail("bad listen port " + listen);
    }
    // Checked while the value is still wide: cast to 16 bits, 65537 would quietly become port 1.
    if (port > 65535)
        fail("bad listen port " + listen);

    std::unique_ptr<Backend> backend;
    try {
        backend = openBackend(database, pool);
    } catch (const StorageError &e) {
        fail(e.what());
    }
    std::unique_ptr<AdminKey> admin;
    try {
        // An empty hash passes and leaves the key unconfigured, which only gives the warning
        // below. Text that is not a hash throws and ends the start.
        admin = std::make_unique<AdminKey>(adminHash);
    } catch (const std::exception &e) {
        fail(e.what());
    }
    if (!admin->configured())
        std::fprintf(stderr, "tonikey-service: no administrator key hash: /api/admin/stats "
                             "refuses every key\n");

    std::FILE *logFile = nullptr;
    if (accessLog == "-")
        logFile = stdout;
    else if (accessLog != "off") {
        logFile = std::fopen(accessLog.c_str(), "a");
        if (!logFile)
            fail("cannot open access log " + accessLog);
    }
    std::unique_ptr<AccessLog> log;
    if (logFile) {
        // setvbuf() must come before the first output to the stream. With a 64 KiB buffer, a
        // request seldom waits for the disk; the timer below limits how long lines stay in memory.
        std::setvbuf(logFile, nullptr, _IOFBF, 1 << 16);
        log = std::make_unique<AccessLog>(logFile);
    }

    // The order of these declarations matters: each object refers to earlier ones, and locals are
    // destroyed in reverse, so nothing is destroyed while a later object still refers to it.
    WriteQueue writes(*backend, 512, commitWait);
    Api handler(*backend, writes, *admin, api);
    net::io_context io(threads);
    std::unique_ptr<HttpServer> http;
    try {
        http = std::make_unique<HttpServer>(
            io, net::ip::tcp::endpoint(address, static_cast<unsigned short>(port)), handler,
            log.get(), server);
    } catch (const boost::system::system_error &e) {
        fail(std::string("cannot listen on ") + listen + ": " + e.what());
    }
    // This only queues the first accept. Clients that connect before io.run() wait in the listen
    // backlog.
    http->start();
    if (!portFile.empty()) {
        // The port is written to a neighbouring file and then renamed, so a program waiting for
        // the port file does not find it empty or half written. The inner block closes the stream,
        // and so flushes it, before the rename.
        const std::string tmp = portFile + ".tmp";
        {
            std::ofstream out(tmp);
            out << http->port() << "\n";
        }
        std::rename(tmp.c_str(), portFile.c_str());
    }
    std::fprintf(stderr, "tonikey-service: %s storage, listening on http://%s:%u\n",
                 backend->name().c_str(), address.to_string().c_str(), http->port());

    net::signal_set signals(io, SIGINT, SIGTERM);
    // io.stop() makes every run() return as soon as its current handler ends, so open connections
    // are not waited for. The wait is armed once, so a second signal has no handler waiting for
    // it.
    signals.async_wait([&](const boost::system::error_code &, int) {
        http->stop();
        io.stop();
    });
    net::steady_timer flushTimer(io);
    // A std::function, because the timer's handler has to start the next wait itself. The handlers
    // refer to the timer and to this variable, so both must live until the threads have been
    // joined. Each wait starts after the previous flush, so two flushes from this chain do not
    // overlap.
    std::function<void()> flushLater = [&] {
        flushTimer.expires_after(std::chrono::seconds(1));
        flushTimer.async_wait([&](const boost::system::error_code &e) {
            if (e)
                return;
            if (log)
                log->flush();
            flushLater();
        });
    };
    flushLater();

    std::vector<std::thread> workers;
    // Counting starts at 1 because the main thread runs the context too: with 4 threads, 3 are
    // created here.
    for (int i = 1; i < threads; ++i)
        workers.emplace_back([&io] { io.run(); });
    io.run();
    for (auto &t : workers)
        t.join();
    // Stopped only after the join, when no HTTP thread is left to submit more. An answer that
    // still arrives is merely posted to io, which exists but no longer runs.
    writes.stop();
    // Writes out the lines logged since the timer last ran.
    if (log)
        log->flush();
    return 0;
}
