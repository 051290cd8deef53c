// wgqb-bench-browser: start-up and memory figures of the web engine.
//
// Prints, as medians of several runs: the time from process start to the
// load-finished of a small local page in one view, and the summed RSS and
// PSS of the process tree (the program and its web engine processes) with
// one view, and with a second view created related and unrelated. Runs on
// DISPLAY, or under xvfb-run when there is none.

#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gtk/BrowserFactory.h"
#include "platform/gtk/BrowserSession.h"
#include "tools/bench/ProcessMemory.h"

extern char** environ;

namespace {

// Each figure gets this many child processes of its own: 5 for the start time and 5 for each of
// the three memory modes, 20 in all.
constexpr int kRuns = 5;

// ---- the measured child process ----

void WaitLoaded(WebKitWebView* view) {
  // A view with no URI yet counts as still loading. The iteration may block, so the loop sleeps
  // until the main context has an event instead of spinning.
  while (webkit_web_view_is_loading(view) || webkit_web_view_get_uri(view) == nullptr) {
    g_main_context_iteration(nullptr, TRUE);
  }
}

// GTK keeps its own reference to a toplevel window, so callers may drop the returned pointer;
// window and view then stay alive until the process ends.
GtkWidget* ShowView(WebKitWebView* view) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  return window;
}

// Makes a view through the session, shows it, and returns only when the page has loaded. A null
// relatedTo gives the first view, which the "related" mode then passes in for the second one.
WebKitWebView* LoadedView(WebKitWebView* relatedTo, const std::string& url) {
  auto& session = TGtkBrowserSession::Instance();
  WebKitSettings* settings = webkit_settings_new();
  WebKitWebView* view = session.NewView(settings, nullptr, relatedTo);
  // Gives up only the reference taken by webkit_settings_new above.
  g_object_unref(settings);
  ShowView(view);
  webkit_web_view_load_uri(view, url.c_str());
  WaitLoaded(view);
  return view;
}

// Builds the view directly instead of through NewView, so that no related view is named. It still
// shares the session's web context, which leaves the relation as the difference from the "related"
// mode.
WebKitWebView* UnrelatedLoadedView(const std::string& url) {
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                            TGtkBrowserSession::Instance().Context(), nullptr));
  ShowView(view);
  webkit_web_view_load_uri(view, url.c_str());
  WaitLoaded(view);
  return view;
}

// Modes: "start" reports as soon as the page has loaded; "one", "related"
// and "unrelated" report once their views have loaded and wait for stdin to
// close, so the parent can measure them.
int RunChild(const std::string& mode, const std::string& url) {
  gtk_init(nullptr, nullptr);
  TGtkBrowserFactory factory;
  WebKitWebView* first = LoadedView(nullptr, url);
  if (mode == "related") {
    LoadedView(first, url);
  } else if (mode == "unrelated") {
    UnrelatedLoadedView(url);
  }
  // Let the engine settle before the memory is read.
  if (mode != "start") {
    // Runs the main loop for two seconds without blocking. A blocking iteration could sleep past
    // the deadline when no event arrives, hence the 10 ms naps between the calls.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      g_main_context_iteration(nullptr, FALSE);
      g_usleep(10000);
    }
  }
  // The flush in endl matters: stdout is a pipe here, and a line left in the buffer would keep the
  // parent waiting in ReadReady while this process waits on stdin.
  std::cout << "ready" << std::endl;
  if (mode != "start") {
    std::string ignored;
    // Returns when the parent closes its end of the pipe in Finish. Until then the views stay
    // alive, so the memory the parent reads includes them.
    std::getline(std::cin, ignored);
  }
  return 0;
}

// ---- the parent ----

struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
  int in = -1;
};

