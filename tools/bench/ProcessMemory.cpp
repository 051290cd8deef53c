/*
 * Builds a process tree from the parent ids in /proc, then adds up the memory figures of its
 * members. Both are snapshots, so processes may come and go while they are read.
 */
#include "tools/bench/ProcessMemory.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

std::vector<pid_t> ProcessTree(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (!std::all_of(name.begin(), name.end(), ::isdigit)) {
      continue;
    }
    std::ifstream stat(entry.path() / "stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // The command name stands in parentheses and may itself hold spaces or ')', so the fields are
    // counted from the last ')'. After it come a space, the state and the parent id.
    auto close = content.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    std::istringstream rest(content.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parents.emplace_back(std::stoi(name), parent);
  }
  std::vector<pid_t> tree{root};
  // The list grows while it is walked, so children of children are found too; an index stays valid
  // when push_back reallocates.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (auto [pid, parent] : parents) {
      if (parent == tree[i]) {
        tree.push_back(pid);
      }
    }
  }
  return tree;
}

std::pair<long, long> TreeMemory(pid_t root) {
  long rss = 0;
  long pss = 0;
  for (pid_t pid : ProcessTree(root)) {
    // A process that has ended yields no lines and adds nothing.
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
      std::istringstream fields(line);
      std::string key;
      long value = 0;
      fields >> key >> value;
      if (key == "Rss:") {
        rss += value;
      } else if (key == "Pss:") {
        pss += value;
      }
    }
  }
  return {rss, pss};
}
