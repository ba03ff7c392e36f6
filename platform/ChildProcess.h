#pragma once
// Running a helper program (such as an office suite converting a file) so that
// it, and every process it starts, ends when it times out and when this
// program ends in any way, a kill included.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zivozo {

enum class ChildOutcome {
  Finished,    // the program ended by itself
  TimedOut,    // it was still running at the time-out; it and its helpers were killed
  NotStarted,  // it could not be started
};

struct ChildRun {
  ChildOutcome outcome = ChildOutcome::Finished;
  int exitCode = 0;     // Finished: the exit status (128 + the signal for a killed program)
  std::string problem;  // NotStarted: why
};

// The full path of `program` as the system would start it: a name with a
// folder as it is, a bare name looked up on the search path (on Windows also
// in LibreOffice's usual installation folder); nothing when there is none.
std::optional<std::filesystem::path> FindProgram(const std::string& program);

// Runs `args` (the program first; no shell) with no input and its output
// discarded, and waits for it at most `timeout`. The program runs in a group
// of processes of its own (on Windows a job object) that is killed whole on
// time-out and when this program ends, also by a kill that cannot be caught
// (on POSIX a guardian process watches this program's life; on Linux the
// program is also started with a parent-death signal). When this program
// dies during the run, `abandonedFolder` (if not empty) is removed too, as
// this program can no longer do it (POSIX only; on Windows the folder stays
// until the caller's next run finds it).
ChildRun RunChild(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                  const std::filesystem::path& abandonedFolder = {});

// A folder only this user may enter (mode 0700 on POSIX), made fresh: false
// when it exists already or cannot be made (`ec` then says why).
bool CreatePrivateFolder(const std::filesystem::path& path, std::error_code& ec);

// The number of this process, for names that say which process owns a file.
long CurrentProcessId();

// True when a process with that number is running.
bool ProcessIsRunning(long pid);

}  // namespace zivozo
