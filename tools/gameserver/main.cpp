// The game-server peer as a program: gameserver [--port N] [--record FILE] SCRIPT
// Prints "listening on 127.0.0.1:PORT" once it listens, runs the script against one
// client and exits 0 when every step passed, 1 when one failed, 2 on bad arguments.
// The record is written as the session goes, a line at a time, so a peer stopped by a
// signal leaves the lines of everything it had done.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "GamePeer.h"
#include "Script.h"

int main(int argc, char** argv) {
  uint16_t port = 0;
  std::string record, scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != 0 || value < 0 || value > 65535) {
        std::cerr << "gameserver: not a port: " << argv[i] << "\n";
        return 2;
      }
      port = static_cast<uint16_t>(value);
    } else if (arg == "--record" && i + 1 < argc) {
      record = argv[++i];
    } else if (scriptPath.empty() && arg.rfind("--", 0) != 0) {
      scriptPath = arg;
    } else {
      std::cerr << "usage: gameserver [--port N] [--record FILE] SCRIPT\n";
      return 2;
    }
  }
  if (scriptPath.empty()) {
    std::cerr << "usage: gameserver [--port N] [--record FILE] SCRIPT\n";
    return 2;
  }
  std::ifstream in(scriptPath);
  if (!in) {
    std::cerr << "gameserver: cannot read " << scriptPath << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto steps =
        gameserver::ParseScript(text.str(), std::filesystem::path(scriptPath).parent_path());
    std::ofstream out;
    if (!record.empty()) {
      out.open(record);
      if (!out) {
        std::cerr << "gameserver: cannot write " << record << "\n";
        return 2;
      }
    }
    gameserver::GamePeer peer(port);
    if (out.is_open()) peer.RecordTo([&out](const std::string& line) { out << line << std::endl; });
    std::cout << "listening on 127.0.0.1:" << peer.Port() << std::endl;
    const auto result = gameserver::RunScript(peer, steps);
    if (out.is_open() && !out) std::cerr << "gameserver: cannot write " << record << "\n";
    for (const std::string& failure : result.failures) std::cerr << "gameserver: " << failure << "\n";
    return result.ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "gameserver: " << e.what() << "\n";
    return 2;
  }
}
