#include "platform/ChildProcess.h"

#include <string_view>
#include <system_error>
#include <thread>

#include "common/AppPaths.h"
#include "common/SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#ifdef __linux__
#include <sys/prctl.h>
#endif
extern char** environ;
#endif

namespace zivozo {
namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// One argument quoted as the C run-time's command-line parser reads it back.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

struct Handle {
  HANDLE h = nullptr;
  ~Handle() {
    if (h != nullptr) CloseHandle(h);
  }
};

}  // namespace

std::optional<fs::path> FindProgram(const std::string& program) {
  std::wstring name = Wide(program);
  wchar_t found[MAX_PATH];
  DWORD n = SearchPathW(nullptr, name.c_str(), L".exe", MAX_PATH, found, nullptr);
  if (n > 0 && n < MAX_PATH) return fs::path(found);
  // LibreOffice's installer does not add itself to the search path.
  wchar_t programs[MAX_PATH];
  n = GetEnvironmentVariableW(L"ProgramFiles", programs, MAX_PATH);
  if (program != "soffice" || n == 0 || n >= MAX_PATH) return std::nullopt;
  fs::path candidate = fs::path(programs) / L"LibreOffice" / L"program" / L"soffice.exe";
  std::error_code ec;
  if (fs::is_regular_file(candidate, ec)) return candidate;
  return std::nullopt;
}

// The program runs in a job object that kills every process in it when its
// last handle closes: on time-out, on return, and when this program ends in
// any way (the system closes its handles then).
ChildRun RunChild(const std::vector<std::string>& args, std::chrono::milliseconds timeout, const fs::path&) {
  auto program = FindProgram(args.front());
  if (!program) return {ChildOutcome::NotStarted, 0, "找不到程式 " + args.front()};
  std::wstring line;
  for (const auto& a : args) {
    if (!line.empty()) line += L' ';
    AppendQuoted(line, Wide(a));
  }
  Handle job{CreateJobObjectW(nullptr, nullptr)};
  if (job.h == nullptr) return {ChildOutcome::NotStarted, 0, "無法建立工作物件"};
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program->wstring().c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process))
    return {ChildOutcome::NotStarted, 0, "無法啟動 " + PathToUtf8(*program)};
  Handle processHandle{process.hProcess}, thread{process.hThread};
  if (!AssignProcessToJobObject(job.h, process.hProcess)) {
    TerminateProcess(process.hProcess, 1);
    return {ChildOutcome::NotStarted, 0, "無法啟動 " + PathToUtf8(*program)};
  }
  ResumeThread(process.hThread);
  DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout.count()));
  TerminateJobObject(job.h, 1);  // whatever it left behind, or all of it on time-out
  if (waited != WAIT_OBJECT_0) {
    WaitForSingleObject(process.hProcess, 5000);
    return {ChildOutcome::TimedOut, 0, {}};
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return {ChildOutcome::Finished, static_cast<int>(code), {}};
}

bool CreatePrivateFolder(const fs::path& path, std::error_code& ec) {
  // The user's own temporary folder is private to the user already.
  return fs::create_directory(path, ec);
}

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool ProcessIsRunning(long pid) {
  Handle process{OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid))};
  if (process.h == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  return WaitForSingleObject(process.h, 0) == WAIT_TIMEOUT;
}

#else

