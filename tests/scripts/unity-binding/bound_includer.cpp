// Declares nothing a neighbour names, but includes a header with another overload.
#include "bound_int.h"
#include "widget.h"
int Bounded(int v) { return Bound(v); }
