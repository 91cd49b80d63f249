/*
 * Runs the HTTP connections. HttpServer accepts sockets and gives each a Session on its own
 * strand; the session reads a request, passes it to the Api, posts the answer back to its strand,
 * writes it, logs it and reads again while the connection is kept alive. Only one of these steps
 * is pending at a time, so the session's members need no lock. Each pending handler holds a
 * shared_ptr to the session, which ends when the last one is gone. The access log is shared by all
 * sessions and has its own mutex.
 */
#include "http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

namespace tonikey::service {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Lines from different threads are written whole, one after another. They stay in the stream's
// buffer until it fills or flush() is called.
void AccessLog::write(const std::string &line) {
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), out_);
}

void AccessLog::flush() {
    std::lock_guard lock(mutex_);
    std::fflush(out_);
}

namespace {

std::string jsonEscape(std::string_view s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += ch;
    }
    return out;
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Api &api, AccessLog *log, const ServerConfig &config)
        : stream_(std::move(socket)), api_(api), log_(log), config_(config) {
        // The peer may already be gone by now; the error code keeps that from throwing, and the
        // address is then logged as "?".
        beast::error_code ec;
        const auto remote = stream_.socket().remote_endpoint(ec);
        peer_ = ec ? "?" : remote.address().to_string();
    }

    // The session is created on the acceptor's strand, so its first read is dispatched to its own.
    // This cannot be done in the constructor, because shared_from_this() needs an existing
    // shared_ptr.
    void start() {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

private:
    void read() {
        // A Beast parser handles a single message, so each request gets a new one with its limits
        // set again. The buffer is kept, since it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(config_.maxBody);
        parser_->header_limit(static_cast<std::uint32_t>(config_.maxHeader));
        stream_.expires_after(std::chrono::seconds(config_.idleSeconds));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        // Here the client has left or was too slow, so there is nobody to answer and nothing is
        // logged.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset ||
            ec == net::error::eof)
            return close();
        started_ = std::chrono::steady_clock::now();
        // The rest of the body is still unread and would be taken for the next request, so the
        // connection closes after this answer. Method and path are set to "?" so that the log does
        // not repeat those of the previous request.
        if (ec == http::error::body_limit) {
            method_ = "?";
            path_ = "?";
            keepAlive_ = false;
            return send({413, R"({"error":"body too large"})"});
        }
        if (ec) {
            method_ = "?";
            path_ = "?";
            keepAlive_ = false;
            return send({400, R"({"error":"malformed request"})"});
        }
        auto &req = parser_->get();
        keepAlive_ = req.keep_alive();
        version_ = req.version();
        Request r;
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        r.body = std::move(req.body());
        r.remote = peer_;
        if (config_.trustProxy) {
            const auto forwarded = req["X-Forwarded-For"];
            if (!forwarded.empty()) {
                // The proxy appends the address it saw; earlier entries are the client's claims.
                const auto comma = forwarded.rfind(',');
                // From "a, b" this takes " b", and the loop below removes the space, leaving "b".
                // A header without a comma is used whole.
                auto last =
                    comma == beast::string_view::npos ? forwarded : forwarded.substr(comma + 1);
                while (!last.empty() && last.front() == ' ')
                    last.remove_prefix(1);
                r.remote = std::string(last);
            }
        }
        r.authorization = std::string(req[http::field::authorization]);
        r.timeHeader = std::string(req["X-Tonikey-Time"]);
        method_ = r.method;
        path_ = r.target.substr(0, r.target.find('?'));
        head_ = req.method() == http::verb::head;
        api_.handle(r, [self = shared_from_this()](Response response) {
            // Writes answer from the write queue's thread: go back to the session's strand.
            net::post(self->stream_.get_executor(),
                      [self, response = std::move(response)]() mutable {
                          self->send(std::move(response));
                      });
        });
    }

    void send(Response response) {
        // One answer at a time per connection: the session's own message is reused.
        auto *res = &response_;
        // This empties the header fields but not the body, which is cleared separately. Without
        // it, a header such as Retry-After would carry over to the next answer on the connection.
        res->clear();
        res->body().clear();
        res->version(version_);
        res->result(static_cast<http::status>(response.status));
        res->set(http::field::server, "tonikey-service");
        res->set(http::field::content_type, response.contentType);
        for (auto &[name, value] : response.headers)
            res->set(name, value);
        // This must come after version(): HTTP/1.0 and 1.1 express the same wish with different
        // Connection headers.
        res->keep_alive(keepAlive_);
        status_ = response.status;
        bytes_ = response.body.size();
        res->body() = std::move(response.body);
        // Content-Length is computed from the full body, which is then dropped for HEAD; the
        // client thus learns the size that GET would have sent.
        res->prepare_payload();
        if (head_)
            res->body().clear();
        // The deadline is set anew for the write, so a client that does not take its answer is
        // dropped too.
        stream_.expires_after(std::chrono::seconds(config_.idleSeconds));
        http::async_write(
            stream_, *res,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
    }

    // The request is logged even if the write failed. The duration runs from the end of reading
    // the request to the end of the write, so a slow upload is not part of it.
    void onWrite(beast::error_code ec) {
        if (log_) {
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - started_)
                                  .count();
            const auto t = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
            char line[512];
            // Method and path are cut before they are escaped, so that the cut cannot fall inside
            // an escape sequence.
            std::snprintf(line, sizeof line,
                          "{\"t\":\"%s\",\"remote\":\"%s\",\"method\":\"%s\",\"path\":\"%s\","
                          "\"status\":%d,\"bytes\":%zu,\"ms\":%.3f}\n",
                          isoTime(t).c_str(), jsonEscape(peer_).c_str(),
                          jsonEscape(method_.substr(0, 16)).c_str(),
                          jsonEscape(path_.substr(0, 200)).c_str(), status_, bytes_, ms);
            log_->write(line);
        }
        if (ec || !keepAlive_)
            return close();
        read();
    }

    // Only the sending side is shut down here. No further handler is started, so the last
    // shared_ptr goes away and destroying the stream closes the socket.
    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    // The session owns none of these three; the Api, the log and the server's configuration must
    // outlive its handlers.
    Api &api_;
    AccessLog *log_;
    const ServerConfig &config_;
    std::string peer_;
    std::string method_;
    std::string path_;
    unsigned version_ = 11;
    bool keepAlive_ = true;
    bool head_ = false;
    int status_ = 0;
    std::size_t bytes_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace

