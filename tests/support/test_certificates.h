// Certificates for https tests, made by the test: a school's certificate
// authority and server certificates it signs, valid, expired or made for
// another name, written as PEM files; and an https server (Python's, on
// 127.0.0.1) that shows one of them and answers every POST with "1"; and a
// way to run a program on a machine whose store trusts the authority.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

namespace qmtest {

/// A key and its certificate, as PEM files.
struct CertificateFiles {
  std::string certificate;
  std::string key;
};

/// How a server certificate is made.
enum class CertificateKind {
  kValid,        // for 127.0.0.1, valid from yesterday to tomorrow
  kExpired,      // for 127.0.0.1, valid two days ago, expired yesterday
  kOtherName,    // valid, but for "exams.example.org" only
};

/// A certificate authority of its own in `folder` ("ca.pem", "ca-key.pem").
CertificateFiles makeCertificateAuthority(const std::string& folder);

/// A server certificate of `kind` that `authority` signs, in `folder`
/// ("<name>.pem", "<name>-key.pem").
CertificateFiles makeServerCertificate(const std::string& folder, const std::string& name,
                                       const CertificateFiles& authority, CertificateKind kind);

/// An https server on 127.0.0.1 (python3) that shows `files` and answers
/// every POST with status 200 and "1"; it ends with the object.
class HttpsServer {
 public:
  explicit HttpsServer(const CertificateFiles& files);
  /// Empty when it did not start.
  const std::string& port() const { return port_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + port_ + path; }
  /// How many POSTs it answered so far.
  size_t posts() const;

 private:
  std::unique_ptr<PtyProcess> process_;
  std::string port_;
};

/// `argv` run in a mount namespace of its own, where the system's certificate
/// bundle also holds `authority`: the school's authority installed, as the
/// guide says. Empty when this machine cannot (it needs root and unshare).
std::vector<std::string> withAuthorityInstalled(const std::vector<std::string>& argv, const std::string& authority,
                                                const std::string& folder);

}  // namespace qmtest
