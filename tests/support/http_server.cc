/*
 * A loopback HTTP/1.1 server whose replies tests set per path. The acceptor thread polls the
 * listening socket and a stop pipe and gives each accepted connection a thread; serve reads one
 * request, records it under mutex_, wakes waitForRequests, then answers with the path's reply, at
 * once, after a delay, never, or when answerHeldReplies lets go, and ends by close, reset or hold.
 * Closing a pipe's write end makes its read end readable for every poller at once: the stop pipe
 * ends all threads, the answer pipe releases held replies.
 */
#include "support/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace qmtest {

namespace {

using Clock = std::chrono::steady_clock;

// ASCII letters only; header names are compared through it without case.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Any status not listed goes out with the phrase "Status".
std::string reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Port 0 lets the kernel pick a free port, which getsockname reads back into `port`.
int listenOnLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// False when the peer left before taking every byte.
bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string HttpRequest::header(std::string_view name) const {
  const std::string wanted = lowerCase(name);
  // The first header whose name matches wins; a missing header and an empty one both give "".
  for (const auto& [key, value] : headers)
    if (lowerCase(key) == wanted) return value;
  return {};
}

HttpServer::HttpServer() {
  // Clients reach the server directly, whatever proxy the environment names.
  const char* noProxy = std::getenv("no_proxy");
  if (!noProxy || std::string_view(noProxy).find("127.0.0.1") == std::string_view::npos)
    setenv("no_proxy", noProxy && *noProxy ? (std::string(noProxy) + ",127.0.0.1").c_str() : "127.0.0.1", 1);
  listener_ = listenOnLoopback(port_);
  if (listen(listener_, 64) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0 || pipe2(answerPipe_, O_CLOEXEC) != 0) {
    close(listener_);
    throw std::runtime_error("listen");
  }
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
  close(stopPipe_[1]);  // wakes every thread that polls the read end
  // The acceptor is joined first because it alone appends to connections_, which is then read
  // without the lock.
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  close(stopPipe_[0]);
  close(answerPipe_[0]);
  if (answerPipe_[1] >= 0) close(answerPipe_[1]);
  close(listener_);
}

void HttpServer::answerHeldReplies() {
  std::lock_guard lock(mutex_);
  // -1 marks the end closed, so a second call does nothing and the destructor skips it.
  if (answerPipe_[1] < 0) return;
  close(answerPipe_[1]);  // wakes every reply held back, now and later
  answerPipe_[1] = -1;
}

std::string HttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::setReply(const std::string& path, HttpReply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void HttpServer::setOtherReply(HttpReply reply) {
  std::lock_guard lock(mutex_);
  otherReply_ = std::move(reply);
}

std::vector<HttpRequest> HttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool HttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Counts every request recorded since the server started, earlier ones included; false when the
  // timeout passes first.
  return requestRead_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

HttpReply HttpServer::replyFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = replies_.find(path);
  if (it != replies_.end()) return it->second;
  // An exact path wins, then the reply set for all other paths, then a 404 with HttpReply's other
  // defaults; the reply is copied out under the lock.
  if (otherReply_) return *otherReply_;
  HttpReply notFound;
  notFound.status = 404;
  return notFound;
}

void HttpServer::acceptLoop() {
  while (true) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop pipe is checked first, so a stop ends the loop even while a connection waits.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Only this thread adds threads; the destructor joins them after it ended.
    connections_.emplace_back([this, connection] { serve(connection); });
  }
}