Child Spawn(const std::string& self, const std::string& mode, const std::string& url) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
    throw std::runtime_error("no pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  // The child must not keep the write end of its own stdin, or it would never see end of file
  // after the parent closes in.
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::vector<std::string> args{self, "--child", mode, url};
  std::vector<char*> argv;
  // argv only points into the strings of args, so args must stay unchanged and alive until
  // posix_spawn has returned.
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + self);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. With fromChild[1] still open here, a child that died before
  // reporting would leave ReadReady blocked instead of giving it end of file.
  close(toChild[0]);
  close(fromChild[1]);
  child.in = toChild[1];
  child.out = fdopen(fromChild[0], "r");
  return child;
}

// Blocks until the child writes a line or closes its stdout; false means it ended without
// reporting, and the caller leaves that run out of the medians.
bool ReadReady(Child& child) {
  char line[64] = {};
  return std::fgets(line, sizeof line, child.out) != nullptr && std::string(line) == "ready\n";
}

void Finish(Child& child) {
  // Closing in comes before waitpid, since a child in a memory mode exits only at the end of its
  // stdin; the other order would wait forever.
  close(child.in);
  fclose(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
}

int RunParent(const std::string& self) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::string screen = "-screen 0 1366x768x24";
    std::vector<char*> argv{const_cast<char*>("xvfb-run"),   const_cast<char*>("-a"),
                            const_cast<char*>("-s"),         screen.data(),
                            const_cast<char*>(self.c_str()), nullptr};
    // On success this replaces the process: xvfb-run starts the program again with DISPLAY set,
    // and that copy skips this branch. The lines below run only when xvfb-run could not be
    // started.
    execvp("xvfb-run", argv.data());
    std::perror("xvfb-run");
    return 1;
  }
  auto folder = std::filesystem::temp_directory_path() / ("wgqb-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto page = folder / "page.html";
  // The temporary stream is closed at the end of the statement, so the page is complete on disk
  // before the first child opens it.
  std::ofstream(page) << "<html><head><title>bench</title></head><body><p>A small page.</p>"
                         "<script>document.title = 'loaded';</script></body></html>";
  const std::string url = "file://" + page.string();

  std::vector<double> startMs;
  for (int run = 0; run < kRuns; ++run) {
    auto begin = std::chrono::steady_clock::now();
    Child child = Spawn(self, "start", url);
    bool ok = ReadReady(child);
    // Taken before Finish, so the child's shutdown is not part of the start time.
    auto end = std::chrono::steady_clock::now();
    Finish(child);
    if (ok) {
      startMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
  }
  std::ifstream loadavg("/proc/loadavg");
  std::string load;
  std::getline(loadavg, load);
  std::printf("runs: %d; load average at the end: %s; cores: %ld\n", kRuns, load.c_str(),
              sysconf(_SC_NPROCESSORS_ONLN));
  if (!startMs.empty()) {
    std::printf("start to page loaded, one view: %.0f ms\n", Median(startMs));
  }

  for (const char* mode : {"one", "related", "unrelated"}) {
    std::vector<long> rss;
    std::vector<long> pss;
    for (int run = 0; run < kRuns; ++run) {
      Child child = Spawn(self, mode, url);
      if (ReadReady(child)) {
        // Must come before Finish, while the child and its web engine processes still run. The
        // figures are in KiB and are divided by 1024 when printed.
        auto [r, p] = TreeMemory(child.pid);
        rss.push_back(r);
        pss.push_back(p);
      }
      Finish(child);
    }
    if (!rss.empty()) {
      // Mode "one" prints as "memory, one view", and "related" as "memory, second related view".
      std::printf("memory, %s view%s: RSS %ld MiB, PSS %ld MiB (process tree)\n",
                  std::string(mode) == "one" ? "one" : (std::string("second ") + mode).c_str(),
                  std::string(mode) == "one" ? "" : "", Median(rss) / 1024, Median(pss) / 1024);
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    return RunChild(argv[2], argv[3]);
  }
  // The resolved path lets the program start itself again whatever argv[0] or the search path
  // says.
  return RunParent(std::filesystem::canonical("/proc/self/exe").string());
}
