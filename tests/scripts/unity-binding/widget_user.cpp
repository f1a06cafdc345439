// Names Widget, which a neighbour's header declares too: the same type, no other binding.
#include "widget.h"
int WidgetSize() { return Widget{}.size; }