bool HttpServer::readRequest(int connection, HttpRequest& request, bool& cut) {
  std::string data;
  size_t headerEnd = std::string::npos;
  size_t bodyLength = 0;
  std::optional<size_t> cutAfter;
  bool continueSent = false;
  char chunk[65536];
  while (true) {
    // The head is parsed once, when the blank line first arrives: "POST /grade?x=1 HTTP/1.1" gives
    // method "POST", target "/grade?x=1" and path "/grade".
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const std::string head = data.substr(0, headerEnd);
      size_t lineEnd = head.find("\r\n");
      const std::string requestLine = head.substr(0, lineEnd);
      const size_t space1 = requestLine.find(' ');
      const size_t space2 = requestLine.find(' ', space1 + 1);
      request.method = requestLine.substr(0, space1);
      request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
      request.path = request.target.substr(0, request.target.find('?'));
      while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        // Lines without a colon are skipped; spaces after the colon are trimmed from the value.
        if (colon == std::string::npos) continue;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
        request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
      }
      const std::string length = request.header("Content-Length");
      // Without Content-Length, strtoul reads "" and the body is 0 bytes.
      bodyLength = std::strtoul(length.c_str(), nullptr, 10);
      headerEnd += 4;
      // The cut comes from the reply set for this path when the headers arrive; a reply set later
      // does not change it.
      cutAfter = replyFor(request.path).resetAfterBodyBytes;
    }
    // The cut is tried before the length, so it wins even over a complete body: with
    // resetAfterBodyBytes 10, the request keeps its first 10 body bytes and cut is set.
    if (headerEnd != std::string::npos && cutAfter && data.size() - headerEnd >= *cutAfter) {
      request.body = data.substr(headerEnd, *cutAfter);
      cut = true;
      return true;
    }
    if (headerEnd != std::string::npos) {
      if (data.size() - headerEnd >= bodyLength) {
        request.body = data.substr(headerEnd, bodyLength);
        return true;
      }
      // 100 Continue goes once, and only while the body is still short.
      if (!continueSent && lowerCase(request.header("Expect")) == "100-continue") {
        sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
        continueSent = true;
      }
    }
    pollfd fds[2] = {{connection, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents) return false;
    // Short reads while a cut nears, so that no more than asked is read.
    size_t room = sizeof chunk;
    // Example: a body from byte 200, a cut after 10 bytes and 205 bytes read give room 5, so the
    // read stops at the cut.
    if (cutAfter && headerEnd != std::string::npos) room = std::min(room, headerEnd + *cutAfter - data.size());
    ssize_t n = recv(connection, chunk, room, 0);
    if (n < 0 && errno == EINTR) continue;
    // A peer that closes before the request is whole gives false, and nothing is recorded.
    if (n <= 0) return false;
    data.append(chunk, static_cast<size_t>(n));
  }
}

void HttpServer::serve(int connection) {
  HttpRequest request;
  bool cut = false;
  const bool read = readRequest(connection, request, cut);
  // A cut request is recorded and waiters are woken like any other, then the connection is reset
  // with no reply.
  if (read && cut) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    requestRead_.notify_all();
    end(connection, HttpReply::Ending::kReset);
  } else if (read) {
    const HttpReply reply = replyFor(request.path);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    requestRead_.notify_all();
    // Holding back: wait for the delay, or until the server stops (then no
    // reply goes) or lets held replies go.
    pollfd held[2] = {{stopPipe_[0], POLLIN, 0}, {answerPipe_[0], POLLIN, 0}};
    // neverAnswer waits with no timeout; a delay of 0 skips the poll and answers at once.
    const int wait = reply.neverAnswer ? -1 : static_cast<int>(reply.delay.count());
    int ready = wait == 0 ? 0 : poll(held, 2, wait);
    while (ready < 0 && errno == EINTR) ready = poll(held, 2, wait);
    // The answer pipe alone counts as the delay ending; a readable stop pipe keeps ready above 0,
    // so nothing is sent and no ending is applied.
    if (ready > 0 && !held[0].revents) ready = 0;
    if (ready == 0 && !reply.raw.empty()) {
      sendAll(connection, reply.raw);
    } else if (ready == 0) {
      std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
      // bodyRepeats 3 with body "ab" sends Content-Length 6 and "ab" three times; bodyRepeats 0
      // sends no length and repeats the body without end.
      if (reply.bodyRepeats > 0)
        response += "Content-Length: " + std::to_string(reply.body.size() * reply.bodyRepeats) + "\r\n";
      response += "Content-Type: text/plain\r\nConnection: close\r\n";
      for (const auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
      response += "\r\n";
      if (sendAll(connection, response)) {
        // An endless body stops when the client hangs up or the server stops.
        pollfd stopped = {stopPipe_[0], POLLIN, 0};
        for (uint64_t sent = 0; reply.bodyRepeats == 0 || sent < reply.bodyRepeats; ++sent) {
          // A zero timeout checks for a stop without waiting, once per repeat of an endless body.
          if (reply.bodyRepeats == 0 && poll(&stopped, 1, 0) != 0) break;
          if (!sendAll(connection, reply.body)) break;
          bodyBytesSent_ += reply.body.size();
        }
      }
    }
    if (ready == 0) end(connection, reply.ending);
  }
  close(connection);
}

void HttpServer::end(int connection, HttpReply::Ending ending) const {
  if (ending == HttpReply::Ending::kReset) {
    // A close with a zero linger time resets the connection.
    const linger now = {1, 0};
    // The close that follows in serve then sends a reset instead of the usual end of stream.
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  } else if (ending == HttpReply::Ending::kHold) {
    pollfd fds[2] = {{connection, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    char byte = 0;
    // Until the client hangs up (or sends more) or the server stops.
    while (true) {
      const int ready = poll(fds, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      // Bytes the client sends are read one at a time and dropped; the hold ends when recv returns
      // 0 or fails, on a poll error, or when the server stops.
      if (ready < 0 || fds[1].revents || recv(connection, &byte, 1, 0) <= 0) break;
    }
  }
}

int unusedLocalPort() {
  int port = 0;
  // The kernel hands out the port, and its socket is closed again before the number is returned.
  close(listenOnLoopback(port));
  return port;
}

}  // namespace qmtest
