/*
 * Runs a built program as a separate process and reports its exit status and everything it wrote
 * to stderr, and provides helpers for the files and state summaries such a run leaves behind.
 * RunProgram forks, points stdin and stdout of the child at /dev/null and its stderr at a pipe,
 * and can add a file size limit before exec. The parent drains that pipe to the end and only then
 * waits for the child. StateValue and StateAfter pick values out of a summary by plain text
 * matching, and SameFiles builds on FilesIn and ReadWholeFile to compare two directories name by
 * name and byte by byte.
 */
#include "support/headless_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::uint64_t fileSizeLimit) {
  // execv takes non-const char*, so the arguments are copied and argv points into the copy;
  // `words` must outlive the execv call.
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  // argv[0] is also the path execv runs, and execv does not search PATH, so `program` must be a
  // usable path.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ProgramRun run;
  int errors[2];
  // If the pipe cannot be made, the result keeps status -1 and empty errors. O_CLOEXEC closes both
  // original ends at exec, while dup2 gives the child's fd 2 a copy without that flag.
  if (pipe2(errors, O_CLOEXEC) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    // Status 127 marks any failure to set up or exec the child, and cannot be told apart from a
    // program that itself exits with 127.
    if (nothing < 0) _exit(127);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(errors[1], 2);
    if (fileSizeLimit != 0) {
      // A write past the limit then fails with EFBIG instead of a signal.
      signal(SIGXFSZ, SIG_IGN);
      // Both the soft and the hard limit are set, so the program cannot raise the limit again.
      const rlimit limit = {static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its copy of the write end here, including when fork failed; otherwise read
  // below would never see end of file.
  close(errors[1]);
  if (child < 0) {
    close(errors[0]);
    return run;
  }
  // Read to the end before waiting, so that a talkative program never blocks
  // on a full pipe.
  char buffer[4096];
  for (;;) {
    // A return of 0 means every writer has closed the pipe. Errors other than EINTR also end the
    // loop, keeping what was read so far.
    const ssize_t got = read(errors[0], buffer, sizeof buffer);
    if (got > 0) {
      run.errors.append(buffer, static_cast<size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(errors[0]);
  int waitStatus = 0;
  // If waitpid does not return this child, status stays -1.
  if (waitpid(child, &waitStatus, 0) != child) return run;
  // A child ended by a signal leaves status at -1.
  if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
  return run;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty range and so an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string StateValue(const std::string& json, const std::string& key) {
  std::smatch match;
  // The key goes into the pattern unescaped, and exactly one space must follow the colon. A list
  // stops at its first ']' and a quoted value keeps its quotes: `"maps": [1, 2]` gives "[1, 2]".
  // Any other value runs to the next ',' or '}', keeping trailing whitespace.
  const std::regex pattern("\"" + key + "\": (\\[[^\\]]*\\]|\"[^\"]*\"|[^,}]+)");
  return std::regex_search(json, match, pattern) ? match[1].str() : "<missing>";
}

std::string StateAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\"");
  // The quoted key may also match inside a string value. The result starts at that quote, so
  // StateValue on it finds this occurrence first.
  return at == std::string::npos ? std::string() : json.substr(at);
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  // directory_iterator throws if `dir` cannot be opened. Its order is unspecified, hence the sort,
  // and subdirectory names are included.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult SameFiles(const std::string& first, const std::string& second) {
  const std::vector<std::string> names = FilesIn(first);
  // Both lists are sorted, so equality means the same set of names.
  if (names != FilesIn(second)) {
    return ::testing::AssertionFailure()
           << first << " and " << second << " do not hold the same names";
  }
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  bool differ = false;
  for (const std::string& name : names) {
    if (ReadWholeFile(first + "/" + name) == ReadWholeFile(second + "/" + name)) continue;
    // The header is written once, on the first mismatch, and names follow in sorted order, e.g.
    // "these differ: a.bin c.bin".
    if (!differ) result = ::testing::AssertionFailure() << "these differ:";
    differ = true;
    result << " " << name;
  }
  return result;
}
