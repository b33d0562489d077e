// Deciphering and loading a 64 MB enciphered question file, side by side with
// the openssl tool deciphering the same bytes (AES-256-ECB, no padding, the
// same key) in a process of its own. Loading includes reading the file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/settings.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "util/files.h"

extern char** environ;

namespace {

constexpr size_t kFileSize = size_t{64} << 20;

struct Fixture {
  std::string folder, file, cipher, keyHex;
};

const Fixture& fixture() {
  static const Fixture made = [] {
    Fixture f;
    std::string pattern = (std::filesystem::temp_directory_path() / "quizmill-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    f.folder = pattern;
    f.file = f.folder + "/exam.txt";
    const std::string question =
        "[Q]Qual é o comando que lista os ficheiros de uma pasta?\r\n[W]ls[||]ls -l\r\n[1]ls[0]cd[0]pwd\r\n";
    std::string text;
    text.reserve(kFileSize);
    while (text.size() + question.size() + 2 <= kFileSize - 16) text += question;
    const std::string& password = qm::examFiles().defaultPassword;
    if (!qm::writeEncryptedFile(f.file, password, text, true)) std::abort();
    f.file += ".qm";
    f.cipher = qm::readFileToString(f.file);
    for (unsigned char c : qm::derivedKeyText(password).substr(0, 32)) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02x", c);
      f.keyHex += pair;
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(fixture().folder, ignored);
    });
    return f;
  }();
  return made;
}

void BM_LoadEncipheredQuestionFile(benchmark::State& state) {
  const Fixture& f = fixture();
  qm::examFiles().currentFile = f.file;
  for (auto _ : state) {
    std::string text;
    if (!qm::loadQuestionFileContent(text)) state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.cipher.size()));
}

void BM_OpensslEncDecipher(benchmark::State& state) {
  const Fixture& f = fixture();
  std::vector<std::string> words = {"openssl", "enc", "-d",   "-aes-256-ecb", "-nopad",   "-K",
                                    f.keyHex,  "-in", f.file, "-out",         "/dev/null"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "openssl", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("openssl enc failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.cipher.size()));
}

BENCHMARK(BM_LoadEncipheredQuestionFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpensslEncDecipher)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
