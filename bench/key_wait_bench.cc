// CPU time that a terminal exam uses while it only waits for a key: the real
// program in a pseudo-terminal, left for 10 seconds at its first "press any
// key" wait. The key reader polls every 3 ms, so this shows what that costs;
// it should stay a small fraction of one core.
//
// Reported counters: the CPU milliseconds of the whole process (all threads)
// during the wait, and that time as a percentage of one core.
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
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr auto kWait = std::chrono::seconds(10);

std::string programPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Quizmill").string();
}

// User plus system time of every thread of `pid`, in clock ticks.
long long cpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return utime + stime;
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
    const long long before = cpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kWait) {
      drain(master);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const long long ticks = cpuTicks(pid) - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);

    const double cpuMs = 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    state.counters["cpu_ms"] = cpuMs;
    state.counters["cpu_percent_of_a_core"] = cpuMs / (10.0 * seconds);
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_CpuWhileWaitingForAKey)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
