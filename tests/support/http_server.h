// A small HTTP/1.1 server for tests, listening on 127.0.0.1 at a port the
// system picks.
//
// Each connection is served on its own thread: the server reads one request
// (with a Content-Length body; "Expect: 100-continue" is honoured), records it,
// and answers with the reply set for the request's path (404 with an empty body
// when none is set), then closes the connection. A reply can be held back for a
// while, or for ever, to play a slow or silent server. Every member may be
// called from the test's thread while connections are served; the destructor
// closes every connection, answered or not, and joins the threads. A reply
// can also be given as raw bytes and end the connection in a way of its own
// (closed, reset, or held open), to play an answer cut off in transit, or the
// server can reset the connection part-way through the request. Making a
// server adds 127.0.0.1 to the process's no_proxy, so clients never reach it
// through a proxy.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qmtest {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent, query included
  std::string path;    // the target without its query
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  /// The first header of that name, ignoring case; empty when absent.
  std::string header(std::string_view name) const;
};

struct HttpReply {
  /// How the connection ends once the reply is sent.
  enum class Ending {
    kClose,  // closed in the ordinary way
    kReset,  // reset (RST), as a server that crashes does
    kHold,   // held open, silent, until the client hangs up or the server stops
  };
  int status = 200;
  std::string body = "";
  std::vector<std::pair<std::string, std::string>> headers = {};
  std::chrono::milliseconds delay{0};
  bool neverAnswer = false;
  /// The body is sent this many times over, from one copy; 0 sends it again
  /// and again, without a length, until the client hangs up or the server stops.
  uint64_t bodyRepeats = 1;
  /// When not empty, these bytes are sent in place of the status line,
  /// headers and body above, as they are.
  std::string raw = "";
  Ending ending = Ending::kClose;
  /// When set, the server reads no more of the request's body than this many
  /// bytes and resets the connection without a reply, as a server that
  /// crashes while the request comes in does.
  std::optional<size_t> resetAfterBodyBytes = std::nullopt;
};

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path) const;

  /// The reply for requests whose path is `path`, from now on.
  void setReply(const std::string& path, HttpReply reply);
  /// The reply for requests whose path has no reply of its own (404 with an
  /// empty body until this is called): a proxy that answers every request
  /// alike. A proxied request's path is its whole address ("http://host/p");
  /// a CONNECT's is its "host:port".
  void setOtherReply(HttpReply reply);

  /// Every request read so far, in the order they were read.
  std::vector<HttpRequest> requests() const;
  /// Bytes of reply bodies sent so far, over every connection.
  uint64_t bodyBytesSent() const { return bodyBytesSent_.load(); }
  /// Waits until at least `count` requests have been read; false at the time-out.
  bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  /// Sends the replies held back (a delay, or neverAnswer) now, and later
  /// ones at once: a test lets a silent server answer when it has seen what
  /// the client does meanwhile.
  void answerHeldReplies();

 private:
  void acceptLoop();
  void serve(int connection);
  // Reads a request; false when the peer left or the server stopped first.
  // `cut` is set when the reply said to reset the connection part-way.
  bool readRequest(int connection, HttpRequest& request, bool& cut);
  HttpReply replyFor(const std::string& path) const;
  void end(int connection, HttpReply::Ending ending) const;

  int listener_ = -1;
  int port_ = 0;
  int stopPipe_[2] = {-1, -1};  // readable once the server stops
  int answerPipe_[2] = {-1, -1};  // readable once held replies are to go
  mutable std::mutex mutex_;
  mutable std::condition_variable requestRead_;
  std::map<std::string, HttpReply> replies_;
  std::optional<HttpReply> otherReply_;
  std::vector<HttpRequest> requests_;
  std::vector<std::thread> connections_;
  std::atomic<uint64_t> bodyBytesSent_{0};
  std::thread acceptor_;
};

/// A port of 127.0.0.1 on which nothing listens (bound, then closed at once),
/// for tests of a refused connection.
int unusedLocalPort();

}  // namespace qmtest
