#pragma once
// A small plain-http server on 127.0.0.1 for tests of code that fetches over the network (one
// thread per connection, "Connection: close"), and a helper that runs frames until a condition
// holds (network answers take real time). Replies can be made broken on purpose through `raw`.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace fb::test {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    /// When set, sent as it is instead of a formed answer (truncated or malformed answers).
    std::string raw;
    /// Waits this long before answering.
    int delayMs = 0;
    /// When set, the answer goes out one byte at a time with this pause between bytes.
    int trickleMs = 0;

    static HttpReply Redirect(const std::string& location, int status = 302) {
        HttpReply r;
        r.status = status;
        r.headers.push_back({"Location", location});
        return r;
    }
};

class LoopbackServer {
public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    /// Binds a free port on 127.0.0.1; connections queue until Start.
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackServer() {
        Stop();
        if (fd_ >= 0) ::close(fd_);
    }

    /// Answers requests for this exact path (query excluded); a path ending in '*' is a prefix.
    void Route(const std::string& path, Handler handler) {
        std::lock_guard<std::mutex> lock(m_);
        routes_[path] = std::move(handler);
    }
    void Start() {
        accept_ = std::thread([this] { AcceptLoop(); });
    }
    void Stop() {
        stop_ = true;
        if (accept_.joinable()) accept_.join();
        std::vector<std::thread> conns;
        {
            std::lock_guard<std::mutex> lock(m_);
            conns.swap(conns_);
        }
        for (auto& t : conns) t.join();
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// Requests answered so far.
    int served() const { return served_.load(); }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::lock_guard<std::mutex> lock(m_);
            conns_.emplace_back([this, c] { Serve(c); });
        }
    }
    // Reads the request head; false when the client sent no plain HTTP (a TLS hello, say).
    bool ReadHead(int c, std::string& path) {
        std::string head;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && !stop_) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[2048];
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            head.append(buf, static_cast<size_t>(n));
            size_t k = std::min<size_t>(head.size(), 4);
            if (head.compare(0, k, "GET ", k) != 0) return false;
        }
        size_t sp = head.find(' ', 4);
        if (sp == std::string::npos) return false;
        path = head.substr(4, sp - 4);
        size_t q = path.find('?');
        if (q != std::string::npos) path.resize(q);
        return true;
    }
    Handler Find(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_);
        auto it = routes_.find(path);
        if (it != routes_.end()) return it->second;
        for (auto& [route, h] : routes_)
            if (!route.empty() && route.back() == '*' &&
                path.compare(0, route.size() - 1, route, 0, route.size() - 1) == 0)
                return h;
        return nullptr;
    }
    void Send(int c, const std::string& data, int trickleMs = 0) {
        size_t done = 0;
        while (done < data.size() && !stop_) {
            size_t chunk = trickleMs > 0 ? 1 : data.size() - done;
            ssize_t n = ::send(c, data.data() + done, chunk, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
            if (trickleMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(trickleMs));
        }
    }
    void Serve(int c) {
        std::string path;
        if (!ReadHead(c, path)) {
            Send(c, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            ::close(c);
            return;
        }
        Handler h = Find(path);
        HttpReply r;
        if (h) {
            r = h(path);
        } else {
            r.status = 404;
            r.body = "not found";
            r.contentType = "text/plain";
        }
        for (int waited = 0; waited < r.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!r.raw.empty()) {
            Send(c, r.raw, r.trickleMs);
        } else {
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Type: " + r.contentType +
                              "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
            for (auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
            out += "\r\n" + r.body;
            Send(c, out, r.trickleMs);
        }
        ++served_;
        ::shutdown(c, SHUT_WR);
        // Drain briefly so the client reads everything before the socket goes.
        char buf[256];
        pollfd p{c, POLLIN, 0};
        while (::poll(&p, 1, 50) > 0 && ::recv(c, buf, sizeof buf, 0) > 0) {
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread accept_;
    std::mutex m_;
    std::map<std::string, Handler> routes_;
    std::vector<std::thread> conns_;
};

/// Runs 1/60 s frames until done() holds or the wall-clock limit passes; false on the limit.
template <class Pred>
bool PumpUntil(Pred done, double limitSeconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Engine::Frame(Engine::kHeadlessDelta);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace fb::test