namespace {

// What the guardian reads from this program: this byte asks it to kill the
// program's group; the end of the stream means that this program has died.
constexpr char kKillRequest = 'k';

// Exit status of the guardian that says the program could not be started.
constexpr int kExecFailed = 127;

void SleepMilliseconds(long ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// Kills the program's process group, reaps the program itself (unless it was
// reaped already) and waits, at most two seconds, until none of the group's
// processes is left, so that nothing writes into a folder being removed.
void KillGroup(pid_t child, bool reaped) {
  kill(-child, SIGKILL);
  if (!reaped) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (int i = 0; i < 100 && kill(-child, 0) == 0; ++i) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {  // orphans handed to the guardian
    }
    SleepMilliseconds(20);
  }
}

// The guardian: a process of its own session that starts the program in a
// group of its own, then waits for whichever comes first: the program's end
// (its status becomes the guardian's), a kill request, or the end of this
// program (the stream from it closes), after which it kills the group and
// removes the abandoned folder. It runs in a child of a possibly threaded
// program, so it calls only functions that are safe after fork().
[[noreturn]] void Guard(int lifeline, char* const* argv, char* const* removeArgv) {
  setsid();
  // This program may have set signals aside (a child's end ignored, a broken
  // pipe ignored); the guardian and the program it starts see them as usual.
  for (int sig : {SIGCHLD, SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
#ifdef __linux__
  // The program's orphaned helpers become the guardian's children, so it can
  // reap them once killed.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
#ifdef SYS_close_range
  // Closes every other descriptor this program had open, so that the guardian
  // keeps no file, and no other guardian's lifeline, open.
  if (lifeline > 3) syscall(SYS_close_range, 3u, static_cast<unsigned>(lifeline - 1), 0u);
  syscall(SYS_close_range, static_cast<unsigned>(lifeline + 1), ~0u, 0u);
#endif
  const pid_t guardian = getpid();
  const pid_t child = fork();
  if (child < 0) _exit(kExecFailed);
  if (child == 0) {
    setpgid(0, 0);
#ifdef __linux__
    // Should the guardian itself be killed, the program goes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != guardian) _exit(kExecFailed);
#endif
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, 0);
      dup2(devNull, 1);
      dup2(devNull, 2);
      if (devNull > 2) close(devNull);
    }
    close(lifeline);
    execve(argv[0], argv, environ);
    _exit(kExecFailed);
  }
  setpgid(child, child);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      KillGroup(child, true);  // helpers it may have left behind
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    pollfd watch{lifeline, POLLIN, 0};
    if (poll(&watch, 1, 50) <= 0) continue;
    char request = 0;
    ssize_t n = recv(lifeline, &request, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    KillGroup(child, false);
    if (n == 1 && request == kKillRequest) _exit(0);
    if (removeArgv != nullptr) execve(removeArgv[0], removeArgv, environ);
    _exit(0);
  }
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::optional<fs::path> FindProgram(const std::string& program) {
  auto executable = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
  };
  if (program.find('/') != std::string::npos) {
    if (executable(program)) return fs::path(program);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    auto cut = folders.find(':');
    std::string_view folder = folders.substr(0, cut);
    fs::path candidate = fs::path(folder.empty() ? "." : std::string(folder)) / program;
    if (executable(candidate)) return candidate;
    if (cut == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(cut + 1);
  }
}

ChildRun RunChild(const std::vector<std::string>& args, std::chrono::milliseconds timeout,
                  const fs::path& abandonedFolder) {
  auto program = FindProgram(args.front());
  if (!program) return {ChildOutcome::NotStarted, 0, "找不到程式 " + args.front()};
  // Everything the processes need is made before fork().
  std::vector<std::string> argvTexts = args;
  argvTexts.front() = program->string();
  std::vector<char*> argv = Pointers(argvTexts);
  std::vector<std::string> removeTexts;
  for (const char* rm : {"/bin/rm", "/usr/bin/rm"}) {
    if (!abandonedFolder.empty() && access(rm, X_OK) == 0) {
      removeTexts = {rm, "-rf", "--", abandonedFolder.string()};
      break;
    }
  }
  std::vector<char*> removeArgv = Pointers(removeTexts);

  // A socket pair rather than a pipe: writing to it after the guardian has
  // gone returns an error instead of raising SIGPIPE.
  int lifeline[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, lifeline) != 0)
    return {ChildOutcome::NotStarted, 0, ErrnoText(errno)};
  const pid_t guardian = fork();
  if (guardian < 0) {
    int error = errno;
    close(lifeline[0]);
    close(lifeline[1]);
    return {ChildOutcome::NotStarted, 0, ErrnoText(error)};
  }
  if (guardian == 0) {
    close(lifeline[0]);
    Guard(lifeline[1], argv.data(), removeTexts.empty() ? nullptr : removeArgv.data());
  }
  close(lifeline[1]);

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  ChildRun run;
  for (;;) {
    pid_t done = waitpid(guardian, &status, WNOHANG);
    if (done == guardian || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      run.outcome = ChildOutcome::TimedOut;
      send(lifeline[0], &kKillRequest, 1, MSG_NOSIGNAL);
      while (waitpid(guardian, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  close(lifeline[0]);
  if (run.outcome == ChildOutcome::TimedOut) return run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (run.exitCode == kExecFailed) return {ChildOutcome::NotStarted, 0, "無法執行 " + program->string()};
  return run;
}

bool CreatePrivateFolder(const fs::path& path, std::error_code& ec) {
  if (mkdir(path.c_str(), 0700) == 0) {
    ec.clear();
    return true;
  }
  ec = std::error_code(errno, std::generic_category());
  return false;
}

long CurrentProcessId() { return static_cast<long>(getpid()); }

bool ProcessIsRunning(long pid) {
  if (pid <= 0) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

#endif

}  // namespace zivozo
