// AnalyticsCollector: a loopback HTTP endpoint that keeps each event once.
#include "tools/collector/AnalyticsCollector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace loom::tools {

namespace {

// Accepts one connection at a time on a background thread, reads a request, stores its new events
// and closes the connection. Serve waits for clients and owns their sockets, Handle reads and
// limits the request, and Take validates the JSON and updates the state. The mutex guards the
// lists and counters that Take changes and the accessors copy out. The constructor finishes all
// setup before it starts the thread, and the destructor joins the thread before releasing what it
// uses.
constexpr std::size_t kMostHeader = 16 * 1024;
constexpr std::size_t kMostBody = 4 * 1024 * 1024;
constexpr int kClientSeconds = 5;

std::string Answer(int status, const std::string& body) {
    const char* reason = status == 200   ? "OK"
                         : status == 204 ? "No Content"
                         : status == 400 ? "Bad Request"
                         : status == 405 ? "Method Not Allowed"
                                         : "Payload Too Large";
    // The browser build posts from the page's own origin (another port): it may.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nAccess-Control-Allow-Origin: *\r\nAccess-Control-Allow-Methods: POST\r\n"
           "Access-Control-Allow-Headers: Content-Type\r\nContent-Type: application/json\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// send may accept only part of the text, so the loop goes on from what was sent. MSG_NOSIGNAL
// turns a closed peer into an error return instead of a SIGPIPE that would end the process; the
// rest of the answer is then dropped.
void SendAll(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// The value of Content-Length in a header block, or -1; only digits are taken.
long long ContentLength(const std::string& header) {
    std::string lower = header;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Header names ignore case, hence the lowered copy. The leading line break ties the match to
    // the start of a line, so "X-Content-Length:" doesn't match; the pattern is 2 + 15 = 17
    // characters long.
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return -1;
    std::size_t i = at + 17;
    while (i < lower.size() && lower[i] == ' ') ++i;
    long long n = 0;
    std::size_t digits = 0;
    // Twelve digits at most keep n below 10^12, so it can't overflow.
    for (; i < lower.size() && std::isdigit(static_cast<unsigned char>(lower[i])) && digits < 12; ++i, ++digits)
        n = n * 10 + (lower[i] - '0');
    return digits == 0 ? -1 : n;
}

}  // namespace

AnalyticsCollector::AnalyticsCollector(Options options) : options_(std::move(options)) {
    if (!options_.output.empty()) {
        std::ifstream in(options_.output);
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions off, a line that doesn't parse gives a discarded value, which is no
            // object, so a half-written line is skipped rather than stopping the start.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("id") && j["id"].is_string()) {
                seen_.insert(j["id"].get<std::string>());
                taken_.push_back(line);
            }
        }
        out_ = std::fopen(options_.output.c_str(), "ab");
        if (!out_) throw std::runtime_error("cannot write " + options_.output.string());
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    socklen_t size = sizeof address;
    // getsockname comes after bind because only then is the port known when 0 was asked for.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Taken before the cleanup, since close and fclose may change errno. The cleanup is done
        // by hand because a constructor that throws never runs its destructor.
        const std::string why = std::strerror(errno);
        if (listener_ >= 0) close(listener_);
        if (out_) std::fclose(out_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " + why);
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

AnalyticsCollector::~AnalyticsCollector() {
    // The thread uses the listener and the file, so both stay open until join returns. Join also
    // waits for a request in progress, including its answer delay.
    stop_ = true;
    thread_.join();
    close(listener_);
    if (out_) std::fclose(out_);
}

std::string AnalyticsCollector::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

std::vector<std::string> AnalyticsCollector::Taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

std::size_t AnalyticsCollector::Duplicates() const {
    std::lock_guard lock(mutex_);
    return duplicates_;
}

std::size_t AnalyticsCollector::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

void AnalyticsCollector::Serve() {
    while (!stop_) {
        pollfd ready = {listener_, POLLIN, 0};
        // The 50 ms timeout lets the loop look at stop_ even when no client comes.
        if (poll(&ready, 1, 50) != 1) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Applies to each recv or send, not to the request as a whole.
        timeval limit{kClientSeconds, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        Handle(client);
        close(client);
    }
}

void AnalyticsCollector::Handle(int client) {
    std::string data;
    char buffer[8192];
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMostHeader) return;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string header = data.substr(0, headerEnd);
    if (header.rfind("OPTIONS ", 0) == 0) return SendAll(client, Answer(204, ""));
    if (header.rfind("POST ", 0) != 0) return SendAll(client, Answer(405, "{}"));
    const long long length = ContentLength(header);
    if (length < 0) return SendAll(client, Answer(400, "{\"error\":\"no Content-Length\"}"));
    // Refused before any more of the body is read. The cast is sound because negative lengths have
    // already returned.
    if (static_cast<unsigned long long>(length) > kMostBody) return SendAll(client, Answer(413, "{}"));
    // The reads that found the header's end may have brought part of the body along.
    std::string body = data.substr(headerEnd + 4);
    while (body.size() < static_cast<std::size_t>(length)) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        body.append(buffer, static_cast<std::size_t>(n));
    }
    body.resize(static_cast<std::size_t>(length));
    int status = 200;
    const std::string answer = Take(body, status);
    // Take has released the mutex by now, so the accessors can already see the batch during the
    // delay.
    if (options_.answerDelay.count() > 0) std::this_thread::sleep_for(options_.answerDelay);
    SendAll(client, Answer(status, answer));
}

// The whole batch is checked before any of it is kept.
std::string AnalyticsCollector::Take(const std::string& body, int& status) {
    const nlohmann::json batch = nlohmann::json::parse(body, nullptr, false);
    const bool shaped = batch.is_object() && batch.contains("events") && batch["events"].is_array();
    bool valid = shaped;
    if (shaped)
        for (const nlohmann::json& e : batch["events"])
            valid = valid && e.is_object() && e.contains("id") && e["id"].is_string() && !e["id"].get<std::string>().empty();
    if (!valid) {
        status = 400;
        return "{\"error\":\"expected {\\\"events\\\": [events, each with an \\\"id\\\"]}\"}";
    }
    std::lock_guard lock(mutex_);
    ++batches_;
    std::size_t taken = 0, duplicates = 0;
    for (const nlohmann::json& e : batch["events"]) {
        // insert reports false for a known id, also within one batch: ids a, b, a give taken 2 and
        // duplicates 1.
        if (!seen_.insert(e["id"].get<std::string>()).second) {
            ++duplicates;
            continue;
        }
        std::string line = e.dump();
        if (out_) {
            std::fprintf(out_, "%s\n", line.c_str());
            // Flushed per event, so the line has left this process's buffer before the client gets
            // its answer.
            std::fflush(out_);
        }
        taken_.push_back(std::move(line));
        ++taken;
    }
    duplicates_ += duplicates;
    return "{\"taken\":" + std::to_string(taken) + ",\"duplicates\":" + std::to_string(duplicates) + "}";
}

}  // namespace loom::tools
