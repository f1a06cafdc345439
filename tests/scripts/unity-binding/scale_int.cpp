// A file-local helper that happens to overload a public function's name.
namespace shapes {
namespace {
int Scale(int v) { return v * 2; }
}  // namespace
int Doubled(int v) { return Scale(v); }
}  // namespace shapes
