/*
 * Runs a program as a child process with its two output streams wired to a pipe, a
 * pseudo-terminal, a closed descriptor or a full device, and returns what was captured and how the
 * child ended. run opens the channels, queues the child's descriptor changes, spawns it, reads
 * until the writers are gone and only then collects the exit status. A failed set-up is recorded
 * as a test failure and ends the run early.
 */
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include <gtest/gtest.h>

#include "../support/ansi.hpp"

extern char** environ;

namespace frontend {
namespace {

// One output descriptor of the child: what the child gets and what the
// parent reads (-1 when nothing is captured).
struct Channel {
  int child_end = -1;
  int parent_end = -1;
  // Borrowed: run points it at a string of its Outcome, which has to outlive drain.
  std::string* text = nullptr;
};

bool open_channel(Sink sink, unsigned short columns, Channel& channel) {
  switch (sink) {
    case Sink::kPipe: {
      int fds[2];
      // Close-on-exec keeps both original ends out of the child; the copy that dup2 makes on
      // descriptor 1 or 2 lacks the flag and stays open.
      if (pipe2(fds, O_CLOEXEC) != 0) return false;
      channel.parent_end = fds[0];
      channel.child_end = fds[1];
      return true;
    }
    case Sink::kTerminal: {
      int master = -1;
      int slave = -1;
      winsize size{};
      size.ws_row = 24;
      size.ws_col = columns;
      if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return false;
      // Raw mode: the terminal passes bytes through, so "\n" stays "\n" and
      // captured text compares with piped text.
      termios mode{};
      tcgetattr(slave, &mode);
      cfmakeraw(&mode);
      tcsetattr(slave, TCSANOW, &mode);
      fcntl(master, F_SETFD, FD_CLOEXEC);
      fcntl(slave, F_SETFD, FD_CLOEXEC);
      channel.parent_end = master;
      channel.child_end = slave;
      return true;
    }
    case Sink::kClosed:
    // Both ends stay -1: route needs no descriptor of ours for these two, and run skips negative
    // ends when it reads and closes.
    case Sink::kFull: return true;
  }
  return false;
}

bool route(posix_spawn_file_actions_t& actions, Sink sink, const Channel& channel, int fd) {
  switch (sink) {
    case Sink::kPipe:
    case Sink::kTerminal: return posix_spawn_file_actions_adddup2(&actions, channel.child_end, fd) == 0;
    case Sink::kClosed: return posix_spawn_file_actions_addclose(&actions, fd) == 0;
    // Opening /dev/full succeeds, but writing to it fails with ENOSPC, so the child meets the
    // error only when it writes.
    case Sink::kFull: return posix_spawn_file_actions_addopen(&actions, fd, "/dev/full", O_WRONLY, 0) == 0;
  }
  return false;
}

// Reads every captured descriptor until its writer is gone: end of file for
// a pipe, EIO for a terminal whose other side is closed.
void drain(std::vector<Channel*> channels) {
  while (!channels.empty()) {
    std::vector<pollfd> fds;
    for (const Channel* c : channels) fds.push_back(pollfd{c->parent_end, POLLIN, 0});
    // The limit is on silence, not on the whole run: each round of output starts the 10 s again.
    if (poll(fds.data(), fds.size(), 10'000) <= 0) {
      ADD_FAILURE() << "the child kept its output open for 10 s";
      return;
    }
    // Runs backwards so that erasing channel i leaves lower indexes matching fds; going forwards,
    // erasing 0 would shift channel 1 into its place.
    for (std::size_t i = fds.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        channels[i]->text->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        channels.erase(channels.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

}  // namespace

Outcome run(const std::string& program, const Invocation& how) {
  Outcome outcome;
  Channel out;
  Channel err;
  out.text = &outcome.out;
  err.text = &outcome.err;
  if (!open_channel(how.out, how.columns, out) || !open_channel(how.err, how.columns, err)) {
    ADD_FAILURE() << "cannot open a pipe or terminal: " << std::strerror(errno);
    return outcome;
  }

  std::vector<std::string> args{program};
  args.insert(args.end(), how.args.begin(), how.args.end());
  std::vector<char*> argv;
  // Taken once args is complete, because growing the vector could move the strings and leave these
  // pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // An empty optional removes a variable, so the caller's own colour and width settings don't
  // reach the child unless how.env sets them again.
  std::map<std::string, std::optional<std::string>> overrides = {
      {"NO_COLOR", std::nullopt}, {"CLICOLOR", std::nullopt}, {"CLICOLOR_FORCE", std::nullopt},
      {"COLUMNS", std::nullopt},  {"TERM", std::nullopt},
  };
  for (const auto& [name, value] : how.env) overrides[name] = value;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!overrides.contains(std::string(entry.substr(0, entry.find('='))))) env.emplace_back(entry);
  }
  for (const auto& [name, value] : overrides)
    if (value) env.push_back(name + "=" + *value);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const bool routed = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                      route(actions, how.out, out, 1) && route(actions, how.err, err, 2);
  pid_t pid = -1;
  const int spawned = routed ? posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) : -1;
  posix_spawn_file_actions_destroy(&actions);
  // Has to come before drain: while the parent holds a write end, the pipe never reports end of
  // file.
  for (Channel* c : {&out, &err})
    if (c->child_end >= 0) close(c->child_end);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned > 0 ? spawned : errno);
    for (Channel* c : {&out, &err})
      if (c->parent_end >= 0) close(c->parent_end);
    return outcome;
  }

  std::vector<Channel*> captured;
  for (Channel* c : {&out, &err})
    if (c->parent_end >= 0) captured.push_back(c);
  // Reading comes before waiting, since a child blocked on a full pipe would never exit.
  drain(captured);
  for (Channel* c : captured) close(c->parent_end);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

std::string strip_ansi(const std::string& text) { return test_support::strip_ansi(text); }

}  // namespace frontend
