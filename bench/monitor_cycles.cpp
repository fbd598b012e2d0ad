// Monitoring the virtual meter (served by rv7300s-sim in its own process):
// acquisition cycles per second and the processor time of this process
// (goal: about 8 cycles a second at well under 2 % of a core).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "link/com_list.h"
#include "link/identification.h"
#include "live/connection.h"
#include "live/headless_shell.h"
#include "persistence/settings_folder.h"
#include "window/headless_controls.h"

namespace {

// RUSAGE_SELF sums every thread of this process but not the simulator running in the child
// process.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  // Ten seconds unless a count is given; a non-numeric argument gives 0.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const auto folder = std::filesystem::temp_directory_path() / ("rv7300s-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("RV7300S_PORT_DIR", folder.c_str(), 1);
  const std::string sim = (ProgramFolder() / "rv7300s-sim").string();
  const pid_t child = fork();
  if (child == 0) {
    // Model RV7361 on port 201; the link COM201 appears in the port folder.
    execl(sim.c_str(), sim.c_str(), "--model", "RV7361", "--port-number", "201", static_cast<char*>(nullptr));
    // Leaves the child at once if exec fails, without running the parent's code.
    _exit(127);
  }
  // Waits at most 50 × 20 ms = 1 s for the simulator's port link, then lists the ports so COM201
  // is among them.
  for (int i = 0; i < 50 && !std::filesystem::exists(folder / "COM201"); ++i) usleep(20000);
  EnumerateComPorts();

  // The scan counts as found when ScanForMeter returns 0.
  HeadlessMonitor monitor([] { return ScanForMeter() == 0; });
  HeadlessShell& window = monitor.window;
  ConnectionController& controller = monitor.controller;
  PublishedReading& published = monitor.published;
  controller.OnMonitorButton();
  window.PumpUntil([&] { return controller.Connected(); }, std::chrono::seconds(5));
  if (!controller.Connected()) {
    std::printf("could not connect to the virtual meter\n");
    kill(child, SIGTERM);
    return 1;
  }
  // A predicate that is never true makes PumpUntil pump for the full second.
  window.PumpUntil([] { return false; }, std::chrono::seconds(1));  // settle

  // The cycle count is read before and after, so the cycles of connecting and settling are
  // excluded.
  const std::uint64_t firstCycle = published.Latest().cycle;
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  window.PumpUntil([] { return false; }, std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  const std::uint64_t cycles = published.Latest().cycle - firstCycle;

  controller.Exit();
  // Waits until the window's end is seen before stopping the simulator.
  window.PumpUntil([&] { return window.ended.load(); }, std::chrono::seconds(5));
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::filesystem::remove_all(folder);
  // For example, 80 cycles in 10.0 s print 8.00 cycles a second.
  std::printf(
      "%llu cycles in %.1f s: %.2f cycles a second (goal about 8); CPU %.3f s = %.2f %% of a core (goal < 2 %%)\n",
      static_cast<unsigned long long>(cycles), wall, static_cast<double>(cycles) / wall, cpu, 100 * cpu / wall);
  return 0;
}
