/*
 * Makes test certificates with OpenSSL: a self-signed authority and server certificates signed by
 * it, each written as a certificate and key PEM pair. It also starts a Python https server that
 * reports its port and each POST on its output, and wraps a command to run in its own mount
 * namespace with the authority added to the system bundle. makeServerCertificate reads the
 * authority back from its files, so makeCertificateAuthority must run first.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "util/files.h"

namespace qmtest {

namespace {

// Seconds in a day, the unit of the offsets passed to X509_gmtime_adj.
constexpr long kDay = 24 * 60 * 60;

EVP_PKEY* newKey() { return EVP_EC_gen("prime256v1"); }

void writePem(const std::string& path, EVP_PKEY* key, X509* certificate) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  // One call writes either the key or, when key is null, the certificate; the file is closed
  // before any throw.
  const bool written = key != nullptr ? PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                                      : PEM_write_X509(file, certificate) == 1;
  std::fclose(file);
  if (!written) throw std::runtime_error("cannot write " + path);
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  // Issuer and subject are given so that "hash" and "keyid:always" can reach the keys they refer
  // to; for the authority both are the certificate itself.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) throw std::runtime_error("bad certificate extension");
  // X509_add_ext stores a copy, so the local extension is freed right after.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate of `key` for `commonName`, valid between the two offsets
// from now, issued by `issuer` (itself when null); not yet signed.
X509* newCertificate(EVP_PKEY* key, const char* commonName, long from, long to, X509* issuer, long serial) {
  X509* certificate = X509_new();
  // Version value 2 means X.509 v3, which is what allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  // Offsets are seconds from now: from -kDay and to 30 * kDay give a window from yesterday to
  // thirty days ahead.
  X509_gmtime_adj(X509_getm_notBefore(certificate), from);
  X509_gmtime_adj(X509_getm_notAfter(certificate), to);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                             0);
  // With no issuer, the subject name is also the issuer name, so the certificate is self-issued.
  X509_set_issuer_name(certificate, issuer != nullptr ? X509_get_subject_name(issuer) : name);
  return certificate;
}

CertificateFiles filesIn(const std::string& folder, const std::string& name) {
  return {folder + "/" + name + ".pem", folder + "/" + name + "-key.pem"};
}

// Signs `certificate` with `signer`, writes it and `key` as `files`, and
// frees both.
void signAndWrite(X509* certificate, EVP_PKEY* key, EVP_PKEY* signer, const CertificateFiles& files) {
  X509_sign(certificate, signer, EVP_sha256());
  writePem(files.certificate, nullptr, certificate);
  writePem(files.key, key, nullptr);
  X509_free(certificate);
  // signer is not freed here: it is either the caller's issuerKey or, for the authority, the same
  // key as `key`.
  EVP_PKEY_free(key);
}

}  // namespace

CertificateFiles makeCertificateAuthority(const std::string& folder) {
  const CertificateFiles files = filesIn(folder, "ca");
  EVP_PKEY* key = newKey();
  X509* certificate = newCertificate(key, "Quizmill Test School CA", -kDay, 30 * kDay, nullptr, 1);
  // CA:TRUE with keyCertSign is what lets verifiers accept this certificate as an issuer.
  addExtension(certificate, certificate, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(certificate, certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
  addExtension(certificate, certificate, NID_subject_key_identifier, "hash");
  signAndWrite(certificate, key, key, files);
  return files;
}

CertificateFiles makeServerCertificate(const std::string& folder, const std::string& name,
                                       const CertificateFiles& authority, CertificateKind kind) {
  FILE* file = std::fopen(authority.certificate.c_str(), "r");
  X509* issuer = file ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr;
  if (file) std::fclose(file);
  file = std::fopen(authority.key.c_str(), "r");
  EVP_PKEY* issuerKey = file ? PEM_read_PrivateKey(file, nullptr, nullptr, nullptr) : nullptr;
  if (file) std::fclose(file);
  // Every read must succeed; a missing or unreadable file of the authority ends here.
  if (issuer == nullptr || issuerKey == nullptr) throw std::runtime_error("cannot read the authority");

  const CertificateFiles files = filesIn(folder, name);
  EVP_PKEY* key = newKey();
  const bool expired = kind == CertificateKind::kExpired;
  const bool otherName = kind == CertificateKind::kOtherName;
  // Expired: from two days ago to one day ago; otherwise from yesterday to tomorrow. Every server
  // certificate has serial 2.
  X509* certificate = newCertificate(key, otherName ? "exams.example.org" : "127.0.0.1",
                                     expired ? -2 * kDay : -kDay, expired ? -kDay : kDay, issuer, 2);
  addExtension(certificate, issuer, NID_subject_alt_name, otherName ? "DNS:exams.example.org" : "IP:127.0.0.1");
  addExtension(certificate, issuer, NID_ext_key_usage, "serverAuth");
  // keyid:always relies on the subject key identifier that makeCertificateAuthority gave the
  // authority.
  addExtension(certificate, issuer, NID_authority_key_identifier, "keyid:always");
  signAndWrite(certificate, key, issuerKey, files);
  // The new certificate and key were freed by signAndWrite; only the authority's copies remain to
  // free.
  X509_free(issuer);
  EVP_PKEY_free(issuerKey);
  return files;
}

HttpsServer::HttpsServer(const CertificateFiles& files) {
  // Port 0 lets the system choose a free port, printed between PORT and END; POSTED follows each
  // answer. handle_error is silenced so failed handshakes, from clients that reject the
  // certificate, print nothing.
  const std::string script = R"(
import http.server, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def do_POST(self):
        self.rfile.read(int(self.headers.get('Content-Length', 0)))
        self.send_response(200)
        self.send_header('Content-Length', '1')
        self.send_header('Connection', 'close')
        self.end_headers()
        self.wfile.write(b'1')
        print('POSTED', flush=True)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
server.handle_error = lambda request, address: None
print('PORT', server.server_address[1], 'END', flush=True)
server.serve_forever()
)";
  process_ = std::make_unique<PtyProcess>(
      std::vector<std::string>{"/usr/bin/python3", "-c", script, files.certificate, files.key});
  // If END never shows, port_ stays empty, which port() reports as a server that did not start.
  if (!process_->waitFor(" END").has_value()) return;
  const std::string output = process_->output();
  // The port is the text between "PORT " and the next space: "PORT 41234 END" gives "41234".
  const size_t start = output.find("PORT ") + 5;
  port_ = output.substr(start, output.find(' ', start) - start);
}

size_t HttpsServer::posts() const {
  const std::string output = process_->output();
  size_t count = 0;
  // Counts every POSTED in the output so far, each search resuming one past the last match.
  for (size_t at = output.find("POSTED"); at != std::string::npos; at = output.find("POSTED", at + 1)) ++count;
  return count;
}

std::vector<std::string> withAuthorityInstalled(const std::vector<std::string>& argv, const std::string& authority,
                                                const std::string& folder) {
  constexpr const char* kBundle = "/etc/ssl/certs/ca-certificates.crt";
  // A mount namespace needs root, and the bundle must be there to copy; an empty result tells the
  // caller this machine cannot do it.
  if (::geteuid() != 0 || !qm::fileExists("/usr/bin/unshare") || !qm::fileExists(kBundle)) return {};
  const std::string bundle = folder + "/ca-certificates.crt";
  qm::writeStringToFile(bundle, qm::readFileToString(kBundle) + qm::readFileToString(authority));
  std::vector<std::string> command = {
      "/usr/bin/unshare", "--mount", "/bin/sh", "-c",
      "mount --make-rprivate / && mount --bind \"$0\" /etc/ssl/certs/ca-certificates.crt || exit 97; exec \"$@\"",
      bundle};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

}  // namespace qmtest
