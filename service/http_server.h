#pragma once

// HTTP/1.1 on Boost.Beast: one acceptor, keep-alive sessions, each on its own strand of a
// multi-threaded io_context. Bodies are bounded, slow clients time out, and every answered
// request is written to the access log (method, path without query, status, size, duration).

#include "api.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <cstdio>
#include <memory>
#include <mutex>

namespace tonikey::service {

struct ServerConfig {
    std::size_t maxBody = 16 * 1024;
    std::size_t maxHeader = 8 * 1024;
    int idleSeconds = 30;
    bool trustProxy = false; // take the client address from X-Forwarded-For
};

class AccessLog {
public:
    explicit AccessLog(std::FILE *out) : out_(out) {}
    void write(const std::string &line);
    void flush();

private:
    std::mutex mutex_;
    std::FILE *out_;
};

class HttpServer {
public:
    HttpServer(boost::asio::io_context &io, const boost::asio::ip::tcp::endpoint &at, Api &api,
               AccessLog *log, ServerConfig config);
    unsigned short port() const;
    void start();
    void stop();

private:
    void accept();

    boost::asio::io_context &io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    Api &api_;
    AccessLog *log_;
    ServerConfig config_;
};

} // namespace tonikey::service
