// Declares its own file-local background, black.
namespace {
constexpr unsigned kBackground = 0xff000000u;
}
unsigned HumanBackground() { return kBackground; }
