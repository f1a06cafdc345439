// A file-local overload of a name only a header's inline code calls.
static int Pick(int) { return 2; }
int PickedHere() { return Pick(1); }
