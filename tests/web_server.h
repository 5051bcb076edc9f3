// Python's http.server (tests/e2e/update_server.py) on a free port of
// 127.0.0.1 for the tests of downloads and of the update check.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawnp so the server inherits this process's environment, including the PATH
// used to find python3.
extern char** environ;

namespace pexo::test {

// Serves `folder` until the end of its life.
class WebServer {
 public:
  // Spawns the server script with the port and folder, then polls up to 100 times 50 ms (5 s)
  // until the port accepts connections. The constructor returns even if the server never answers.
  explicit WebServer(const std::filesystem::path& folder) {
    port_ = FreePort();
    std::vector<std::string> args = {"python3", PEXO_UPDATE_SERVER, std::to_string(port_), folder.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("spawn");
    for (int i = 0; i < 100 && !Accepts(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // SIGTERM stops the server; waitpid reaps it so no zombie remains.
  ~WebServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  // Binding port 0 makes the kernel pick a free loopback port, which getsockname reads back. The
  // socket is closed so the server can bind that port.
  static int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
  }
  // A successful connect means the server is listening.
  bool Accepts() const {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
  }
  int port_ = 0;
  pid_t pid_ = 0;
};

}  // namespace pexo::test
