// Calls the public Scale(double); after scale_int.cpp in one batch, the file-local
// Scale(int) is the better match for an int argument.
#include "scale.h"
namespace shapes {
double Scale(double v) { return v / 2; }
unsigned Tenfold() { return static_cast<unsigned>(Scale(8) * 10); }
}  // namespace shapes
unsigned Answer() { return shapes::Tenfold(); }
