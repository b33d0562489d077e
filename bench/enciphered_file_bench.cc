// Enciphering, deciphering and loading a 64 MB question file, side by side
// with the openssl tool enciphering and deciphering as many bytes (AES-256-ECB,
// the same key) in a process of its own. Loading includes reading the file.
//
// The file commands run as the real program, which writes its file beside the
// one it reads: "--encryptFile" and "--forceArguments" (with and without
// "--notDecryptable") of the plain file, "--makePasswordIndependent" and
// "--decryptFile" of the enciphered one. openssl is measured writing to
// /dev/null and writing a file in the same folder. Counter `peak_rss_MB`: the
// largest resident size of the child process. To measure other builds of the
// program beside this one, name their binaries in QM_BENCH_BINARIES (":"
// between them).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/exam_keys.h"
#include "config/settings.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "util/files.h"

extern char** environ;

namespace {

constexpr size_t kFileSize = size_t{64} << 20;

struct Fixture {
  std::string problem;
  qm::ExamInUse keys = qm::installedExam(problem);
  std::string folder, plain, file, cipher, keyHex;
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
    const std::string& password = f.keys.defaultPassword;
    f.plain = f.folder + "/plain.txt";
    if (!qm::writeStringToFile(f.plain, text) || !qm::writeEncryptedFile(f.keys, f.file, password, text, true)) {
      std::abort();
    }
    f.file += ".qm";
    f.cipher = qm::readFileToString(f.file);
    for (unsigned char c : qm::derivedKeyText(f.keys, password).substr(0, 32)) {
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
  qm::ExamInUse exam = f.keys;
  exam.currentFile = f.file;
  for (auto _ : state) {
    std::string text;
    if (!qm::loadQuestionFileContent(exam, text)) state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.cipher.size()));
}

// Runs `words` with standard output and error on /dev/null, through
// /usr/bin/time so that the peak resident size is the child's own (a process
// spawned from this one would count this one's peak as its own). That peak in
// MB; 0 when /usr/bin/time is missing; negative when the command failed.
double runChild(const std::vector<std::string>& command) {
  static const bool timed = ::access("/usr/bin/time", X_OK) == 0;
  const std::string peakFile = fixture().folder + "/peak";
  std::vector<std::string> words;
  if (timed) words = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
  words.insert(words.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  const bool ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!ran) return -1.0;
  return timed ? std::strtod(qm::readFileToString(peakFile).c_str(), nullptr) / 1024.0 : 0.0;
}

void runTimes(benchmark::State& state, const std::vector<std::string>& words) {
  const Fixture& f = fixture();
  double peak = 0;
  for (auto _ : state) {
    const double rss = runChild(words);
    if (rss < 0) {
      state.SkipWithError((words[0] + " failed").c_str());
      break;
    }
    peak = std::max(peak, rss);
  }
  if (peak > 0) state.counters["peak_rss_MB"] = peak;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.cipher.size()));
}

std::vector<std::string> opensslWords(const std::string& output) {
  const Fixture& f = fixture();
  return {"openssl", "enc", "-d", "-aes-256-ecb", "-nopad", "-K", f.keyHex, "-in", f.file, "-out", output};
}

// Enciphering the plain file, padded as openssl pads.
std::vector<std::string> opensslEncipherWords(const std::string& output) {
  const Fixture& f = fixture();
  return {"openssl", "enc", "-e", "-aes-256-ecb", "-K", f.keyHex, "-in", f.plain, "-out", output};
}

void BM_OpensslEncDecipher(benchmark::State& state) { runTimes(state, opensslWords("/dev/null")); }

void BM_OpensslEncDecipherToFile(benchmark::State& state) {
  runTimes(state, opensslWords(fixture().file + ".openssl"));
}

void BM_OpensslEncEncipher(benchmark::State& state) { runTimes(state, opensslEncipherWords("/dev/null")); }

void BM_OpensslEncEncipherToFile(benchmark::State& state) {
  runTimes(state, opensslEncipherWords(fixture().plain + ".openssl"));
}

// The file commands, by name: what follows the binary, the file it reads
// coming second, the plain one or the enciphered one.
struct FileCommand {
  const char* name;
  std::vector<std::string> options;
  bool readsPlain;
};
const FileCommand kEncipheringCommands[] = {
    {"EncryptFile", {"--encryptFile"}, true},
    {"ForceArguments", {"--forceArguments", "--examMode"}, true},
    {"ForceArgumentsNotDecryptable", {"--forceArguments", "--examMode", "--notDecryptable"}, true},
    {"MakePasswordIndependent", {"--makePasswordIndependent"}, false},
};
const FileCommand kDecipheringCommands[] = {
    {"DecryptFile", {"--decryptFile"}, false},
};

void fileCommand(benchmark::State& state, const std::string& binary, const FileCommand& command) {
  std::vector<std::string> words = {binary, command.options[0],
                                    command.readsPlain ? fixture().plain : fixture().file};
  words.insert(words.end(), command.options.begin() + 1, command.options.end());
  runTimes(state, words);
}

std::string programBeside() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Quizmill").string();
}

void timeWholeRuns(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
}

// Each group of commands right after its anchors, so that they run under the
// same load: the command of this build, then those of the builds named in
// QM_BENCH_BINARIES.
const bool kCommandsRegistered = [] {
  std::vector<std::string> binaries = {programBeside()};
  if (const char* named = std::getenv("QM_BENCH_BINARIES")) {
    std::string list = named;
    for (size_t start = 0; start <= list.size();) {
      const size_t end = std::min(list.find(':', start), list.size());
      if (end > start) binaries.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  const auto registerCommands = [&](const auto& commands) {
    for (const FileCommand& command : commands)
      for (const std::string& binary : binaries)
        timeWholeRuns(benchmark::RegisterBenchmark(("BM_" + std::string(command.name) + "Command/" + binary).c_str(),
                                                   fileCommand, binary, command));
  };
  timeWholeRuns(benchmark::RegisterBenchmark("BM_OpensslEncEncipher", BM_OpensslEncEncipher));
  timeWholeRuns(benchmark::RegisterBenchmark("BM_OpensslEncEncipherToFile", BM_OpensslEncEncipherToFile));
  registerCommands(kEncipheringCommands);
  timeWholeRuns(benchmark::RegisterBenchmark("BM_OpensslEncDecipher", BM_OpensslEncDecipher));
  timeWholeRuns(benchmark::RegisterBenchmark("BM_OpensslEncDecipherToFile", BM_OpensslEncDecipherToFile));
  registerCommands(kDecipheringCommands);
  return true;
}();

BENCHMARK(BM_LoadEncipheredQuestionFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
