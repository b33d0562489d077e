// CPU time that a terminal exam uses while it only waits for a key: the real
// program in a pseudo-terminal, left for 10 seconds at its first "press any
// key" wait. Its key reader blocks until a key arrives, so this should stay a
// tiny fraction of one core.
//
// Reported counters, for the whole process (all threads) during the wait: the
// CPU milliseconds, that time as a percentage of one core, and how often per
// second its threads woke up (context switches).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr auto kWait = std::chrono::seconds(10);

std::string programPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Quizmill").string();
}

struct ThreadTotals {
  double cpuMs = 0;
  long long switches = 0;
};

// CPU time (nanoseconds, from schedstat) and context switches of every thread
// of `pid`.
ThreadTotals threadTotals(pid_t pid) {
  ThreadTotals totals;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    long long runNs = 0;
    if (std::ifstream(task.path() / "schedstat") >> runNs) totals.cpuMs += static_cast<double>(runNs) / 1e6;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.find("ctxt_switches:") != std::string::npos)
        totals.switches += std::stoll(line.substr(line.find(':') + 1));
    }
  }
  return totals;
}

void drain(int master) {
  struct pollfd fd = {master, POLLIN, 0};
  char buffer[4096];
  while (poll(&fd, 1, 0) > 0 && read(master, buffer, sizeof buffer) > 0) {
  }
}

bool waitsForAKey(int master) {
  struct termios modes {};
  return tcgetattr(master, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

void BM_CpuWhileWaitingForAKey(benchmark::State& state) {
  const std::string folder = std::filesystem::temp_directory_path() / ("quizmill-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/exam.txt") << "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
  const std::string program = programPath();

  for (auto _ : state) {
    int master = -1;
    struct winsize size = {40, 120, 0, 0};
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      execl(program.c_str(), program.c_str(), "exam.txt", "--terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
    while (!waitsForAKey(master)) {
      drain(master);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the key reader starts
    drain(master);
    const ThreadTotals before = threadTotals(pid);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kWait) {
      drain(master);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const ThreadTotals after = threadTotals(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);

    const double cpuMs = after.cpuMs - before.cpuMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["cpu_percent_of_a_core"] = cpuMs / (10.0 * seconds);
    state.counters["wakeups_per_second"] = static_cast<double>(after.switches - before.switches) / seconds;
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_CpuWhileWaitingForAKey)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
