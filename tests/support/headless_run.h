// Running the built programs as a person runs them, and reading what they
// leave behind: files, the state summary and dumped frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;     // the exit status; -1 when it did not start or did not exit
  std::string errors;  // what it printed on stderr
};

// Runs the program with input and output on /dev/null and waits for it.
// `fileSizeLimit` (bytes, 0 = none) stands in for a full disk: a write past it
// fails instead of growing the file.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      std::uint64_t fileSizeLimit = 0);

// A file's bytes as they are; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The first value of a key in a state summary as written (a number, a word,
// a quoted string or a list); "<missing>" when the key is not there.
std::string StateValue(const std::string& json, const std::string& key);

// The part of a state summary from a key on, so that keys of the same name in
// two objects can be told apart.
std::string StateAfter(const std::string& json, const std::string& key);

// The names in a directory, sorted.
std::vector<std::string> FilesIn(const std::string& dir);

// Whether two directories hold files of the same names with the same bytes,
// as from two runs that must agree frame for frame.
::testing::AssertionResult SameFiles(const std::string& first, const std::string& second);
