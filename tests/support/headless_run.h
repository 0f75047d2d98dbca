// Running the built programs as a person runs them, and reading what they
// leave behind: files, the state summary and dumped frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;     // the exit status; -1 when it did not start or did not exit
  std::string errors;  // what it printed on stderr
};

// Runs the program with input and output on /dev/null and waits for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// A file's bytes as they are; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The first value of a key in a state summary, as written; "<missing>" when
// the key is not there.
std::string StateValue(const std::string& json, const std::string& key);

// The part of a state summary from a key on, so that keys of the same name in
// two objects can be told apart.
std::string StateAfter(const std::string& json, const std::string& key);

// The names in a directory, sorted.
std::vector<std::string> FilesIn(const std::string& dir);

// Whether two directories hold files of the same names with the same bytes,
// as from two runs that must agree frame for frame.
::testing::AssertionResult SameFiles(const std::string& first, const std::string& second);