// Any failure here throws, for example when the port is taken, so a constructed server is already
// bound and listening. Address reuse must be set before bind() to have an effect; it lets a
// restarted service bind while old connections are still winding down.
HttpServer::HttpServer(net::io_context &io, const tcp::endpoint &at, Api &api, AccessLog *log,
                       ServerConfig config)
    : io_(io), acceptor_(net::make_strand(io)), api_(api), log_(log), config_(config) {
    acceptor_.open(at.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen(net::socket_base::max_listen_connections);
}

// With port 0 the system picks one at bind(), so the actual number is asked of the socket.
unsigned short HttpServer::port() const {
    return acceptor_.local_endpoint().port();
}

void HttpServer::start() {
    accept();
}

void HttpServer::stop() {
    // The acceptor is not safe to use from two threads at once, so the close runs on its strand,
    // where accept() runs as well.
    net::post(acceptor_.get_executor(), [this] {
        beast::error_code ec;
        acceptor_.close(ec);
    });
}

void HttpServer::accept() {
    // Each socket gets a new strand, so sessions run in parallel while the handlers of one session
    // do not overlap. A failed accept does not end the loop; only closing the acceptor does.
    acceptor_.async_accept(net::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor_.is_open())
            return;
        if (!ec) {
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(std::move(socket), api_, log_, config_)->start();
        }
        accept();
    });
}

} // namespace tonikey::service
